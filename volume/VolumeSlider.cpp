#include "volume/VolumeSlider.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "app/ErrorBox.h"
#include "app/PlayerState.h"
#include "app/UserPrompts.h"

namespace {

// The first place of the full volume: 310 would give 65600.
constexpr int FirstFullLeft = TVolumeSlider::KnobMinLeft + 41;

uint32_t Loudest(MixerValue volume)
{
    return std::max(volume.Left, volume.Right);
}

} // namespace

TVolumeSlider::TVolumeSlider(PlayerState& state, QWidget* knob, TMidiMixer& mixer, UserPrompts& prompts)
    : QObject(knob), state_(state), knob_(knob), mixer_(mixer), prompts_(prompts)
{
    knob_->setMouseTracking(true);
    knob_->installEventFilter(this);
    // Without an output volume the knob keeps its place: there is nothing for it to show.
    if (mixer_.HasControl(mctOutputVolume))
        PlaceKnob(mixer_.ControlValue(mctOutputVolume));
    // The guard, not a destructor, ends the following: the mixer may be gone before the slider.
    mixer_.OnControlChange = [slider = QPointer<TVolumeSlider>(this),
                              passOn = std::move(mixer_.OnControlChange)](TMidiMixer& sender,
                                                                          TMixerControlType control) {
        if (slider && control == mctOutputVolume)
            slider->FollowVolume(sender.ControlValue(control));
        if (passOn)
            passOn(sender, control);
    };
}

int32_t TVolumeSlider::VolumeForLeft(int left)
{
    // No lower clamp: the knob never goes left of 269. 310 would give 65600.
    return std::min<int32_t>((left - KnobMinLeft) * 1600, 65534);
}

int TVolumeSlider::LeftForVolume(uint32_t volume)
{
    const int left = KnobMinLeft + static_cast<int>(std::lround(volume / 1600.0));
    return left < FirstFullLeft ? left : KnobMaxLeft;
}

void TVolumeSlider::Image3MouseDown(int x, int y)
{
    // Qt holds the mouse for the pressed knob until the release (its implicit grab).
    state_.Dragging = true;
    state_.DragOriginX = x;
    state_.DragOriginY = y;
}

void TVolumeSlider::Image3MouseMove(int x, int /*y*/)
{
    if (state_.Dragging)
        MoveKnob(x);
    WriteVolume();
}

void TVolumeSlider::Image3MouseUp(int x, int /*y*/)
{
    if (!state_.Dragging)
        return;
    state_.Dragging = false;
    MoveKnob(x);
}

void TVolumeSlider::MoveKnob(int x)
{
    // The grab point stays under the pointer; the top never changes.
    const int left = std::clamp(knob_->x() + x - state_.DragOriginX, KnobMinLeft, KnobMaxLeft);
    knob_->move(left, knob_->y());
}

void TVolumeSlider::PlaceKnob(MixerValue volume)
{
    knob_->move(LeftForVolume(Loudest(volume)), knob_->y());
}

void TVolumeSlider::FollowVolume(MixerValue volume)
{
    // The hand on the knob decides while it drags.
    if (state_.Dragging)
        return;
    // The notice of our own write leaves the knob where the hand left it (a release may have moved
    // it on without writing).
    if (written_ && LeftForVolume(Loudest(volume)) == LeftForVolume(Loudest(*written_)))
        return;
    written_.reset();
    PlaceKnob(volume);
}

void TVolumeSlider::ReopenMixer()
{
    // A knob at rest shows what a reopened mixer found.
    if (mixer_.ReopenIfLost() && !state_.Dragging && mixer_.HasControl(mctOutputVolume))
        PlaceKnob(mixer_.ControlValue(mctOutputVolume));
}

void TVolumeSlider::WriteVolume()
{
    // A mixer that went away (or was too slow to answer at start) is opened again first, so the
    // write below keeps the volume it finds.
    ReopenMixer();
    // A knob that stands at the system's volume writes that very volume, both channels as they are:
    // the knob's 1600 steps would otherwise nudge it on every pass.
    const MixerValue system = mixer_.ControlValue(mctOutputVolume);
    const auto placed = static_cast<uint32_t>(VolumeForLeft(knob_->x()));
    const MixerValue value =
        LeftForVolume(Loudest(system)) == LeftForVolume(placed) ? system : MixerValue{placed, placed};
    try {
        mixer_.SetControlValue(mctOutputVolume, value);
        written_ = value;
        writeErrorShown_ = false;
    } catch (const std::exception& error) {
        // Every move over the knob writes again; one box per run of failures is enough.
        if (writeErrorShown_)
            return;
        writeErrorShown_ = true;
        // The box takes the mouse: no release will reach the knob to end a drag.
        state_.Dragging = false;
        prompts_.ShowError(ErrorBoxText(ExceptionText(error)));
    }
}

bool TVolumeSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != knob_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        // The knob shows the system's volume from the moment it can be seen.
        ReopenMixer();
        return QObject::eventFilter(watched, event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        Image3MouseDown(at.x(), at.y());
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        Image3MouseMove(at.x(), at.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        Image3MouseUp(at.x(), at.y());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
