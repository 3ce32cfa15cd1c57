/*
 * Works on the speakers line and the synthesizer source line of one mixer device, mirroring their
 * volume and mute, and the speakers' treble and bass, in values_. SetActive opens or closes the
 * device, except between BeginLoading and Loaded, when the wanted state is only noted. Open finds
 * the lines and looks up each control before reading it, since reads and writes go by present_ and
 * controls_. SetControlValue writes outward; change notices come back through HandleChangeNotice,
 * which rereads the control and calls OnControlChange. Errors raised while handling a notice are
 * shown instead of thrown.
 */
#include "volume/MidiMixer.h"

#include <QCoreApplication>
#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "core/ErrorBox.h"
#include "core/UserPrompts.h"
#include "volume/EMMError.h"

namespace {

constexpr size_t ReadBufferValues = 16;
constexpr size_t WriteBufferValues = 1025;

// Room for every value a request can return, never less than the usual buffer.
size_t BufferValues(size_t usual, const MixerDetails& details)
{
    // The product is widened to size_t before multiplying, and zero items count as one. Eight
    // channels of 4 items need 32 values, above the usual 16; two channels with 0 items need 2, so
    // 16 are kept.
    return std::max<size_t>(usual, size_t{details.Channels} * std::max<uint32_t>(details.MultipleItems, 1));
}

} // namespace

TMidiMixer::TMidiMixer(MixerApi& api, UserPrompts* prompts) : api_(api), prompts_(prompts)
{}

TMidiMixer::~TMidiMixer()
{
    // Set before Close, so that a notice handled from here on no longer calls OnControlChange.
    destroying_ = true;
    Close();
}

void TMidiMixer::BeginLoading()
{
    loading_ = true;
}

void TMidiMixer::Loaded()
{
    loading_ = false;
    if (active_) {
        // While loading, active_ held only a wish; clearing it keeps SetActive from returning
        // early as if the mixer were already open.
        active_ = false;
        SetActive(true);
    }
}

void TMidiMixer::SetActive(bool value)
{
    if (value == active_)
        return;
    if (loading_) {
        active_ = value;
        return;
    }
    if (value)
        Open();
    else
        Close();
}

void TMidiMixer::SetMidiDeviceID(int32_t value)
{
    if (value == midiDeviceId_)
        return;
    // Close clears active_, so the state is saved first. During loading the final SetActive merely
    // stores it again, and the new device is opened by Loaded.
    const bool wasActive = active_;
    Close();
    midiDeviceId_ = value;
    SetActive(wasActive);
}

void TMidiMixer::Open()
{
    // A handle left open by a failed Open is replaced, never leaked.
    if (handle_ != 0) {
        api_.Close(handle_);
        handle_ = 0;
    }
    caps_ = {};
    outputLine_ = {};
    midiLine_ = {};
    controls_ = {};
    present_ = {};
    values_ = {};

    // -2 names the first mixer device; every other identifier, -1 (the MIDI mapper) included, is
    // a MIDI output device whose mixer is wanted.
    const bool byMixer = midiDeviceId_ == -2;
    const uint32_t deviceId = byMixer ? 0 : static_cast<uint32_t>(midiDeviceId_);
    MixerHandle handle = 0;
    // The notice callback captures this, so the handle must be closed before the object goes; the
    // destructor does that.
    const MixerResult opened =
        api_.Open(handle, deviceId, byMixer ? MixerOpenBy::MixerId : MixerOpenBy::MidiOutId,
                  [this](uint32_t controlId) { HandleChangeNotice(controlId); });
    if (opened != MixerCodes::NoError)
        throw EMMError(opened, "mixerOpen");
    // Stored before the lines are searched: if a later step throws, active_ stays false but the
    // handle is kept for Close or the next Open to release.
    handle_ = handle;

    api_.GetDevCaps(handle_, caps_);

    // The results of the line queries are not used: a line that cannot be read is not the line.
    bool outputFound = false;
    uint32_t destination = 0;
    for (; destination < caps_.Destinations; ++destination) {
        outputLine_ = {};
        outputLine_.Destination = destination;
        api_.GetLineInfo(handle_, outputLine_, MixerLineBy::Destination);
        if (outputLine_.ComponentType == MixerTypes::DstSpeakers) {
            outputFound = true;
            // Leaves destination at the speakers line; the source search below needs that index.
            break;
        }
    }
    if (!outputFound) {
        outputLine_ = {};
        throw std::runtime_error(
            QCoreApplication::translate("TMidiMixer", "Can't find audio output mixer line for %1")
                .arg(QString::fromStdString(caps_.ProductName))
                .toStdString());
    }

    LookUpControl(outputLine_, mctOutputVolume, MixerTypes::ControlVolume);
    LookUpControl(outputLine_, mctOutputMute, MixerTypes::ControlMute);
    LookUpControl(outputLine_, mctOutputTreble, MixerTypes::ControlTreble);
    LookUpControl(outputLine_, mctOutputBass, MixerTypes::ControlBass);
    for (TMixerControlType slot : {mctOutputVolume, mctOutputMute, mctOutputTreble, mctOutputBass})
        ReadValue(slot, outputLine_.Channels);

    bool midiFound = false;
    for (uint32_t source = 0; source < outputLine_.Connections; ++source) {
        midiLine_ = {};
        midiLine_.Destination = destination;
        midiLine_.Source = source;
        api_.GetLineInfo(handle_, midiLine_, MixerLineBy::Source);
        if (midiLine_.ComponentType == MixerTypes::SrcSynthesizer) {
            midiFound = true;
            break;
        }
    }
    if (!midiFound) {
        // Cleared so that the last source examined is not mistaken for the synthesizer line.
        midiLine_ = {};
        throw std::runtime_error(
            QCoreApplication::translate("TMidiMixer", "Can't find MIDI output source line for %1")
                .arg(QString::fromStdString(caps_.ProductName))
                .toStdString());
    }

    LookUpControl(midiLine_, mctMidiVolume, MixerTypes::ControlVolume);
    LookUpControl(midiLine_, mctMidiMute, MixerTypes::ControlMute);
    ReadValue(mctMidiVolume, midiLine_.Channels);
    ReadValue(mctMidiMute, midiLine_.Channels);

    active_ = true;
}

