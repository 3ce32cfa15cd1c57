#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "volume/MixerApi.h"

// An in-memory mixer for tests. A test describes the devices (lines, sources, controls and their
// values), maps MIDI outputs to devices, makes any call fail with any code, changes values "from
// outside" and sends change notices; every call is recorded with its arguments and, for writes,
// the whole value buffer.
class ScriptedMixerApi : public MixerApi
{
public:
    enum class Call {
        Open,
        GetDevCaps,
        GetLineInfo,
        GetLineControl,
        GetControlDetails,
        SetControlDetails,
        Close
    };

    struct Control
    {
        MixerControl Record;
        std::vector<uint32_t> Values; // one per channel of its line
    };

    // References to lines and controls stay valid while more are added.
    struct Line
    {
        MixerLine Record;
        std::deque<Control> Controls;
        std::deque<Line> Sources; // only under a destination
    };

    struct Device
    {
        std::string ProductName;
        std::deque<Line> Destinations;
    };

    struct CallRecord
    {
        Call Kind = Call::Open;
        MixerHandle Handle = 0;
        uint32_t DeviceId = 0;
        MixerOpenBy OpenBy = MixerOpenBy::MixerId;
        MixerLineBy LineBy = MixerLineBy::Destination;
        uint32_t Destination = 0;
        uint32_t Source = 0;
        uint32_t LineId = 0;
        uint32_t ControlType = 0;
        MixerDetails Details;
        size_t BufferSize = 0;
        std::vector<uint32_t> Written; // the whole buffer handed to a write
    };

    // Mixer identifier n is the n-th device added.
    Device& AddDevice(const std::string& productName);
    Line& AddDestination(Device& device, uint32_t componentType, uint32_t channels);
    Line& AddSource(Line& destination, uint32_t componentType, uint32_t channels);
    // Values default to 0 on every channel of the line.
    Control& AddControl(Line& line, uint32_t controlType, uint32_t flags = 0);

    // MIDI output `midiOut` (MidiMapperId for the mapper) is served by device `deviceIndex`.
    void MapMidiOutput(uint32_t midiOut, size_t deviceIndex) { midiOutputs_[midiOut] = deviceIndex; }

    // Every call of `call` after the first `skip` ones answers `code` (until Succeed).
    void Fail(Call call, MixerResult code, int skip = 0);
    void Succeed(Call call) { failures_.erase(call); }

    // A change made by another program: the values change and no notice is sent.
    void SetValues(uint32_t controlId, const std::vector<uint32_t>& values);
    std::vector<uint32_t> ValuesOf(uint32_t controlId) const;
    // Sends a change notice to every open handle, synchronously.
    void Notify(uint32_t controlId);

    std::vector<CallRecord> Calls;
    std::vector<CallRecord> CallsOf(Call call) const;
    size_t OpenHandles() const { return handles_.size(); }

    MixerResult Open(MixerHandle& handle, uint32_t deviceId, MixerOpenBy by, ChangeNotice notice) override;
    MixerResult GetDevCaps(MixerHandle handle, MixerCaps& caps) override;
    MixerResult GetLineInfo(MixerHandle handle, MixerLine& line, MixerLineBy by) override;
    MixerResult GetLineControl(MixerHandle handle, uint32_t lineId, uint32_t controlType,
                               MixerControl& control) override;
    MixerResult GetControlDetails(MixerHandle handle, const MixerDetails& details,
                                  std::span<uint32_t> values) override;
    MixerResult SetControlDetails(MixerHandle handle, const MixerDetails& details,
                                  std::span<const uint32_t> values) override;
    MixerResult Close(MixerHandle handle) override;
    void WatchServer(ServerNotice notice) override { serverNotice_ = std::move(notice); }

    // Tells the watcher, synchronously, whether the sound server answers, as a connection to it
    // made or failed would.
    void AnswerServer(bool answers)
    {
        if (serverNotice_)
            serverNotice_(answers);
    }

private:
    struct Failure
    {
        MixerResult Code = 0;
        int Skip = 0;
    };
    struct OpenMixer
    {
        size_t DeviceIndex = 0;
        ChangeNotice Notice;
    };

    CallRecord& Record(Call call, MixerHandle handle);
    MixerResult Scripted(Call call);
    Device* DeviceOf(MixerHandle handle);
    Line* FindLine(Device& device, uint32_t lineId);
    // The control a details request names, checked as the mixer checks it; an error code otherwise.
    MixerResult Resolve(MixerHandle handle, const MixerDetails& details, size_t bufferSize,
                        Control*& control);
    std::pair<Control*, Line*> FindControl(Device& device, uint32_t controlId);
    std::pair<Control*, Line*> FindControl(uint32_t controlId);

    std::deque<Device> devices_;
    ServerNotice serverNotice_;
    std::map<uint32_t, size_t> midiOutputs_;
    std::map<Call, Failure> failures_;
    std::map<MixerHandle, OpenMixer> handles_;
    MixerHandle nextHandle_ = 0x1000;
    uint32_t nextLineId_ = 0x10000;
    uint32_t nextControlId_ = 1;
};
