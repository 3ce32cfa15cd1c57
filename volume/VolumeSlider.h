#pragma once

#include <cstdint>
#include <optional>

#include <QObject>

#include "core/AccessibleRange.h"
#include "core/PanelGeometry.h"
#include "volume/MidiMixer.h"

struct PlayerState;
class QWidget;
class UserPrompts;

// The volume knob `Image3`: dragged along the groove of `Image1`, its left edge (269..325) sets
// the output volume of both channels, on every mouse move that reaches it, drag or not.
//
// The knob stands for the player's own volume: it is placed at the mixer's volume when the
// slider is made and follows the mixer's change notices (it takes over `OnControlChange` and
// passes every notice on to the handler that was there). A move that reaches the knob while it
// stands at the mixer's volume writes that volume back unchanged, so passing the pointer over it
// changes nothing; a drag sets the volume of the knob's place along the whole groove.
//
// Attaches to any knob widget as an event filter and turns on its mouse tracking, so that moves
// without a button reach it too. The control panel creates the knob (29 x 10, top 115, left 325
// before it is placed) and keeps `Dragging`/`DragOriginX`/`DragOriginY` in the shared player state.
//
// The volume the knob writes or follows is told by VolumeSet, so that its owner holds what is
// heard; a volume set by anyone else comes back to ShowVolume, which moves the knob and writes it.
// The mute goes the same way (MuteSet, ShowMuted): a muted knob is drawn grey, and the knob still
// sets the volume that is heard once the sound is on again.
//
// To a screen reader it is the volume in percent, 0 to 100; while the knob has the keyboard the
// arrow keys step it as Up and Down do anywhere.
class VolumeSlider : public QObject, public AccessibleRange
{
    Q_OBJECT
    Q_INTERFACES(AccessibleRange)

public:
    static constexpr int KnobTop = PanelGeometry::VolumeKnob.top();
    static constexpr int KnobMinLeft = PanelGeometry::VolumeKnobLeftEnd;
    static constexpr int KnobMaxLeft = PanelGeometry::VolumeKnob.left();
    static constexpr int KnobStartLeft = KnobMaxLeft;
    static constexpr int KnobWidth = PanelGeometry::VolumeKnob.width();
    static constexpr int KnobHeight = PanelGeometry::VolumeKnob.height();

    // The slider belongs to the knob and goes with it. The mixer must be there while the knob gets
    // events; when both go together, either may go first.
    VolumeSlider(PlayerState& state, QWidget* knob, TMidiMixer& mixer, UserPrompts& prompts);

    // The volume for a knob's left edge: 1600 per pixel from 269, at most 65534.
    static int32_t VolumeForLeft(int left);
    // The knob's place for a volume: the place from 269 to 309 nearest to it, or the right end
    // where the full volume is nearer (every place from 310 on gives 65534).
    static int LeftForVolume(uint32_t volume);

    // The keys and the mouse wheel step the volume by 5% of the full one, to the nearest whole 5%
    // (97% goes up to 100% and down to 95%), and the knob goes to the place of the volume.
    static constexpr int KeyStepPercent = 5;
    void StepVolume(int steps);

    // The mixer's output volume, the louder channel; none when the mixer has no output volume.
    std::optional<uint32_t> MixerVolume() const;
    // A volume set elsewhere: the knob goes to its place and the volume is written, both channels
    // alike. The volume told last changes nothing, and neither does any while the hand drags.
    void ShowVolume(uint32_t volume);
    // The mixer's output mute; none when the mixer has none.
    std::optional<bool> MixerMuted() const;
    // A mute set elsewhere: written to the mixer and shown by the knob. The one told last changes
    // nothing.
    void ShowMuted(bool muted);

    // Coordinates in the knob's client area, as the mouse events bring them.
    void Image3MouseDown(int x, int y);
    void Image3MouseMove(int x, int y);
    void Image3MouseUp(int x, int y);

    QString RangeName() const override;
    int RangeValue() const override;
    int RangeLeast() const override { return 0; }
    int RangeGreatest() const override { return 100; }
    QString RangeText() const override;
    void SetRangeValue(int percent) override;

signals:
    // The volume written or followed, the louder channel; told at every write and every notice.
    void VolumeSet(uint32_t volume);
    // The mute written or followed; told at every write and every notice.
    void MuteSet(bool muted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveKnob(int x);
    void SetPercent(long percent);
    void TellReaders();
    void WriteVolume();
    void Write(MixerValue value);
    void PlaceKnob(MixerValue volume);
    void FollowVolume(MixerValue volume);
    void FollowMute(bool muted);
    void LookMuted(bool muted);

    PlayerState& state_;
    QWidget* knob_;
    TMidiMixer& mixer_;
    UserPrompts& prompts_;
    bool writeErrorShown_ = false;      // until a write succeeds again, failures stay quiet
    std::optional<MixerValue> written_; // the last write, to know its notice coming back
    std::optional<uint32_t> told_;      // the last VolumeSet, to know it coming back to ShowVolume
    std::optional<bool> toldMuted_;     // the last MuteSet, likewise
    bool muteErrorShown_ = false;
    std::optional<int> readerPercent_; // the percent a screen reader heard last
};
