#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

class TForm2;
class TMediaPlayer;

// What the movie window shows, white on the black above the band, for a file of sound alone: its
// title, or its file name when it has none, its artist and album when it names them, and how far
// it has played of its length ("0:07 / 3:05"), which follows the playback and every seek. UI
// thread only.
class SoundOnlyView : public QObject
{
    Q_OBJECT
public:
    SoundOnlyView(TMediaPlayer& player, TForm2& window, QObject* parent = nullptr);

    // The movie that just started is sound alone, named `fileName`: its lines are shown from its
    // tags, and the time follows it until the device closes.
    void Show(const QString& fileName);
    // The movie that just started has a picture: nothing is shown.
    void Hide();

private:
    int64_t Milliseconds(int32_t position) const; // a position or length in the player's time format
    void ShowPlayed(int32_t position);

    TMediaPlayer& player_;
    TForm2& window_;
    // While a file of sound alone is open: its lines above the time, and its length.
    struct Shown
    {
        QString lines;
        int64_t lengthMs = 0;
    };
    std::optional<Shown> shown_;
};
