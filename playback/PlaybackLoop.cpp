#include "playback/PlaybackLoop.h"

#include <algorithm>

#include "playback/ClockText.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"

PlaybackLoop::PlaybackLoop(TMediaPlayer& player, MovieOperations& movies, QObject* parent)
    : QObject(parent), player_(player), movies_(movies)
{
    connect(&player_, &TMediaPlayer::PositionChanged, this, &PlaybackLoop::PositionMoved);
    connect(&player_, &TMediaPlayer::Sought, this, &PlaybackLoop::Landed);
    // At the end the movie stops by itself; a loop ending there goes on from A.
    connect(&player_, &TMediaPlayer::Ended, this, [this](TMediaPlayer::EndReason reason) {
        if (stage_ == Stage::Looping && reason == TMediaPlayer::EndReason::Eof) {
            movies_.GoToFrame(a_);
            player_.Play();
        }
    });
}

QString PlaybackLoop::Place(int32_t frame) const
{
    const double fps = player_.FrameRate();
    return tr("%1 (frame %2)").arg(ClockText(fps > 0 ? frame / fps : 0)).arg(frame);
}

void PlaybackLoop::Press()
{
    if (!player_.IsOpen() || player_.GetTimeFormat() != TMediaPlayer::TimeFormat::Frames)
        return;
    switch (stage_) {
    case Stage::Off:
        // The frame shown; at the end that is the last one, so that B can still be reached.
        a_ = std::min(player_.Position(), std::max(player_.Length() - 1, 0));
        SetStage(Stage::StartSet);
        emit Noted(tr("Loop start A: %1").arg(Place(a_)));
        break;
    case Stage::StartSet: {
        const int32_t at = std::min(player_.Position(), std::max(player_.Length() - 1, 0));
        if (at == a_) {
            emit Noted(tr("Loop end B must be another frame than A"));
            return;
        }
        // Set after A in the movie or before it, the loop is the frames between the two.
        b_ = std::max(a_, at);
        a_ = std::min(a_, at);
        SetStage(Stage::Looping);
        emit Noted(tr("Loop A-B: %1 to %2").arg(Place(a_), Place(b_)));
        movies_.GoToFrame(a_);
        break;
    }
    case Stage::Looping:
        SetStage(Stage::Off);
        emit Noted(tr("Loop off"));
        break;
    }
}

void PlaybackLoop::Forget()
{
    SetStage(Stage::Off);
}

// B's frame is shown, then A's: frame-exact, whatever keyframe comes before A.
void PlaybackLoop::PositionMoved(int32_t position)
{
    if (stage_ == Stage::Looping && position >= b_ && player_.GetMode() == TMediaPlayer::Mode::Playing &&
        player_.GetTimeFormat() == TMediaPlayer::TimeFormat::Frames)
        movies_.GoToFrame(a_);
}

// A frame before A counts as A: a jump back to it may land a frame short of where it was asked.
void PlaybackLoop::Landed(int32_t position)
{
    if (stage_ == Stage::Looping && (position < a_ - 1 || position > b_)) {
        SetStage(Stage::Off);
        emit Noted(tr("Loop off: the movie left it"));
    }
}

void PlaybackLoop::SetStage(Stage stage)
{
    stage_ = stage;
    switch (stage) {
    case Stage::Off:
        emit Changed(tr("Loop: set start A here\tL"), false);
        break;
    case Stage::StartSet:
        emit Changed(tr("Loop: set end B here\tL"), false);
        break;
    case Stage::Looping:
        emit Changed(tr("Loop A-B: end it\tL"), true);
        break;
    }
}
