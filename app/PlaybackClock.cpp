/*
 * Passes position changes on to the slider first and the subtitles second, and repeats the
 * subtitle tick every CatchUpMs while its handler reports work left.
 */
#include "app/PlaybackClock.h"

#include <utility>

PlaybackClock::PlaybackClock(Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers))
{
    subtitles_.setSingleShot(true);
    connect(&subtitles_, &QTimer::timeout, this, &PlaybackClock::TickSubtitles);
    // The auto-hide decides at its first tick after the command line was handled, then stops.
    connect(&autoHide_, &QTimer::timeout, this, [this] {
        if (handlers_.AutoHide())
            autoHide_.stop();
    });
    autoHide_.start(AutoHideIntervalMs);
}

void PlaybackClock::PositionChanged()
{
    handlers_.Position();
    TickSubtitles();
}

void PlaybackClock::SubtitlesChanged()
{
    // A tick already waiting will show this change too, so several changes share one tick.
    if (!subtitles_.isActive())
        subtitles_.start(0);
}

void PlaybackClock::TickSubtitles()
{
    // This tick replaces one still queued, which would otherwise run again for nothing.
    subtitles_.stop();
    if (handlers_.Subtitles())
        subtitles_.start(CatchUpMs);
}
