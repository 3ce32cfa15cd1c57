#include "volume/StreamMixerApi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <pulse/pulseaudio.h>
#include <unistd.h>

namespace {

constexpr uint32_t SpeakersLineId = 1;
constexpr uint32_t VolumeControlId = 1;
constexpr uint32_t MuteControlId = 2;
constexpr uint32_t Full = 65535; // the mixer's full volume; the server's is PA_VOLUME_NORM

pa_volume_t ToServer(uint32_t volume)
{
    return static_cast<pa_volume_t>(std::lround(std::min(volume, Full) * double(PA_VOLUME_NORM) / Full));
}

// A stream may be set louder than the server's 100%; the knob ends at full.
uint32_t FromServer(pa_volume_t volume)
{
    return static_cast<uint32_t>(
        std::lround(std::min<pa_volume_t>(volume, PA_VOLUME_NORM) * double(Full) / PA_VOLUME_NORM));
}

// Holds the sound server's lock for the scope: the server's thread runs callbacks only without it.
class Locked
{
public:
    explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~Locked() { pa_threaded_mainloop_unlock(loop_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

} // namespace

// Everything below runs on the sound server's thread, or under its lock.
struct StreamMixerApi::Server
{
    Server(std::string name, std::function<void(uint32_t)> changed, std::function<void(bool)> muteChanged,
           std::function<void(bool)> answered)
        : clientName(std::move(name)), pid(std::to_string(::getpid())), volumeChanged(std::move(changed)),
          mutedChanged(std::move(muteChanged)), serverAnswered(std::move(answered))
    {
        loop = pa_threaded_mainloop_new();
        if (loop && pa_threaded_mainloop_start(loop) < 0) {
            pa_threaded_mainloop_free(loop);
            loop = nullptr;
        }
    }

    ~Server()
    {
        if (!loop)
            return;
        pa_threaded_mainloop_stop(loop);
        DropContext();
        pa_threaded_mainloop_free(loop);
    }

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // A connection that is there or on its way is kept; a lost one is replaced.
    void Connect()
    {
        if (context) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state != PA_CONTEXT_FAILED && state != PA_CONTEXT_TERMINATED)
                return;
            DropContext();
        }
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), (clientName + " volume").c_str());
        if (!context) {
            Answered(false);
            return;
        }
        pa_context_set_state_callback(context, &Server::StateChanged, this);
        pa_context_set_subscribe_callback(context, &Server::Event, this);
        // Never start a server of our own: the desktop runs it, or there is none.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            Lost();
            Answered(false);
        }
    }

    void DropContext()
    {
        if (!context)
            return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    bool Ready() const { return context && pa_context_get_state(context) == PA_CONTEXT_READY; }

    // Told when it differs from the last answer: a connection that fails again and again, as a key
    // press without a server tries one, is one answer.
    void Answered(bool answers)
    {
        if (std::exchange(told, answers) != answers)
            serverAnswered(answers);
    }

    // The next server's first stream shows that server's volume and mute.
    void Lost()
    {
        streams.clear();
        adoptNext = true;
        adoptMuteNext = true;
    }

    void SetMute(bool mute)
    {
        wantedMute = mute;
        adoptMuteNext = false;
        ++writes;
        if (!Ready()) {
            Connect();
            return;
        }
        for (const auto& [index, channels] : streams)
            ApplyMute(index);
    }

    void ApplyMute(uint32_t index)
    {
        if (pa_operation* op =
                pa_context_set_sink_input_mute(context, index, wantedMute ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(op);
    }

    void SetVolume(uint32_t volume)
    {
        wanted = ToServer(volume);
        adoptNext = false;
        ++writes;
        if (!Ready()) {
            Connect();
            return;
        }
        for (auto& [index, channels] : streams)
            Apply(index, channels);
    }

    // Scaled, not flattened: a balance set in the desktop's settings stays.
    void Apply(uint32_t index, pa_cvolume& channels)
    {
        if (pa_cvolume_max(&channels) == PA_VOLUME_MUTED || !pa_cvolume_scale(&channels, wanted))
            pa_cvolume_set(&channels, std::max<uint8_t>(channels.channels, 1), wanted);
        if (pa_operation* op = pa_context_set_sink_input_volume(context, index, &channels, nullptr, nullptr))
            pa_operation_unref(op);
    }

    // Asks for a stream's record, or for every stream's with PA_INVALID_INDEX; the answer knows
    // which write it was asked after.
    void Ask(uint32_t index)
    {
        auto* asked = new Asked{this, writes};
        pa_operation* op = index == PA_INVALID_INDEX
                               ? pa_context_get_sink_input_info_list(context, &Server::Info, asked)
                               : pa_context_get_sink_input_info(context, index, &Server::Info, asked);
        if (op)
            pa_operation_unref(op);
        else
            delete asked;
    }

    bool Ours(const pa_sink_input_info& info) const
    {
        const char* process = pa_proplist_gets(info.proplist, PA_PROP_APPLICATION_PROCESS_ID);
        const char* name = pa_proplist_gets(info.proplist, PA_PROP_APPLICATION_NAME);
        return process && name && pid == process && clientName == name;
    }

    void Found(const pa_sink_input_info& info, uint64_t askedAfter)
    {
        if (!Ours(info))
            return;
        const bool isNew = !streams.contains(info.index);
        pa_cvolume& channels = streams[info.index];
        channels = info.volume;
        FoundMute(info.index, info.mute != 0, isNew, askedAfter);
        const pa_volume_t volume = pa_cvolume_max(&info.volume);
        if (isNew && adoptNext) {
            adoptNext = false;
            wanted = volume;
            volumeChanged(FromServer(volume));
        } else if (isNew) {
            if (volume != wanted)
                Apply(info.index, channels);
        } else if (askedAfter == writes && volume != wanted) {
            // Set elsewhere; an answer asked for before our last write may still show the old value.
            wanted = volume;
            volumeChanged(FromServer(volume));
        }
    }

    // As the volume: the first stream of a server brings its mute unless the user chose one, later
    // ones get the player's, and a change made elsewhere is followed.
    void FoundMute(uint32_t index, bool mute, bool isNew, uint64_t askedAfter)
    {
        if (isNew && adoptMuteNext) {
            adoptMuteNext = false;
            wantedMute = mute;
            mutedChanged(mute);
        } else if (isNew) {
            if (mute != wantedMute)
                ApplyMute(index);
        } else if (askedAfter == writes && mute != wantedMute) {
            wantedMute = mute;
            mutedChanged(mute);
        }
    }

    struct Asked
    {
        Server* server;
        uint64_t writes;
    };

    static void StateChanged(pa_context* context, void* self)
    {
        auto* server = static_cast<Server*>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            if (pa_operation* op =
                    pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
                pa_operation_unref(op);
            server->Ask(PA_INVALID_INDEX);
            server->Answered(true);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            server->Lost();
            server->Answered(false);
            break;
        default:
            break;
        }
    }

    static void Event(pa_context*, pa_subscription_event_type_t type, uint32_t index, void* self)
    {
        auto* server = static_cast<Server*>(self);
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK_INPUT)
            return;
        if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE)
            server->streams.erase(index);
        else
            server->Ask(index);
    }

    static void Info(pa_context*, const pa_sink_input_info* info, int last, void* asked)
    {
        auto* request = static_cast<Asked*>(asked);
        if (last != 0) {
            delete request;
            return;
        }
        if (info)
            request->server->Found(*info, request->writes);
    }

    const std::string clientName;
    const std::string pid;
    const std::function<void(uint32_t)> volumeChanged;
    const std::function<void(bool)> mutedChanged;
    const std::function<void(bool)> serverAnswered;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::map<uint32_t, pa_cvolume> streams; // the player's streams on the server, by index
    pa_volume_t wanted = PA_VOLUME_NORM;
    bool adoptNext = true;
    bool wantedMute = false;
    bool adoptMuteNext = true;
    std::optional<bool> told; // the last answer told
    uint64_t writes = 0;      // counts our writes, to tell a stale answer from a change made elsewhere
};

