#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// The one clock of playback: it runs the position slider's and the subtitle band's ticks when the
// movie's position moves, and the one-shot auto-hide's tick every two seconds until it has
// decided. Nothing here polls the engine: while no movie plays nothing moves, and the program
// sleeps. UI thread only.
class PlaybackClock : public QObject
{
    Q_OBJECT
public:
    static constexpr int AutoHideIntervalMs = 2000;
    // How soon the subtitles go on when a tick stopped with lines left to pass over.
    static constexpr int CatchUpMs = 10;

    struct Handlers
    {
        std::function<void()> Position;  // moves the position slider to the movie's position
        std::function<bool()> Subtitles; // the band for the movie's position; true: work left
        std::function<bool()> AutoHide;  // the auto-hide's tick; true once it has decided
    };

    explicit PlaybackClock(Handlers handlers, QObject* parent = nullptr);

    // The movie's position moved (an engine event): both ticks run now.
    void PositionChanged();
    // Something the band shows changed while the position may stand still (a subtitle file loaded
    // or started again, the delay changed): the subtitle tick runs once the current event is done.
    void SubtitlesChanged();

    bool AutoHidePending() const { return autoHide_.isActive(); }

private:
    void TickSubtitles();

    Handlers handlers_;
    QTimer subtitles_; // single shot: a queued or catching-up subtitle tick
    QTimer autoHide_;
};