void TMidiMixer::Close()
{
    if (handle_ != 0) {
        api_.Close(handle_);
        handle_ = 0;
    }
    active_ = false;
}

void TMidiMixer::LookUpControl(const MixerLine& line, TMixerControlType slot, uint32_t controlType)
{
    MixerControl control;
    const MixerResult result = api_.GetLineControl(handle_, line.LineId, controlType, control);
    if (result == MixerCodes::NoError) {
        controls_[slot] = control;
        present_[slot] = true;
        return;
    }
    controls_[slot] = {};
    present_[slot] = false;
    // A line without this control is normal and just leaves the slot absent; any other failure
    // aborts Open.
    if (result != MixerCodes::InvalidLine && result != MixerCodes::InvalidControl)
        throw EMMError(result, "mixerGetLineControls");
}

void TMidiMixer::ReadValue(TMixerControlType slot, uint32_t channels)
{
    if (!present_[slot]) {
        values_[slot] = {};
        return;
    }
    const MixerControl& control = controls_[slot];
    const MixerDetails details{
        control.ControlId,
        (control.Flags & MixerTypes::ControlFlagUniform) != 0 ? 1 : channels,
        control.MultipleItems,
    };
    std::vector<uint32_t> buffer(BufferValues(ReadBufferValues, details), 0);
    const MixerResult result = api_.GetControlDetails(handle_, details, buffer);
    if (result != MixerCodes::NoError)
        throw EMMError(result, "mixerGetControlDetails");
    // A single channel, whether mono or uniform, fills both sides. With more channels the first
    // two count; the buffer holds at least 16 values, so index 1 exists.
    values_[slot] = {buffer[0], details.Channels == 1 ? buffer[0] : buffer[1]};
}

uint32_t TMidiMixer::LineChannels(TMixerControlType slot) const
{
    return slot == mctMidiVolume || slot == mctMidiMute ? midiLine_.Channels : outputLine_.Channels;
}

void TMidiMixer::SetControlValue(TMixerControlType control, MixerValue value)
{
    // Remembered even when the control is absent or the write then fails.
    values_[control] = value;
    if (!present_[control])
        return;
    if (const MixerResult result = Write(control, value); result != MixerCodes::NoError)
        throw EMMError(result, "mixerSetControlDetails");
}

MixerResult TMidiMixer::Write(TMixerControlType control, MixerValue value)
{
    const MixerControl& record = controls_[control];
    const MixerDetails details{
        record.ControlId,
        (record.Flags & MixerTypes::ControlFlagUniform) != 0 ? 1 : LineChannels(control),
        record.MultipleItems,
    };
    // The pair sets the first two channels; every further channel (centre, rear, LFE of a
    // surround output) takes the louder of the two, so that a write never silences them.
    std::vector<uint32_t> buffer(BufferValues(WriteBufferValues, details), 0);
    // With six channels, Left 100 and Right 300 give 100, 300, 300, 300, 300, 300. The fill must
    // come first, as the next two lines overwrite its start; the buffer's minimum of 1025 values
    // makes index 1 valid even for one channel.
    std::fill_n(buffer.begin(), details.Channels, std::max(value.Left, value.Right));
    buffer[0] = value.Left;
    buffer[1] = value.Right;
    return api_.SetControlDetails(handle_, details, buffer);
}

void TMidiMixer::MixerControlChange(uint32_t controlId)
{
    // An absent control's record is empty; its zero identifier must not catch a real control's
    // notice.
    for (int slot = mctMidiVolume; slot <= mctOutputBass; ++slot) {
        if (!present_[slot] || controls_[slot].ControlId != controlId)
            continue;
        const auto control = static_cast<TMixerControlType>(slot);
        // The notice carries only an identifier, so the value is read from the mixer; values_ is
        // thus current before OnControlChange runs.
        ReadValue(control, LineChannels(control));
        if (OnControlChange && !destroying_)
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
        ReportError(
            std::runtime_error(QCoreApplication::translate("ErrorBox", "Unknown error").toStdString()));
    }
}

void TMidiMixer::ReportError(const std::exception& error) noexcept
{
    // Showing the error can itself throw, and an exception leaving a noexcept function would
    // terminate the program.
    try {
        if (prompts_ != nullptr)
            prompts_->ShowError(ErrorBoxText(ExceptionText(error)));
        else
            std::cerr << error.what() << '\n';
    } catch (...) {
        // Nothing is left to report with.
    }
}
