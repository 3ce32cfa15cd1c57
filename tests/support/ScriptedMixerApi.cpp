/*
 * Answers mixer calls from a tree of devices, destination lines, source lines and controls held in
 * memory. Each mixer call records its arguments first, then asks Scripted for a planned failure,
 * and only then looks at the tree, so a call that fails by script is still recorded but leaves
 * handles and values alone. Open ties a new handle to a device index, and the calls that follow
 * reach their device through that handle until Close removes it. The tests build the tree with the
 * Add methods and can read or change control values without any handle.
 */
#include "tests/support/ScriptedMixerApi.h"

#include <algorithm>

ScriptedMixerApi::Device& ScriptedMixerApi::AddDevice(const std::string& productName)
{
    // Growing a deque at its end leaves references to its elements valid, so a test can keep the
    // device while it adds others.
    Device& device = devices_.emplace_back();
    device.ProductName = productName;
    return device;
}

ScriptedMixerApi::Line& ScriptedMixerApi::AddDestination(Device& device, uint32_t componentType,
                                                         uint32_t channels)
{
    Line& line = device.Destinations.emplace_back();
    // The new line is already counted, so the first destination gets 0, the very index GetLineInfo
    // looks it up by.
    line.Record.Destination = static_cast<uint32_t>(device.Destinations.size() - 1);
    // One counter serves destinations and sources of all devices, so a line identifier is never
    // given twice: the first line gets 0x10000, the next 0x10001.
    line.Record.LineId = nextLineId_++;
    line.Record.ComponentType = componentType;
    line.Record.Channels = channels;
    return line;
}

ScriptedMixerApi::Line& ScriptedMixerApi::AddSource(Line& destination, uint32_t componentType,
                                                    uint32_t channels)
{
    Line& line = destination.Sources.emplace_back();
    line.Record.Destination = destination.Record.Destination;
    line.Record.Source = static_cast<uint32_t>(destination.Sources.size() - 1);
    line.Record.LineId = nextLineId_++;
    line.Record.ComponentType = componentType;
    line.Record.Channels = channels;
    // Kept in step with the sources here, because GetLineInfo hands out the stored record as it
    // is.
    destination.Record.Connections = static_cast<uint32_t>(destination.Sources.size());
    return line;
}

ScriptedMixerApi::Control& ScriptedMixerApi::AddControl(Line& line, uint32_t controlType, uint32_t flags)
{
    Control& control = line.Controls.emplace_back();
    // Control identifiers are unique across devices as well, which lets SetValues and ValuesOf
    // find a control without naming its device.
    control.Record.ControlId = nextControlId_++;
    control.Record.ControlType = controlType;
    control.Record.Flags = flags;
    control.Record.Minimum = 0;
    control.Record.Maximum = controlType == MixerTypes::ControlMute ? 1 : 65535;
    // A line with 0 channels still gets one value, since Resolve accepts a request for a single
    // value on any line.
    control.Values.assign(std::max<uint32_t>(line.Record.Channels, 1), 0);
    return control;
}

void ScriptedMixerApi::Fail(Call call, MixerResult code, int skip)
{
    failures_[call] = Failure{code, skip};
}

void ScriptedMixerApi::SetValues(uint32_t controlId, const std::vector<uint32_t>& values)
{
    // An unknown identifier changes nothing. The list is replaced whole, so it must hold one value
    // for each channel of the line: later reads index it by channel.
    if (Control* control = FindControl(controlId).first)
        control->Values = values;
}

// Searches by hand because FindControl returns pointers for changing and is not const. An unknown
// identifier gives an empty list.
std::vector<uint32_t> ScriptedMixerApi::ValuesOf(uint32_t controlId) const
{
    for (const Device& device : devices_)
        for (const Line& destination : device.Destinations) {
            for (const Control& control : destination.Controls)
                if (control.Record.ControlId == controlId)
                    return control.Values;
            for (const Line& source : destination.Sources)
                for (const Control& control : source.Controls)
                    if (control.Record.ControlId == controlId)
                        return control.Values;
        }
    return {};
}

void ScriptedMixerApi::Notify(uint32_t controlId)
{
    // A notice may close handles, so the targets are collected first.
    std::vector<ChangeNotice> targets;
    for (const auto& [handle, mixer] : handles_)
        targets.push_back(mixer.Notice);
    // The copies are called even if an earlier notice closed their handle: with two mixers open,
    // the second still hears of this change when the first notice closes it.
    for (const ChangeNotice& notice : targets)
        notice(controlId);
}

std::vector<ScriptedMixerApi::CallRecord> ScriptedMixerApi::CallsOf(Call call) const
{
    std::vector<CallRecord> calls;
    std::copy_if(Calls.begin(), Calls.end(), std::back_inserter(calls),
                 [call](const CallRecord& record) { return record.Kind == call; });
    return calls;
}

