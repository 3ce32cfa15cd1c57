#include "volume/MidiMixer.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "app/ErrorBox.h"
#include "app/UserPrompts.h"
#include "volume/EMMError.h"

namespace {

constexpr size_t ReadBufferValues = 16;
constexpr size_t WriteBufferValues = 1025;

// Room for every value a request can return, never less than the usual buffer.
size_t BufferValues(size_t usual, const MixerDetails& details)
{
    return std::max<size_t>(usual, size_t{details.Channels} * std::max<uint32_t>(details.MultipleItems, 1));
}

} // namespace

TMidiMixer::TMidiMixer(MixerApi& api, UserPrompts* prompts) : Api(api), Prompts(prompts)
{}

TMidiMixer::~TMidiMixer()
{
    Destroying = true;
    Close();
}

void TMidiMixer::BeginLoading()
{
    Loading = true;
}

void TMidiMixer::Loaded()
{
    Loading = false;
    if (FActive) {
        FActive = false;
        SetActive(true);
    }
}

void TMidiMixer::SetActive(bool value)
{
    if (value == FActive)
        return;
    if (Loading) {
        FActive = value;
        return;
    }
    if (value)
        Open();
    else
        Close();
}

void TMidiMixer::SetMidiDeviceID(int32_t value)
{
    if (value == FMidiDeviceID)
        return;
    const bool wasActive = FActive;
    Close();
    FMidiDeviceID = value;
    SetActive(wasActive);
}

void TMidiMixer::Open()
{
    // A handle left open by a failed Open is replaced, never leaked.
    if (Handle != 0) {
        Api.Close(Handle);
        Handle = 0;
    }
    Caps = {};
    OutputLine = {};
    MidiLine = {};
    Controls = {};
    Present = {};
    Values = {};

    // -2 names the first mixer device; every other identifier, -1 (the MIDI mapper) included, is
    // a MIDI output device whose mixer is wanted.
    const bool byMixer = FMidiDeviceID == -2;
    const uint32_t deviceId = byMixer ? 0 : static_cast<uint32_t>(FMidiDeviceID);
    MixerHandle handle = 0;
    const MixerResult opened =
        Api.Open(handle, deviceId, byMixer ? MixerOpenBy::MixerId : MixerOpenBy::MidiOutId,
                 [this](uint32_t controlId) { HandleChangeNotice(controlId); });
    if (opened != MixerCodes::NoError)
        throw EMMError(opened, "mixerOpen");
    Handle = handle;

    Api.GetDevCaps(Handle, Caps);

    // The results of the line queries are not used: a line that cannot be read is not the line.
    bool outputFound = false;
    uint32_t destination = 0;
    for (; destination < Caps.Destinations; ++destination) {
        OutputLine = {};
        OutputLine.Destination = destination;
        Api.GetLineInfo(Handle, OutputLine, MixerLineBy::Destination);
        if (OutputLine.ComponentType == MixerTypes::DstSpeakers) {
            outputFound = true;
            break;
        }
    }
    if (!outputFound) {
        OutputLine = {};
        throw std::runtime_error("Can't find audio output mixer line for " + Caps.ProductName);
    }

    LookUpControl(OutputLine, mctOutputVolume, MixerTypes::ControlVolume);
    LookUpControl(OutputLine, mctOutputMute, MixerTypes::ControlMute);
    LookUpControl(OutputLine, mctOutputTreble, MixerTypes::ControlTreble);
    LookUpControl(OutputLine, mctOutputBass, MixerTypes::ControlBass);
    for (TMixerControlType slot : {mctOutputVolume, mctOutputMute, mctOutputTreble, mctOutputBass})
        ReadValue(slot, OutputLine.Channels);

    bool midiFound = false;
    for (uint32_t source = 0; source < OutputLine.Connections; ++source) {
        MidiLine = {};
        MidiLine.Destination = destination;
        MidiLine.Source = source;
        Api.GetLineInfo(Handle, MidiLine, MixerLineBy::Source);
        if (MidiLine.ComponentType == MixerTypes::SrcSynthesizer) {
            midiFound = true;
            break;
        }
    }
    if (!midiFound) {
        MidiLine = {};
        throw std::runtime_error("Can't find MIDI output source line for " + Caps.ProductName);
    }

    LookUpControl(MidiLine, mctMidiVolume, MixerTypes::ControlVolume);
    LookUpControl(MidiLine, mctMidiMute, MixerTypes::ControlMute);
    ReadValue(mctMidiVolume, MidiLine.Channels);
    ReadValue(mctMidiMute, MidiLine.Channels);

    FActive = true;
}

