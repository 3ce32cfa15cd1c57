#include "playback/SoundReconnect.h"

#include "playback/EngineCore.h"
#include "playback/SoundServerProbe.h"

namespace {

constexpr int ReconnectMs = 250;
// How many of those ticks pass between tries at a sound server that cannot be probed: 5 s.
constexpr int BlindReconnectTicks = 20;

} // namespace

SoundReconnect::SoundReconnect(EngineCore& core, QObject* parent) : QObject(parent), core_(core)
{
    connect(&watch_, &QTimer::timeout, this, &SoundReconnect::Reconnect);
}

void SoundReconnect::Watch()
{
    core_.Observe("current-ao", EngineCore::Format::String, [this](const QVariant& value) {
        if (value.isValid())
            OutputIs(value.toString());
    });
}

void SoundReconnect::OutputIs(const QString& output)
{
    const bool changed = output != output_;
    output_ = output;
    Update();
    if (changed)
        emit OutputChanged(output);
}

void SoundReconnect::SetPlaying(bool playing)
{
    playing_ = playing;
    Update();
}

void SoundReconnect::Reset()
{
    output_.clear();
    watch_.stop();
}

void SoundReconnect::Update()
{
    const bool missing = core_.Exists() && playing_ && output_ == QLatin1String("null");
    if (missing && !watch_.isActive())
        watch_.start(ReconnectMs);
    else if (!missing)
        watch_.stop();
}

void SoundReconnect::Reconnect()
{
    if (!core_.Exists() || output_ != QLatin1String("null"))
        return;
    // Each try at the sound output holds the engine's clock for a moment: a server that cannot be
    // probed is tried now and then only, or the movie would never move on.
    const SoundServerState server = ProbeSoundServer();
    if (server == SoundServerState::Answers ||
        (server == SoundServerState::CannotTell && ++blindTicks_ % BlindReconnectTicks == 0))
        core_.Command({"ao-reload"});
}
