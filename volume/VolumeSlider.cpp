#include "volume/VolumeSlider.h"

#include <algorithm>
#include <exception>

#include <QMouseEvent>
#include <QWidget>

#include "app/Drag.h"
#include "app/ErrorBox.h"
#include "app/PlayerState.h"
#include "app/UserPrompts.h"
#include "volume/MidiMixer.h"

TVolumeSlider::TVolumeSlider(PlayerState& state, QWidget* knob, TMidiMixer& mixer, UserPrompts& prompts)
    : QObject(knob), state_(state), knob_(knob), mixer_(mixer), prompts_(prompts)
{
    knob_->setMouseTracking(true);
    knob_->installEventFilter(this);
}

int32_t TVolumeSlider::VolumeForLeft(int left)
{
    // No lower clamp: the knob never goes left of 269. 310 would give 65600.
    return std::min<int32_t>((left - KnobMinLeft) * 1600, 65534);
}

void TVolumeSlider::Image3MouseDown(int x, int y)
{
    // Qt holds the mouse for the pressed knob until the release (its implicit grab).
    Drag::Begin(state_, {x, y});
}

void TVolumeSlider::Image3MouseMove(int x, int /*y*/)
{
    if (state_.Dragging)
        MoveKnob(x);
    WriteVolume();
}

void TVolumeSlider::Image3MouseUp(int x, int /*y*/)
{
    if (Drag::End(state_))
        MoveKnob(x);
}

void TVolumeSlider::MoveKnob(int x)
{
    // The grab point stays under the pointer; the top never changes.
    const int left =
        std::clamp(Drag::Follow(state_, knob_->mapToParent(QPoint(x, 0))).x(), KnobMinLeft, KnobMaxLeft);
    knob_->move(left, knob_->y());
}

void TVolumeSlider::StepVolume(int steps)
{
    knob_->move(std::clamp(knob_->x() + steps * KeyStep, KnobMinLeft, KnobMaxLeft), knob_->y());
    WriteVolume();
}

void TVolumeSlider::WriteVolume()
{
    const auto value = static_cast<uint32_t>(VolumeForLeft(knob_->x()));
    try {
        mixer_.SetControlValue(mctOutputVolume, {value, value});
        writeErrorShown_ = false;
    } catch (const std::exception& error) {
        // Every move over the knob writes again; one box per run of failures is enough.
        if (writeErrorShown_)
            return;
        writeErrorShown_ = true;
        // The box takes the mouse: no release will reach the knob to end a drag.
        Drag::End(state_);
        prompts_.ShowError(ErrorBoxText(ExceptionText(error)));
    }
}

bool TVolumeSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != knob_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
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
