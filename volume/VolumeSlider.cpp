#include "volume/VolumeSlider.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include <QAccessible>
#include <QGraphicsColorizeEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "core/Drag.h"
#include "core/ErrorBox.h"
#include "core/PlayerState.h"
#include "core/UserPrompts.h"

namespace {

// The first place of the full volume: 310 would give 65600.
constexpr int FirstFullLeft = VolumeSlider::KnobMinLeft + 41;

uint32_t Loudest(MixerValue volume)
{
    return std::max(volume.Left, volume.Right);
}

} // namespace

VolumeSlider::VolumeSlider(PlayerState& state, QWidget* knob, TMidiMixer& mixer, UserPrompts& prompts)
    : QObject(knob), state_(state), knob_(knob), mixer_(mixer), prompts_(prompts)
{
    knob_->setMouseTracking(true);
    knob_->installEventFilter(this);
    // Without an output volume the knob keeps its place: there is nothing for it to show.
    if (mixer_.HasControl(mctOutputVolume))
        PlaceKnob(mixer_.ControlValue(mctOutputVolume));
    if (const std::optional<bool> muted = MixerMuted())
        LookMuted(*muted);
    // The guard, not a destructor, ends the following: the mixer may be gone before the slider.
    mixer_.OnControlChange = [slider = QPointer<VolumeSlider>(this),
                              passOn = std::move(mixer_.OnControlChange)](TMidiMixer& sender,
                                                                          TMixerControlType control) {
        if (slider && control == mctOutputVolume)
            slider->FollowVolume(sender.ControlValue(control));
        if (slider && control == mctOutputMute)
            slider->FollowMute(sender.ControlValue(control).Left != 0);
        if (passOn)
            passOn(sender, control);
    };
}

int32_t VolumeSlider::VolumeForLeft(int left)
{
    // No lower clamp: the knob never goes left of 269. 310 would give 65600.
    return std::min<int32_t>((left - KnobMinLeft) * 1600, 65534);
}

int VolumeSlider::LeftForVolume(uint32_t volume)
{
    const int left = KnobMinLeft + static_cast<int>(std::lround(volume / 1600.0));
    return left < FirstFullLeft ? left : KnobMaxLeft;
}

void VolumeSlider::Image3MouseDown(int x, int y)
{
    // Qt holds the mouse for the pressed knob until the release (its implicit grab).
    Drag::Begin(state_, {x, y});
}

void VolumeSlider::Image3MouseMove(int x, int /*y*/)
{
    if (state_.Dragging)
        MoveKnob(x);
    WriteVolume();
}

void VolumeSlider::Image3MouseUp(int x, int /*y*/)
{
    if (Drag::End(state_))
        MoveKnob(x);
}

void VolumeSlider::MoveKnob(int x)
{
    Drag::SlideKnob(state_, *knob_, QPoint(x, 0), KnobMinLeft, KnobMaxLeft);
}

void VolumeSlider::StepVolume(int steps)
{
    // Counted from what is heard; when the mixer has no volume to hear, from the volume told last,
    // else from the knob's place (coarser than a step). The knob's 65534 is the full 100%.
    constexpr double Full = 65535;
    const double now =
        MixerVolume().value_or(told_.value_or(static_cast<uint32_t>(VolumeForLeft(knob_->x()))));
    const long percent = std::lround(now * 100 / Full);
    // A step from between two whole steps goes to the next one in its direction.
    const long fromStep =
        steps > 0 ? percent / KeyStepPercent : (percent + KeyStepPercent - 1) / KeyStepPercent;
    SetPercent((fromStep + steps) * KeyStepPercent);
}

void VolumeSlider::SetPercent(long percent)
{
    constexpr double Full = 65535;
    const long to = std::clamp<long>(percent, 0, 100);
    const auto volume = static_cast<uint32_t>(std::lround(to * Full / 100));
    knob_->move(LeftForVolume(volume), knob_->y());
    Write({volume, volume});
}

QString VolumeSlider::RangeName() const
{
    return tr("Volume");
}

int VolumeSlider::RangeValue() const
{
    const double now =
        MixerVolume().value_or(told_.value_or(static_cast<uint32_t>(VolumeForLeft(knob_->x()))));
    return static_cast<int>(std::lround(now * 100 / 65535));
}

QString VolumeSlider::RangeText() const
{
    return tr("%1%").arg(RangeValue());
}

void VolumeSlider::SetRangeValue(int percent)
{
    if (!state_.Dragging)
        SetPercent(percent);
}

