#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include <QObject>

#include "volume/MixerApi.h"

// The system mixer through ALSA's simple-mixer interface.
//
// Mixer 0 and the MIDI mapper are ALSA's "default" control device (a sound server's mixer on a
// desktop); mixer n >= 1 is the n-th sound card, MIDI output n the card of the n-th MIDI output
// port. The speakers line is the first of "Master", "Speaker", "PCM", "Front", "Headphone" with a
// playback control; the other playback elements are its sources, "Synth", "MIDI", "Wavetable",
// "FM" or "Music" counting as the synthesizer. Values 0..65535 map linearly onto each element's
// own range.
//
// Every ALSA call runs on a thread of the object's own, because through a sound server any of
// them can wait for as long as the server does not answer (a stopped server: for good). The
// caller waits for an answer at most `patience`, and not at all while the thread is still stuck
// on an earlier call:
// - an open that gets no answer in time reports `NoDriver`; if the mixer opens later after all,
//   the next open of the same device takes it at once;
// - a write that gets no answer in time reports success: it stays queued, later writes of the
//   same control replace its values, and the newest values reach the mixer when it answers again;
// - line records, controls and values are answered at once from what the thread last saw.
// Change notices come from the mixer's poll descriptors, watched by that thread, and are delivered
// on the thread that created the object (the UI thread), which must run an event loop. When the
// sound server goes away, the open mixer stays gone: writes report `NoDriver` and the caller may
// open the mixer again.
class AlsaMixerApi : public MixerApi
{
public:
    explicit AlsaMixerApi(std::chrono::milliseconds patience = std::chrono::milliseconds(100));
    ~AlsaMixerApi() override;
    AlsaMixerApi(const AlsaMixerApi&) = delete;
    AlsaMixerApi& operator=(const AlsaMixerApi&) = delete;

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

    struct Model;
    struct OpenMixer;
    struct Worker;

private:
    struct Opened
    {
        std::shared_ptr<Model> Lines;
        ChangeNotice Notice;
    };

    Opened* Find(MixerHandle handle);
    // The checks a details request gets before it is served, as the mixer makes them; `opened`
    // receives the open mixer.
    MixerResult CheckDetails(MixerHandle handle, const MixerDetails& details, size_t values, Opened*& opened);
    void Deliver(MixerHandle handle, uint32_t controlId);

    std::chrono::milliseconds patience_;
    // Context of the notices queued by the worker: whatever is still pending when the object goes
    // is dropped with it.
    std::unique_ptr<QObject> context_;
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
    std::map<MixerHandle, Opened> mixers_;
    MixerHandle nextHandle_ = 1;
};
