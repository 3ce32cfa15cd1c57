#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>

#include "volume/MixerApi.h"

class UserPrompts;

// The six controls the component keeps; the order is the index of its tables and the number
// passed to OnControlChange.
enum TMixerControlType {
    mctMidiVolume,
    mctOutputVolume,
    mctMidiMute,
    mctOutputMute,
    mctOutputTreble,
    mctOutputBass,
};

// The first two channel values of a control: left, then right. Mutes are 0 or 1; volumes, treble
// and bass lie within the control's own bounds, unscaled.
struct MixerValue
{
    uint32_t Left = 0;
    uint32_t Right = 0;

    bool operator==(const MixerValue&) const = default;
};

// The volume, mute, treble and bass of one system mixer: the speakers line and the synthesizer
// source under it. Activation opens the mixer and reads the six controls; SetControlValue writes
// one; a change notice from the mixer re-reads the changed control and raises OnControlChange.
// Everything runs on the UI thread.
//
// Errors of the mixer calls are raised as EMMError; a missing line as std::runtime_error. All of
// them leave Active false. When the mixer itself opened but a line was missing, the handle stays
// open so that the controls already found keep working (the program's volume slider needs only the
// output volume, and sound servers offer no synthesizer line).
class TMidiMixer
{
public:
    using TMixerNotifyEvent = std::function<void(TMidiMixer& sender, TMixerControlType control)>;

    // `prompts` receives the errors raised while a change notice is handled (the application's
    // error box); without it they go to standard error. Nothing is opened yet.
    explicit TMidiMixer(MixerApi& api, UserPrompts* prompts = nullptr);
    ~TMidiMixer();
    TMidiMixer(const TMidiMixer&) = delete;
    TMidiMixer& operator=(const TMidiMixer&) = delete;

    // A stored component is read in two steps: BeginLoading, then its stored properties are set
    // (they are only remembered), then Loaded opens the mixer if Active is wanted.
    void BeginLoading();
    void Loaded();

    bool Active() const { return active_; }
    void SetActive(bool value);
    // -2: the first mixer device; -1: the mixer of the MIDI mapper; 0, 1, ...: the mixer serving
    // that MIDI output device.
    int32_t MidiDeviceID() const { return midiDeviceId_; }
    void SetMidiDeviceID(int32_t value);

    // Neither Active nor the range is checked. Writing a control the device lacks only stores the
    // pair, as reading one gives (0, 0) without asking the mixer. The pair sets the first two
    // channels and every further channel takes the louder of the two.
    void SetControlValue(TMixerControlType control, MixerValue value);
    // The value as last read or written; (0, 0) for an absent control.
    MixerValue ControlValue(TMixerControlType control) const { return values_[control]; }
    bool HasControl(TMixerControlType control) const { return present_[control]; }

    TMixerNotifyEvent OnControlChange;

private:
    void Open();
    void Close();
    void LookUpControl(const MixerLine& line, TMixerControlType slot, uint32_t controlType);
    void ReadValue(TMixerControlType slot, uint32_t channels);
    MixerResult Write(TMixerControlType control, MixerValue value);
    uint32_t LineChannels(TMixerControlType slot) const;
    void MixerControlChange(uint32_t controlId);
    void HandleChangeNotice(uint32_t controlId) noexcept;
    void ReportError(const std::exception& error) noexcept;

    MixerApi& api_;
    UserPrompts* prompts_;

    MixerHandle handle_ = 0; // open from a successful mixer open until Close, even if Open failed later
    MixerCaps caps_;
    MixerLine midiLine_;
    MixerLine outputLine_;
    bool active_ = true;
    int32_t midiDeviceId_ = -1;
    std::array<MixerControl, 6> controls_{};
    std::array<bool, 6> present_{};
    std::array<MixerValue, 6> values_{};

    bool loading_ = false;
    bool destroying_ = false;
};