StreamMixerApi::StreamMixerApi(std::string clientName)
    : clientName_(std::move(clientName)), context_(std::make_unique<QObject>())
{
    server_ = std::make_unique<Server>(
        clientName_,
        [context = context_.get(), this](uint32_t volume) {
            QMetaObject::invokeMethod(
                context, [this, volume] { VolumeChanged(volume); }, Qt::QueuedConnection);
        },
        [context = context_.get(), this](bool muted) {
            QMetaObject::invokeMethod(
                context, [this, muted] { MutedChanged(muted); }, Qt::QueuedConnection);
        },
        [context = context_.get(), this](bool answers) {
            QMetaObject::invokeMethod(
                context, [this, answers] { ServerAnswered(answers); }, Qt::QueuedConnection);
        });
    if (!server_->loop) {
        ServerAnswered(false); // no thread to reach a server from: there is none for this player
        return;
    }
    Locked locked(server_->loop);
    server_->Connect();
}

StreamMixerApi::~StreamMixerApi()
{
    // The thread stops before the context goes, so no answer is queued after it.
    server_.reset();
    context_.reset();
}

void StreamMixerApi::FindStreams()
{
    if (!server_->loop)
        return;
    Locked locked(server_->loop);
    server_->Connect();
}

void StreamMixerApi::VolumeChanged(uint32_t volume)
{
    if (volume == volume_)
        return;
    volume_ = volume;
    Announce(VolumeControlId);
}

void StreamMixerApi::MutedChanged(bool muted)
{
    if (muted == muted_)
        return;
    muted_ = muted;
    Announce(MuteControlId);
}

void StreamMixerApi::ServerAnswered(bool answers)
{
    serverAnswers_ = answers;
    if (serverNotice_)
        serverNotice_(answers);
}

