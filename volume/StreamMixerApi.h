#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "volume/MixerApi.h"

// The player's own sound as a mixer: one speakers line whose volume and mute are the volume and
// mute of the movie engine's stream on the sound server (PulseAudio, or PipeWire's server for it),
// never those of an output device, so no other program gets louder, quieter or silent with ours.
//
// The mute goes every way the volume goes, as a control of its own. The player's volume is held here whether
// or not a stream plays: the control reads it at once, and a write sets it and reaches every stream of the
// player that plays. A stream is the player's when it comes from this process under `clientName`, the name
// the engine gives the sound server. The first stream found on a sound server (at start, or after the server
// came back) brings its own volume, which the server may have restored from an earlier run; later ones get
// the player's volume. A write made meanwhile is the user's choice and wins. Changes made elsewhere (the
// desktop's sound settings, pactl) come back as change notices, and so does each write of ours.
//
// Mixer 0 and the MIDI mapper are the player's stream; there are no other mixers. Every call to the
// sound server runs on a thread of the object's own and is answered later, so a sound server that
// is stopped or gone never holds the caller. Nothing polls: the server is looked for at start, on
// a write, and when the engine says it has a sound output again (FindStreams). Whether the server
// answers is told to the watcher (WatchServer) when a connection is made or fails and that differs
// from what it was told last.
class StreamMixerApi : public MixerApi
{
public:
    explicit StreamMixerApi(std::string clientName);
    ~StreamMixerApi() override;
    StreamMixerApi(const StreamMixerApi&) = delete;
    StreamMixerApi& operator=(const StreamMixerApi&) = delete;

    // The engine plays into a sound server again: connects to it if the old connection was lost,
    // so that the volume controls reach the new stream and show its volume.
    void FindStreams();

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
    void WatchServer(ServerNotice notice) override;

    struct Server;

private:
    MixerResult Check(MixerHandle handle, const MixerDetails& details, size_t values) const;
    void VolumeChanged(uint32_t volume);
    void MutedChanged(bool muted);
    MixerResult SetMute(bool muted);
    void ServerAnswered(bool answers);
    void Announce(uint32_t controlId);

    std::string clientName_;
    uint32_t volume_ = 65535; // a new stream's volume on a server that restores none
    bool muted_ = false;
    std::map<MixerHandle, ChangeNotice> mixers_;
    ServerNotice serverNotice_;
    std::optional<bool> serverAnswers_; // the last connection's outcome, once there was one
    MixerHandle nextHandle_ = 1;
    // Context of the answers queued by the sound server's thread: whatever is still pending when the
    // object goes is dropped with it.
    std::unique_ptr<QObject> context_;
    std::unique_ptr<Server> server_;
};