// The reference points into the Calls vector, so it holds only until the next call is recorded;
// callers must fill it in before that.
ScriptedMixerApi::CallRecord& ScriptedMixerApi::Record(Call call, MixerHandle handle)
{
    CallRecord& record = Calls.emplace_back();
    record.Kind = call;
    record.Handle = handle;
    return record;
}

// Counts down the calls that may still pass. After Fail with a skip of 2, two calls find 2 and 1
// and succeed, and the third and later ones get the code, until Succeed removes the entry.
MixerResult ScriptedMixerApi::Scripted(Call call)
{
    auto failure = failures_.find(call);
    if (failure == failures_.end())
        return MixerCodes::NoError;
    if (failure->second.Skip > 0) {
        --failure->second.Skip;
        return MixerCodes::NoError;
    }
    return failure->second.Code;
}

ScriptedMixerApi::Device* ScriptedMixerApi::DeviceOf(MixerHandle handle)
{
    auto open = handles_.find(handle);
    // Open has checked the index, and devices are never removed, so it still names the same
    // device.
    return open == handles_.end() ? nullptr : &devices_[open->second.DeviceIndex];
}

ScriptedMixerApi::Line* ScriptedMixerApi::FindLine(Device& device, uint32_t lineId)
{
    // Looks at each destination and its direct sources, and no deeper.
    for (Line& destination : device.Destinations) {
        if (destination.Record.LineId == lineId)
            return &destination;
        for (Line& source : destination.Sources)
            if (source.Record.LineId == lineId)
                return &source;
    }
    return nullptr;
}

// The line comes along with the control because Resolve needs its channel count.
std::pair<ScriptedMixerApi::Control*, ScriptedMixerApi::Line*>
ScriptedMixerApi::FindControl(Device& device, uint32_t controlId)
{
    auto inLine = [controlId](Line& line) -> Control* {
        for (Control& control : line.Controls)
            if (control.Record.ControlId == controlId)
                return &control;
        return nullptr;
    };
    for (Line& destination : device.Destinations) {
        if (Control* control = inLine(destination))
            return {control, &destination};
        for (Line& source : destination.Sources)
            if (Control* control = inLine(source))
                return {control, &source};
    }
    return {nullptr, nullptr};
}

std::pair<ScriptedMixerApi::Control*, ScriptedMixerApi::Line*>
ScriptedMixerApi::FindControl(uint32_t controlId)
{
    for (Device& device : devices_)
        if (auto found = FindControl(device, controlId); found.first != nullptr)
            return found;
    return {nullptr, nullptr};
}

MixerResult ScriptedMixerApi::Open(MixerHandle& handle, uint32_t deviceId, MixerOpenBy by,
                                   ChangeNotice notice)
{
    // Recorded with handle 0, which stays there if the call fails; the real handle is filled in on
    // success.
    CallRecord& record = Record(Call::Open, 0);
    record.DeviceId = deviceId;
    record.OpenBy = by;
    // This form, used in all the calls, relies on NoError being zero: any other code is returned
    // at once.
    if (MixerResult code = Scripted(Call::Open))
        return code;
    size_t deviceIndex = deviceId;
    if (by == MixerOpenBy::MidiOutId) {
        auto mapped = midiOutputs_.find(deviceId);
        if (mapped == midiOutputs_.end())
            return MixerCodes::BadDeviceId;
        deviceIndex = mapped->second;
    }
    // Also catches a MIDI output mapped to a device that was not added, such as index 3 when there
    // are two devices.
    if (deviceIndex >= devices_.size())
        return MixerCodes::BadDeviceId;
    // Numbers only go up, so a closed handle is not given to a later mixer and stays invalid.
    handle = nextHandle_++;
    handles_[handle] = OpenMixer{deviceIndex, std::move(notice)};
    record.Handle = handle;
    return MixerCodes::NoError;
}

MixerResult ScriptedMixerApi::GetDevCaps(MixerHandle handle, MixerCaps& caps)
{
    Record(Call::GetDevCaps, handle);
    if (MixerResult code = Scripted(Call::GetDevCaps))
        return code;
    Device* device = DeviceOf(handle);
    if (device == nullptr)
        return MixerCodes::InvalidHandle;
    // A name of 40 bytes comes back as its first 31, a shorter one whole.
    caps.ProductName = device->ProductName.substr(0, 31);
    caps.Destinations = static_cast<uint32_t>(device->Destinations.size());
    return MixerCodes::NoError;
}

