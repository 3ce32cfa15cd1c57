/*
 * Converts between movie frames and places of a knob on its track, at the shared PlayerState's
 * FramesPerPixel. The timer moves the knob to the movie's position, while the event filter turns
 * mouse events on the knob into a drag and a press on the track into a jump. The first move of a
 * drag sets Seeking, which stops the timer from moving the knob until the release clears it. A
 * release seeks and plays by itself; a track click or a value set through the range interface only
 * places the knob and emits PlaceChosen, leaving the seek to whoever receives it.
 */
#include "playback/PositionSlider.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "core/Drag.h"
#include "core/ErrorBox.h"
#include "core/PlayerState.h"
#include "core/ProgramFont.h"
#include "playback/MediaPlayer.h"
#include "subtitles/SubtitleEngine.h"

PositionSlider::PositionSlider(PlayerState& state, TMediaPlayer& player, SubtitleEngine& subtitles,
                               UserPrompts& prompts, QWidget* knob, QLabel* positionLabel, QObject* parent)
    : QObject(parent), state_(state), player_(player), subtitles_(subtitles), prompts_(prompts), knob_(knob),
      positionLabel_(positionLabel)
{
    // Holds a reference to the player, which must therefore outlive every call of this function.
    MoviePosition = [&player] { return player.Position(); };
    knob_->setMouseTracking(true); // a move over the knob reaches it with or without a button
    knob_->installEventFilter(this);
}

void PositionSlider::UseTime(const MovieTime& time)
{
    time_ = time;
}

void PositionSlider::UseTrack(QWidget* track)
{
    track_ = track;
    track_->installEventFilter(this);
}

void PositionSlider::ShowPosition(int32_t frame)
{
    const QString number = QString::number(frame);
    ShowFitting(*positionLabel_,
                time_.Known() ? time_.ClockOf(frame) + QStringLiteral(" · ") + number : number,
                Qt::ElideRight);
}

void PositionSlider::Timer1Timer()
{
    PlayerState& state = state_;
    // Without the Seeking test, a tick in the middle of a drag would pull the knob from under the
    // pointer.
    if (state.Seeking || state.MovieFileName.empty())
        return;
    if (state.FramesPerPixel == 0)
        state.FramesPerPixel = 1; // a movie shorter than the travel: one pixel per frame
    // With 6 frames per pixel, frame 1000 gives 166 + 32 = 198, which is held at 189.
    ShowPosition(MoviePosition());
    // Near the end of a movie whose length is no multiple of 157 the division would carry the knob
    // past the track's end: it stops there.
    knob_->move(std::clamp(MoviePosition() / state.FramesPerPixel + LeftEnd, LeftEnd, RightEnd), knob_->y());
}

void PositionSlider::FollowPointer(QPoint point)
{
    Drag::SlideKnob(state_, *knob_, point, LeftEnd, RightEnd);
}

void PositionSlider::Image2MouseDown(QPoint point)
{
    Drag::Begin(state_, point); // Qt keeps the mouse on the pressed knob until the release
}

void PositionSlider::Image2MouseMove(QPoint point)
{
    PlayerState& state = state_;
    // Mouse tracking also delivers moves with no button down; those must not start a seek.
    if (!state.Dragging)
        return;
    state.Seeking = true;
    FollowPointer(point);
    ShowPosition((knob_->x() - LeftEnd) * state.FramesPerPixel);
}

void PositionSlider::Image2MouseUp(QPoint point)
{
    PlayerState& state = state_;
    // Whatever fails below, the knob follows the movie again afterwards.
    struct ClearSeeking
    {
        PlayerState& state;
        ~ClearSeeking() { state.Seeking = false; }
    } clearSeeking{state};

    // Ends the drag before the test for a movie, so that a release with none open still finishes
    // it.
    if (Drag::End(state))
        FollowPointer(point);
    if (state.MovieFileName.empty())
        return;
    // Read before the seek, since afterwards the position can no longer tell whether the jump went
    // back.
    const int32_t before = MoviePosition();
    const int32_t target = (knob_->x() - LeftEnd) * state.FramesPerPixel;
    player_.Seek(target);
    player_.Play();
    emit Sought();
    // The subtitle file is only read forward: going back means starting it again.
    if (target < before && !state.SubtitleFileName.empty())
        subtitles_.Rewind();
}

QString PositionSlider::RangeName() const
{
    return tr("Position");
}

int PositionSlider::RangeValue() const
{
    return state_.MovieFileName.empty() ? 0 : MoviePosition();
}

int PositionSlider::RangeGreatest() const
{
    // With no length known and 10 frames per pixel this gives 1570; a scale still at 0 counts as
    // 1.
    if (state_.MovieFileName.empty())
        return 0;
    // The measured length; before it is known, the end the knob's scale reaches.
    return time_.Length() > 0 ? time_.Length() : std::max(1, state_.FramesPerPixel) * Travel;
}

QString PositionSlider::RangeText() const
{
    const int32_t frame = RangeValue();
    return time_.Known() ? time_.ClockOf(frame) : QString::number(frame);
}

void PositionSlider::SetRangeValue(int value)
{
    PlayerState& state = state_;
    if (state.MovieFileName.empty() || state.Dragging)
        return;
    if (state.FramesPerPixel == 0)
        state.FramesPerPixel = 1;
    // The exact frame is kept for the text and the signal, though the knob rounds down: at 10
    // frames per pixel, 1005 puts it at 132, just as 1000 does.
    const int32_t frame = std::clamp(value, 0, RangeGreatest());
    knob_->move(std::clamp(frame / state.FramesPerPixel + LeftEnd, LeftEnd, RightEnd), knob_->y());
    ShowPosition(frame);
    emit PlaceChosen(frame);
}

void PositionSlider::TrackClicked(QPoint point)
{
    PlayerState& state = state_;
    if (state.MovieFileName.empty() || state.Dragging)
        return;
    if (state.FramesPerPixel == 0)
        state.FramesPerPixel = 1;
    // The click is in the track's coordinates but the knob moves in its parent's, so that parent
    // must be an ancestor of the track.
    const int x = track_->mapTo(knob_->parentWidget(), point).x();
    knob_->move(std::clamp(x - knob_->width() / 2, LeftEnd, RightEnd), knob_->y());
    // Taken from the knob after clamping, so the frame always matches where it stands: 132 at 10
    // frames per pixel is frame 1000.
    const int32_t frame = (knob_->x() - LeftEnd) * state.FramesPerPixel;
    ShowPosition(frame);
    emit PlaceChosen(frame);
}

bool PositionSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == track_ && track_ != nullptr && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            RunHandler(prompts_, [&] { TrackClicked(press->position().toPoint()); });
        // Presses of other buttons on the track are swallowed too, without moving anything.
        return true;
    }
    // Double-clicks, and events that are no knob mouse step, go to the base class, which lets the
    // widget handle them.
    const std::optional<Drag::KnobMouse> mouse =
        watched == knob_ && event->type() != QEvent::MouseButtonDblClick ? Drag::KnobMouseOf(*event)
                                                                         : std::nullopt;
    if (!mouse)
        return QObject::eventFilter(watched, event);
    RunHandler(prompts_, [&] {
        switch (mouse->step) {
        case Drag::Step::Press:
            Image2MouseDown(mouse->point);
            break;
        case Drag::Step::Move:
            Image2MouseMove(mouse->point);
            break;
        case Drag::Step::Release:
            Image2MouseUp(mouse->point);
            break;
        }
    });
    return true;
}
