#include "playback/PlaybackSettings.h"

#include <algorithm>
#include <limits>

#include "core/SettingsStore.h"

namespace {

const QString ShownKey = QStringLiteral("subtitles/shown");
const QString DelayFramesKey = QStringLiteral("subtitles/delay");
const QString DelayAppliedKey = QStringLiteral("subtitles/delayApplied");
const QString EncodingKey = QStringLiteral("subtitles/encoding");
const QString VolumeKey = QStringLiteral("sound/volume");
const QString MutedKey = QStringLiteral("sound/muted");
const QString DeinterlaceKey = QStringLiteral("picture/deinterlace");

} // namespace

// The defaults are the options window's first looks: subtitles shown, a delay of 0 not applied, the
// encoding guessed; the full volume, where the knob starts; and interlaced frames deinterlaced.
PlaybackSettings::PlaybackSettings(SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store), subtitlesShown_(store.Value(ShownKey, true).toBool()),
      delayFrames_(store.Value(DelayFramesKey, 0).toInt()),
      delayApplied_(store.Value(DelayAppliedKey, false).toBool()),
      encoding_(store.Value(EncodingKey, QString()).toString()),
      volume_(std::min(store.Value(VolumeKey, FullVolume).toUInt(), FullVolume)),
      muted_(store.Value(MutedKey, false).toBool()), deinterlace_(store.Value(DeinterlaceKey, true).toBool())
{}

template <typename Value>
void PlaybackSettings::Change(Value& value, const Value& to, const QString& key,
                              void (PlaybackSettings::*changed)(Value))
{
    if (to == value)
        return;
    value = to;
    store_.SetValue(key, QVariant::fromValue(to));
    emit(this->*changed)(to);
}

void PlaybackSettings::SetSubtitlesShown(bool shown)
{
    Change(subtitlesShown_, shown, ShownKey, &PlaybackSettings::SubtitlesShownChanged);
}

void PlaybackSettings::SetDelayFrames(int32_t frames)
{
    ChangeDelay(frames, delayApplied_);
}

void PlaybackSettings::SetDelayApplied(bool applied)
{
    ChangeDelay(delayFrames_, applied);
}

void PlaybackSettings::ShiftDelay(int64_t frames)
{
    using Limits = std::numeric_limits<int32_t>;
    // No shift goes further than from one end of the range to the other; clamped to that first,
    // the sum cannot leave 64 bits.
    constexpr int64_t Span = int64_t{Limits::max()} - Limits::min();
    const int64_t shifted = delayFrames_ + std::clamp<int64_t>(frames, -Span, Span);
    ChangeDelay(static_cast<int32_t>(std::clamp<int64_t>(shifted, Limits::min(), Limits::max())), true);
}

void PlaybackSettings::SetDelay(int32_t frames)
{
    ChangeDelay(frames, true);
}

void PlaybackSettings::ChangeDelay(int32_t frames, bool applied)
{
    const int32_t applying = Delay();
    const bool framesChange = frames != delayFrames_;
    const bool appliedChanges = applied != delayApplied_;
    delayFrames_ = frames;
    delayApplied_ = applied;
    if (framesChange)
        store_.SetValue(DelayFramesKey, frames);
    if (appliedChanges)
        store_.SetValue(DelayAppliedKey, applied);
    if (framesChange)
        emit DelayFramesChanged(frames);
    if (appliedChanges)
        emit DelayAppliedChanged(applied);
    if (Delay() != applying)
        emit DelayChanged(Delay());
}

void PlaybackSettings::SetEncoding(const QString& name)
{
    if (name == encoding_)
        return;
    encoding_ = name;
    store_.SetValue(EncodingKey, name);
    emit EncodingChanged(name);
}

void PlaybackSettings::SetVolume(uint32_t volume)
{
    Change(volume_, std::min(volume, FullVolume), VolumeKey, &PlaybackSettings::VolumeChanged);
}

void PlaybackSettings::SetMuted(bool muted)
{
    Change(muted_, muted, MutedKey, &PlaybackSettings::MutedChanged);
}

void PlaybackSettings::SetDeinterlace(bool on)
{
    Change(deinterlace_, on, DeinterlaceKey, &PlaybackSettings::DeinterlaceChanged);
}
