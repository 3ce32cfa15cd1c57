#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class MovieOperations;
class TMediaPlayer;

// The A-B loop: the first press takes the frame shown as its start (A), the second as its end (B)
// and the movie goes back to A and plays A to B over and over, each time frame-exact at A; the third
// ends it. A seek that lands outside A to B ends the loop too: the user went elsewhere, and a loop
// that pulled them back, or that lay in wait for the movie to pass B again, would undo what they
// asked for. Another movie, or none, ends it without a word. UI thread only.
class PlaybackLoop : public QObject
{
    Q_OBJECT
public:
    enum class Stage { Off, StartSet, Looping };

    // Both outlive this.
    PlaybackLoop(TMediaPlayer& player, MovieOperations& movies, QObject* parent = nullptr);

    // The next step: A, then B, then off. Without a movie measured in frames: nothing.
    void Press();
    // The movie changed or closed: no loop.
    void Forget();

    Stage GetStage() const { return stage_; }
    int32_t Start() const { return a_; }
    int32_t End() const { return b_; }

signals:
    // What a step did, for a note on the picture.
    void Noted(const QString& text);
    // For the menu: what the next press does, and whether the movie loops.
    void Changed(const QString& nextStep, bool looping);

private:
    void PositionMoved(int32_t position);
    void Landed(int32_t position);
    void SetStage(Stage stage);
    QString Place(int32_t frame) const;

    TMediaPlayer& player_;
    MovieOperations& movies_;
    Stage stage_ = Stage::Off;
    int32_t a_ = 0;
    int32_t b_ = 0;
};
