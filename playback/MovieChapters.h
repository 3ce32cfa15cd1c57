#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "playback/MediaPlayer.h"

class MovieOperations;

// The open movie's chapters: what the movie window's menu lists (the chapter playing checked), where
// the position slider marks them, and going to them by the keys and the menu, frame-exact. A movie
// without chapters has nothing here, and the keys go on to the play list's movies as before.
// UI thread only.
class MovieChapters : public QObject
{
    Q_OBJECT
public:
    // Within this long after a chapter's start, going back goes to the chapter before it, as on a
    // disc player; later, to the start of the chapter that plays.
    static constexpr double BackToPreviousSeconds = 3;

    // Both outlive this.
    MovieChapters(TMediaPlayer& player, MovieOperations& movies, QObject* parent = nullptr);

    // The open movie is measured in frames: its chapters are read and told.
    void MovieMeasured();
    // The movie closed: no chapters.
    void MovieClosed();

    // The next chapter (1), or the start of the one that plays (-1; the one before it within its
    // first seconds). False when there is none that way, or no chapters at all: the caller then
    // goes to the next or previous movie.
    bool Step(int step);
    // `index` into the list last told; out of range, or without a movie: nothing.
    void Choose(int index);

    // The frame each chapter begins at, in order.
    const QList<int32_t>& Starts() const { return starts_; }

signals:
    // The submenu's entries (title and start) and the chapter that plays (-1: before the first);
    // an empty list without chapters.
    void Listed(const QStringList& names, int current);
    // Where the chapters begin, for the position slider; empty without chapters.
    void StartsMarked(const QList<int32_t>& frames);
    // What a jump did, for a note on the picture.
    void Noted(const QString& text);

private:
    void PositionMoved(int32_t position);
    int ChapterAt(int32_t position) const; // -1 before the first
    void GoTo(int index);
    QString Name(int index) const;
    void Tell();

    TMediaPlayer& player_;
    MovieOperations& movies_;
    QList<MovieChapter> chapters_;
    QList<int32_t> starts_;
    int current_ = -1;
};