MixerResult ScriptedMixerApi::GetLineInfo(MixerHandle handle, MixerLine& line, MixerLineBy by)
{
    CallRecord& record = Record(Call::GetLineInfo, handle);
    record.LineBy = by;
    // The caller's line holds the question and later the answer, so both indexes are recorded
    // before the record overwrites them. On an error it stays as the caller passed it.
    record.Destination = line.Destination;
    record.Source = line.Source;
    if (MixerResult code = Scripted(Call::GetLineInfo))
        return code;
    Device* device = DeviceOf(handle);
    if (device == nullptr)
        return MixerCodes::InvalidHandle;
    if (line.Destination >= device->Destinations.size())
        return MixerCodes::InvalidLine;
    Line& destination = device->Destinations[line.Destination];
    if (by == MixerLineBy::Destination) {
        line = destination.Record;
        return MixerCodes::NoError;
    }
    if (line.Source >= destination.Sources.size())
        return MixerCodes::InvalidLine;
    line = destination.Sources[line.Source].Record;
    return MixerCodes::NoError;
}

MixerResult ScriptedMixerApi::GetLineControl(MixerHandle handle, uint32_t lineId, uint32_t controlType,
                                             MixerControl& control)
{
    CallRecord& record = Record(Call::GetLineControl, handle);
    record.LineId = lineId;
    record.ControlType = controlType;
    if (MixerResult code = Scripted(Call::GetLineControl))
        return code;
    Device* device = DeviceOf(handle);
    if (device == nullptr)
        return MixerCodes::InvalidHandle;
    Line* line = FindLine(*device, lineId);
    if (line == nullptr)
        return MixerCodes::InvalidLine;
    // The first control of the type wins; a second one of the same type on this line cannot be
    // reached by this call.
    for (const Control& candidate : line->Controls)
        if (candidate.Record.ControlType == controlType) {
            control = candidate.Record;
            return MixerCodes::NoError;
        }
    return MixerCodes::InvalidControl;
}

MixerResult ScriptedMixerApi::Resolve(MixerHandle handle, const MixerDetails& details, size_t bufferSize,
                                      Control*& control)
{
    Device* device = DeviceOf(handle);
    if (device == nullptr)
        return MixerCodes::InvalidHandle;
    // Searches only the device of this handle, so the identifier of a control on another device is
    // answered with InvalidControl.
    auto [found, line] = FindControl(*device, details.ControlId);
    if (found == nullptr)
        return MixerCodes::InvalidControl;
    // Like the classic mixer: one value for all channels, or one per channel of the line.
    if ((details.Channels != 1 && details.Channels != line->Record.Channels) || bufferSize < details.Channels)
        return MixerCodes::InvalidParam;
    // Set only when every check has passed. On a line of 2 channels, requests for 1 or 2 values
    // get here, while 3 values, or 2 with a buffer for one, end in InvalidParam.
    control = found;
    return MixerCodes::NoError;
}

MixerResult ScriptedMixerApi::GetControlDetails(MixerHandle handle, const MixerDetails& details,
                                                std::span<uint32_t> values)
{
    CallRecord& record = Record(Call::GetControlDetails, handle);
    record.Details = details;
    record.BufferSize = values.size();
    if (MixerResult code = Scripted(Call::GetControlDetails))
        return code;
    Control* control = nullptr;
    if (MixerResult code = Resolve(handle, details, values.size(), control))
        return code;
    // A request for one value gets the first channel's: 10 from a control holding 10 and 20.
    for (uint32_t channel = 0; channel < details.Channels; ++channel)
        values[channel] = control->Values[channel];
    return MixerCodes::NoError;
}

MixerResult ScriptedMixerApi::SetControlDetails(MixerHandle handle, const MixerDetails& details,
                                                std::span<const uint32_t> values)
{
    CallRecord& record = Record(Call::SetControlDetails, handle);
    record.Details = details;
    record.BufferSize = values.size();
    // The whole buffer is kept before any check, so a test can see what a refused write tried to
    // set.
    record.Written.assign(values.begin(), values.end());
    if (MixerResult code = Scripted(Call::SetControlDetails))
        return code;
    Control* control = nullptr;
    if (MixerResult code = Resolve(handle, details, values.size(), control))
        return code;
    // A single value goes to every channel: writing 500 over 10 and 20 leaves 500 and 500. No
    // notice is sent from here; a test that wants one calls Notify.
    if (details.Channels == 1)
        std::fill(control->Values.begin(), control->Values.end(), values[0]);
    else
        std::copy_n(values.begin(), details.Channels, control->Values.begin());
    return MixerCodes::NoError;
}

MixerResult ScriptedMixerApi::Close(MixerHandle handle)
{
    Record(Call::Close, handle);
    if (MixerResult code = Scripted(Call::Close))
        return code;
    // Only the first Close of a handle finds an entry to erase; a second gets InvalidHandle. After
    // a scripted failure the handle is still open and counted by OpenHandles.
    return handles_.erase(handle) == 1 ? MixerCodes::NoError : MixerCodes::InvalidHandle;
}
