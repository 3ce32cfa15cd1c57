#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

// The operations the mixer component needs from a system mixer, shaped like the classic
// multimedia mixer calls: one result code per call (0 for success, 1..20 for system errors,
// 1024..1026 for mixer errors), records filled in place, and change notices that carry the
// identifier of the changed control.
//
// The program uses the player's own stream on the sound server (StreamMixerApi); tests use a
// scripted one.

using MixerHandle = std::uintptr_t; // 0 is never a valid handle
using MixerResult = uint32_t;

namespace MixerCodes {
inline constexpr MixerResult NoError = 0;
inline constexpr MixerResult Error = 1;          // "Unspecified error"
inline constexpr MixerResult BadDeviceId = 2;    // "Device ID out of range"
inline constexpr MixerResult Allocated = 4;      // "Device already allocated"
inline constexpr MixerResult InvalidHandle = 5;  // "Device handle is invalid"
inline constexpr MixerResult NoDriver = 6;       // "No device driver present"
inline constexpr MixerResult NoMemory = 7;       // "Memory allocation error"
inline constexpr MixerResult NotSupported = 8;   // "Function isn't supported"
inline constexpr MixerResult InvalidFlag = 10;   // "Invalid flag passed"
inline constexpr MixerResult InvalidParam = 11;  // "Invalid parameter passed"
inline constexpr MixerResult InvalidLine = 1024; // MIXERR_INVALLINE
inline constexpr MixerResult InvalidControl = 1025;
inline constexpr MixerResult InvalidValue = 1026;
} // namespace MixerCodes

// Line component types and control types keep the classic numbers, so that records read the
// same on every backend.
namespace MixerTypes {
inline constexpr uint32_t DstUndefined = 0;
inline constexpr uint32_t DstSpeakers = 4;
inline constexpr uint32_t DstWaveIn = 7;
inline constexpr uint32_t SrcUndefined = 0x1000;
inline constexpr uint32_t SrcSynthesizer = 0x1004;
inline constexpr uint32_t SrcWaveOut = 0x1008;

inline constexpr uint32_t ControlVolume = 0x50030001;
inline constexpr uint32_t ControlBass = 0x50030002;
inline constexpr uint32_t ControlTreble = 0x50030003;
inline constexpr uint32_t ControlMute = 0x20010002;

inline constexpr uint32_t ControlFlagUniform = 1; // one value stands for every channel
} // namespace MixerTypes

// How Open reads its device identifier.
enum class MixerOpenBy {
    MixerId,   // the n-th mixer device
    MidiOutId, // the mixer serving the n-th MIDI output; 0xFFFFFFFF is the MIDI mapper
};

inline constexpr uint32_t MidiMapperId = 0xFFFFFFFF;

enum class MixerLineBy {
    Destination, // by the line's destination index
    Source,      // by destination index and source index under it
};

struct MixerCaps
{
    std::string ProductName; // at most 31 characters
    uint32_t Destinations = 0;
};

struct MixerLine
{
    uint32_t Destination = 0; // in: which line is wanted
    uint32_t Source = 0;      // in: used when asked by source
    uint32_t LineId = 0;
    uint32_t ComponentType = 0;
    uint32_t Channels = 0;
    uint32_t Connections = 0; // source lines under a destination
};

struct MixerControl
{
    uint32_t ControlId = 0;
    uint32_t ControlType = 0;
    uint32_t Flags = 0;
    uint32_t MultipleItems = 0;
    int32_t Minimum = 0;
    int32_t Maximum = 0;
};

// Asks for or carries the values of one control: `Channels` values (one per channel, or one for
// all when the control is uniform), each item of a multiple-item control in turn.
struct MixerDetails
{
    uint32_t ControlId = 0;
    uint32_t Channels = 0;
    uint32_t MultipleItems = 0;
};

class MixerApi
{
public:
    // Called on the UI thread from the event loop with the identifier of a changed control; never
    // from inside another mixer call. Must not throw.
    using ChangeNotice = std::function<void(uint32_t controlId)>;
    // Called on the UI thread from the event loop with whether the sound server behind the mixer
    // answers: once a connection to it was made or failed, then whenever that changes. Must not
    // throw.
    using ServerNotice = std::function<void(bool answers)>;

    virtual ~MixerApi() = default;

    virtual MixerResult Open(MixerHandle& handle, uint32_t deviceId, MixerOpenBy by, ChangeNotice notice) = 0;
    virtual MixerResult GetDevCaps(MixerHandle handle, MixerCaps& caps) = 0;
    // `line` carries the wanted Destination (and Source) in and the line's record out.
    virtual MixerResult GetLineInfo(MixerHandle handle, MixerLine& line, MixerLineBy by) = 0;
    // The first control of `controlType` on the line.
    virtual MixerResult GetLineControl(MixerHandle handle, uint32_t lineId, uint32_t controlType,
                                       MixerControl& control) = 0;
    virtual MixerResult GetControlDetails(MixerHandle handle, const MixerDetails& details,
                                          std::span<uint32_t> values) = 0;
    virtual MixerResult SetControlDetails(MixerHandle handle, const MixerDetails& details,
                                          std::span<const uint32_t> values) = 0;
    // After Close no notice for this handle arrives any more, not even one already on its way.
    virtual MixerResult Close(MixerHandle handle) = 0;
    // Who hears whether the sound server answers; one at a time. A mixer without a sound server
    // behind it never calls it. An answer known before the watcher came is told to it at once.
    virtual void WatchServer(ServerNotice notice) = 0;
};