void StreamMixerApi::WatchServer(ServerNotice notice)
{
    serverNotice_ = std::move(notice);
    if (serverNotice_ && serverAnswers_)
        serverNotice_(*serverAnswers_);
}

void StreamMixerApi::Announce(uint32_t controlId)
{
    std::vector<ChangeNotice> notices;
    for (const auto& [handle, notice] : mixers_)
        notices.push_back(notice);
    for (const ChangeNotice& notice : notices)
        if (notice)
            notice(controlId);
}

MixerResult StreamMixerApi::Open(MixerHandle& handle, uint32_t deviceId, MixerOpenBy by, ChangeNotice notice)
{
    const bool stream = by == MixerOpenBy::MixerId ? deviceId == 0 : deviceId == MidiMapperId;
    if (!stream)
        return MixerCodes::BadDeviceId;
    handle = nextHandle_++;
    mixers_[handle] = std::move(notice);
    return MixerCodes::NoError;
}

MixerResult StreamMixerApi::GetDevCaps(MixerHandle handle, MixerCaps& caps)
{
    if (!mixers_.contains(handle))
        return MixerCodes::InvalidHandle;
    caps = {clientName_.substr(0, 31), 1};
    return MixerCodes::NoError;
}

MixerResult StreamMixerApi::GetLineInfo(MixerHandle handle, MixerLine& line, MixerLineBy by)
{
    if (!mixers_.contains(handle))
        return MixerCodes::InvalidHandle;
    if (by != MixerLineBy::Destination || line.Destination != 0)
        return MixerCodes::InvalidLine;
    line.LineId = SpeakersLineId;
    line.ComponentType = MixerTypes::DstSpeakers;
    line.Channels = 1;
    line.Connections = 0;
    return MixerCodes::NoError;
}

MixerResult StreamMixerApi::GetLineControl(MixerHandle handle, uint32_t lineId, uint32_t controlType,
                                           MixerControl& control)
{
    if (!mixers_.contains(handle))
        return MixerCodes::InvalidHandle;
    if (lineId != SpeakersLineId)
        return MixerCodes::InvalidLine;
    if (controlType == MixerTypes::ControlMute) {
        control = {MuteControlId, MixerTypes::ControlMute, MixerTypes::ControlFlagUniform, 0, 0, 1};
        return MixerCodes::NoError;
    }
    if (controlType != MixerTypes::ControlVolume)
        return MixerCodes::InvalidControl;
    // One value for the stream: its loudest channel, which a write scales the others with.
    control = {VolumeControlId,           MixerTypes::ControlVolume, MixerTypes::ControlFlagUniform, 0, 0,
               static_cast<int32_t>(Full)};
    return MixerCodes::NoError;
}

MixerResult StreamMixerApi::Check(MixerHandle handle, const MixerDetails& details, size_t values) const
{
    if (!mixers_.contains(handle))
        return MixerCodes::InvalidHandle;
    if (details.ControlId != VolumeControlId && details.ControlId != MuteControlId)
        return MixerCodes::InvalidControl;
    if (details.Channels != 1 || details.MultipleItems > 1 || values < 1)
        return MixerCodes::InvalidParam;
    return MixerCodes::NoError;
}

MixerResult StreamMixerApi::GetControlDetails(MixerHandle handle, const MixerDetails& details,
                                              std::span<uint32_t> values)
{
    if (const MixerResult result = Check(handle, details, values.size()))
        return result;
    values[0] = details.ControlId == MuteControlId ? uint32_t{muted_} : volume_;
    return MixerCodes::NoError;
}

MixerResult StreamMixerApi::SetControlDetails(MixerHandle handle, const MixerDetails& details,
                                              std::span<const uint32_t> values)
{
    if (const MixerResult result = Check(handle, details, values.size()))
        return result;
    if (details.ControlId == MuteControlId)
        return SetMute(values[0] != 0);
    const uint32_t volume = std::min(values[0], Full);
    // Writing the volume it has is no choice of the user's: a new stream keeps what it brings.
    if (volume == volume_)
        return MixerCodes::NoError;
    if (server_->loop) {
        Locked locked(server_->loop);
        server_->SetVolume(volume);
    }
    volume_ = volume;
    // Announced like a change made elsewhere, from the event loop, not from inside this call.
    QMetaObject::invokeMethod(
        context_.get(), [this] { Announce(VolumeControlId); }, Qt::QueuedConnection);
    return MixerCodes::NoError;
}

MixerResult StreamMixerApi::SetMute(bool muted)
{
    if (muted == muted_)
        return MixerCodes::NoError;
    if (server_->loop) {
        Locked locked(server_->loop);
        server_->SetMute(muted);
    }
    muted_ = muted;
    QMetaObject::invokeMethod(
        context_.get(), [this] { Announce(MuteControlId); }, Qt::QueuedConnection);
    return MixerCodes::NoError;
}

MixerResult StreamMixerApi::Close(MixerHandle handle)
{
    return mixers_.erase(handle) == 1 ? MixerCodes::NoError : MixerCodes::InvalidHandle;
}
