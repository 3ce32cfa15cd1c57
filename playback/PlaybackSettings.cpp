#include "playback/PlaybackSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/SettingsStore.h"

namespace {

const QString ShownKey = QStringLiteral("subtitles/shown");
const QString DelayFramesKey = QStringLiteral("subtitles/delay");
const QString DelayAppliedKey = QStringLiteral("subtitles/delayApplied");
const QString EncodingKey = QStringLiteral("subtitles/encoding");
const QString SubtitleLanguageKey = QStringLiteral("subtitles/language");
const QString VolumeKey = QStringLiteral("sound/volume");
const QString MutedKey = QStringLiteral("sound/muted");
const QString SpeedKey = QStringLiteral("playback/speed");
const QString SoundDelayKey = QStringLiteral("sound/delay");

double ClampedSpeed(double speed)
{
    // Not a number is no speed a user asked for: the movie's own.
    if (std::isnan(speed))
        return 1;
    speed = std::clamp(speed, PlaybackSettings::SlowestSpeed, PlaybackSettings::FastestSpeed);
    // Ten steps up and ten down multiply to 1 only within rounding.
    return std::abs(speed - 1) < 1e-9 ? 1 : speed;
}

int32_t Clamped32(int64_t value)
{
    using Limits = std::numeric_limits<int32_t>;
    return static_cast<int32_t>(std::clamp<int64_t>(value, Limits::min(), Limits::max()));
}

// `from` + `by` within the 32-bit range; no shift goes further than from one end of the range to
// the other, and clamped to that first, the sum cannot leave 64 bits.
int32_t Shifted32(int32_t from, int64_t by)
{
    using Limits = std::numeric_limits<int32_t>;
    constexpr int64_t Span = int64_t{Limits::max()} - Limits::min();
    return Clamped32(from + std::clamp<int64_t>(by, -Span, Span));
}
const QString DeinterlaceKey = QStringLiteral("picture/deinterlace");

} // namespace

// The defaults are the options window's first looks: subtitles shown, a delay of 0 not applied, the
// encoding guessed; the full volume, where the knob starts; and interlaced frames deinterlaced.
PlaybackSettings::PlaybackSettings(SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store), subtitlesShown_(store.Value(ShownKey, true).toBool()),
      delayFrames_(store.Value(DelayFramesKey, 0).toInt()),
      delayApplied_(store.Value(DelayAppliedKey, false).toBool()),
      encoding_(store.Value(EncodingKey, QString()).toString()),
      subtitleLanguage_(store.Value(SubtitleLanguageKey, QString()).toString()),
      volume_(std::min(store.Value(VolumeKey, FullVolume).toUInt(), FullVolume)),
      muted_(store.Value(MutedKey, false).toBool()),
      speed_(ClampedSpeed(store.Value(SpeedKey, 1.0).toDouble())),
      soundDelayMs_(store.Value(SoundDelayKey, 0).toInt()),
      deinterlace_(store.Value(DeinterlaceKey, true).toBool())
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
    ChangeDelay(Shifted32(delayFrames_, frames), true);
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

void PlaybackSettings::SetSubtitleLanguage(const QString& code)
{
    if (code == subtitleLanguage_)
        return;
    subtitleLanguage_ = code;
    store_.SetValue(SubtitleLanguageKey, code);
    emit SubtitleLanguageChanged(code);
}

void PlaybackSettings::SetVolume(uint32_t volume)
{
    Change(volume_, std::min(volume, FullVolume), VolumeKey, &PlaybackSettings::VolumeChanged);
}

void PlaybackSettings::SetMuted(bool muted)
{
    Change(muted_, muted, MutedKey, &PlaybackSettings::MutedChanged);
}

void PlaybackSettings::SetSpeed(double speed)
{
    Change(speed_, ClampedSpeed(speed), SpeedKey, &PlaybackSettings::SpeedChanged);
}

void PlaybackSettings::StepSpeed(int steps)
{
    SetSpeed(speed_ * std::pow(SpeedStep, steps));
}

void PlaybackSettings::SetSoundDelayMs(int32_t ms)
{
    Change(soundDelayMs_, ms, SoundDelayKey, &PlaybackSettings::SoundDelayChanged);
}

void PlaybackSettings::ShiftSoundDelay(int64_t ms)
{
    SetSoundDelayMs(Shifted32(soundDelayMs_, ms));
}

void PlaybackSettings::SetDeinterlace(bool on)
{
    Change(deinterlace_, on, DeinterlaceKey, &PlaybackSettings::DeinterlaceChanged);
}