void VolumeSlider::PlaceKnob(MixerValue volume)
{
    knob_->move(LeftForVolume(Loudest(volume)), knob_->y());
}

std::optional<uint32_t> VolumeSlider::MixerVolume() const
{
    if (!mixer_.HasControl(mctOutputVolume))
        return std::nullopt;
    return Loudest(mixer_.ControlValue(mctOutputVolume));
}

void VolumeSlider::ShowVolume(uint32_t volume)
{
    if (volume == told_ || state_.Dragging)
        return;
    knob_->move(LeftForVolume(volume), knob_->y());
    Write({volume, volume});
}

std::optional<bool> VolumeSlider::MixerMuted() const
{
    if (!mixer_.HasControl(mctOutputMute))
        return std::nullopt;
    return mixer_.ControlValue(mctOutputMute).Left != 0;
}

void VolumeSlider::ShowMuted(bool muted)
{
    if (muted == toldMuted_)
        return;
    try {
        mixer_.SetControlValue(mctOutputMute, {muted, muted});
    } catch (const std::exception& error) {
        if (!std::exchange(muteErrorShown_, true))
            prompts_.ShowError(ErrorBoxText(ExceptionText(error)));
        return;
    }
    muteErrorShown_ = false;
    FollowMute(muted);
}

void VolumeSlider::FollowMute(bool muted)
{
    LookMuted(muted);
    if (std::exchange(toldMuted_, muted) != muted)
        emit MuteSet(muted);
}

// Grey, the colour of a control that is off: the knob's place still says the volume to come back to.
void VolumeSlider::LookMuted(bool muted)
{
    if (!muted) {
        knob_->setGraphicsEffect(nullptr);
        return;
    }
    if (knob_->graphicsEffect())
        return;
    auto* grey = new QGraphicsColorizeEffect;
    grey->setColor(Qt::gray);
    grey->setStrength(1);
    knob_->setGraphicsEffect(grey);
}

void VolumeSlider::FollowVolume(MixerValue volume)
{
    // What is heard is told even while the hand drags: its next move writes its own.
    told_ = Loudest(volume);
    emit VolumeSet(*told_);
    TellReaders();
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

void VolumeSlider::WriteVolume()
{
    // A knob that stands at the mixer's volume writes that very volume, both channels as they are:
    // the knob's 1600 steps would otherwise nudge it on every pass.
    const MixerValue system = mixer_.ControlValue(mctOutputVolume);
    const auto placed = static_cast<uint32_t>(VolumeForLeft(knob_->x()));
    Write(LeftForVolume(Loudest(system)) == LeftForVolume(placed) ? system : MixerValue{placed, placed});
}

void VolumeSlider::Write(MixerValue value)
{
    try {
        mixer_.SetControlValue(mctOutputVolume, value);
    } catch (const std::exception& error) {
        // Every move over the knob writes again; one box per run of failures is enough.
        if (writeErrorShown_)
            return;
        writeErrorShown_ = true;
        // The box takes the mouse: no release will reach the knob to end a drag.
        Drag::End(state_);
        prompts_.ShowError(ErrorBoxText(ExceptionText(error)));
        return;
    }
    written_ = value;
    writeErrorShown_ = false;
    told_ = Loudest(value);
    emit VolumeSet(*told_);
    TellReaders();
}

// A screen reader hears of a change of the percent, not of every write of a drag.
void VolumeSlider::TellReaders()
{
    const int percent = RangeValue();
    if (percent == readerPercent_)
        return;
    readerPercent_ = percent;
    QAccessibleValueChangeEvent change(knob_, percent);
    QAccessible::updateAccessibility(&change);
}

bool VolumeSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != knob_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        // Left and right step the volume too while the knob has the keyboard, not the movie's
        // place; Up and Down go on to the window's keys, which step it anyway.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == 0 &&
            (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            RunHandler(prompts_, [&] { StepVolume(key->key() == Qt::Key_Right ? 1 : -1); });
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    const std::optional<Drag::KnobMouse> mouse = Drag::KnobMouseOf(*event);
    if (!mouse)
        return QObject::eventFilter(watched, event);
    const QPoint at = mouse->point;
    switch (mouse->step) {
    case Drag::Step::Press:
        Image3MouseDown(at.x(), at.y());
        break;
    case Drag::Step::Move:
        Image3MouseMove(at.x(), at.y());
        break;
    case Drag::Step::Release:
        Image3MouseUp(at.x(), at.y());
        break;
    }
    return true;
}