void TMidiMixer::Close()
{
    if (Handle != 0) {
        Api.Close(Handle);
        Handle = 0;
    }
    FActive = false;
}

void TMidiMixer::LookUpControl(const MixerLine& line, TMixerControlType slot, uint32_t controlType)
{
    MixerControl control;
    const MixerResult result = Api.GetLineControl(Handle, line.LineId, controlType, control);
    if (result == MixerCodes::NoError) {
        Controls[slot] = control;
        Present[slot] = true;
        return;
    }
    Controls[slot] = {};
    Present[slot] = false;
    if (result != MixerCodes::InvalidLine && result != MixerCodes::InvalidControl)
        throw EMMError(result, "mixerGetLineControls");
}

void TMidiMixer::ReadValue(TMixerControlType slot, uint32_t channels)
{
    if (!Present[slot]) {
        Values[slot] = {};
        return;
    }
    const MixerControl& control = Controls[slot];
    const MixerDetails details{
        control.ControlId,
        (control.Flags & MixerTypes::ControlFlagUniform) != 0 ? 1 : channels,
        control.MultipleItems,
    };
    std::vector<uint32_t> buffer(BufferValues(ReadBufferValues, details), 0);
    const MixerResult result = Api.GetControlDetails(Handle, details, buffer);
    if (result != MixerCodes::NoError)
        throw EMMError(result, "mixerGetControlDetails");
    Values[slot] = {buffer[0], details.Channels == 1 ? buffer[0] : buffer[1]};
}

uint32_t TMidiMixer::LineChannels(TMixerControlType slot) const
{
    return slot == mctMidiVolume || slot == mctMidiMute ? MidiLine.Channels : OutputLine.Channels;
}

void TMidiMixer::SetControlValue(TMixerControlType control, TMixerValue value)
{
    Values[control] = value;
    if (!Present[control])
        return;
    const MixerControl& record = Controls[control];
    const MixerDetails details{
        record.ControlId,
        (record.Flags & MixerTypes::ControlFlagUniform) != 0 ? 1 : LineChannels(control),
        record.MultipleItems,
    };
    // Channels after the second are written as 0.
    std::vector<uint32_t> buffer(BufferValues(WriteBufferValues, details), 0);
    buffer[0] = value.Left;
    buffer[1] = value.Right;
    const MixerResult result = Api.SetControlDetails(Handle, details, buffer);
    if (result != MixerCodes::NoError)
        throw EMMError(result, "mixerSetControlDetails");
}

void TMidiMixer::MixerControlChange(uint32_t controlId)
{
    // An absent control's record is empty; its zero identifier must not catch a real control's
    // notice.
    for (int slot = mctMidiVolume; slot <= mctOutputBass; ++slot) {
        if (!Present[slot] || Controls[slot].ControlId != controlId)
            continue;
        const auto control = static_cast<TMixerControlType>(slot);
        ReadValue(control, LineChannels(control));
        if (OnControlChange && !Destroying)
            OnControlChange(*this, control);
        return;
    }
}

void TMidiMixer::HandleChangeNotice(uint32_t controlId) noexcept
{
    // Notices arrive from the event loop: an error ends the notice's handling and is shown, it
    // never unwinds into the mixer backend or Qt.
    try {
        MixerControlChange(controlId);
    } catch (const std::exception& error) {
        ReportError(error);
    } catch (...) {
        ReportError(std::runtime_error("Unknown error"));
    }
}

void TMidiMixer::ReportError(const std::exception& error) noexcept
{
    try {
        if (Prompts != nullptr)
            Prompts->ShowError(ErrorBoxText(ExceptionText(error)));
        else
            std::cerr << error.what() << '\n';
    } catch (...) {
        // Nothing is left to report with.
    }
}
