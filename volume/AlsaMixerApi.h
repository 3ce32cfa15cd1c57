#pragma once

#include <map>
#include <memory>

#include <QObject>

#include "volume/MixerApi.h"

// The system mixer through ALSA's simple-mixer interface.
//
// Mixer 0 and the MIDI mapper are ALSA's "default" control device (a sound server's mixer on a
// desktop); mixer n >= 1 is the n-th sound card, MIDI output n the card of the n-th MIDI output
// port. The speakers line is the first of "Master", "Speaker", "PCM", "Front", "Headphone" with a
// playback control; the other playback elements are its sources, "Synth", "MIDI", "Wavetable",
// "FM" or "Music" counting as the synthesizer. Values 0..65535 map linearly onto each element's
// own range. Change notices come from the mixer's poll descriptors on the UI thread's event loop,
// so the object must live on the UI thread.
class AlsaMixerApi : public MixerApi
{
public:
    AlsaMixerApi();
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

    struct OpenMixer;

private:
    OpenMixer* Find(MixerHandle handle);
    void HandleEvents(MixerHandle handle);
    void Deliver(MixerHandle handle, uint32_t controlId);

    // Parent of the socket notifiers and context of queued notices: whatever is still pending
    // when the object goes is dropped with it.
    std::unique_ptr<QObject> context_;
    std::map<MixerHandle, std::unique_ptr<OpenMixer>> mixers_;
    MixerHandle nextHandle_ = 1;
};
