#include "playback/PlaybackSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/SettingsStore.h"

namespace {

const QString ShownKey = QStringLiteral("subtitles/shown");
const QString EncodingKey = QStringLiteral("subtitles/encoding");
const QString SubtitleLanguageKey = QStringLiteral("subtitles/language");
const QString VolumeKey = QStringLiteral("sound/volume");
const QString MutedKey = QStringLiteral("sound/muted");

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
const QString ContinueKey = QStringLiteral("places/continue");
const QString LayoutKey = QStringLiteral("picture/fullscreenLayout");

QString KnownLayout(const QString& layout)
{
    return layout == QLatin1String("16:9") || layout == QLatin1String("4:3") ? layout : QString();
}

// A stored value that is not of the kind asked for (a file edited by hand, or damaged) gives the
// default rather than whatever the conversion makes of it: "loud" is no volume of 0.
bool StoredBool(const SettingsStore& store, const QString& key, bool fallback)
{
    const QString text = store.Value(key, fallback).toString();
    if (text == QLatin1String("true"))
        return true;
    return text == QLatin1String("false") ? false : fallback;
}

uint32_t StoredVolume(const SettingsStore& store)
{
    bool ok = false;
    const uint32_t volume = store.Value(VolumeKey, PlaybackSettings::FullVolume).toUInt(&ok);
    return ok ? std::min(volume, PlaybackSettings::FullVolume) : PlaybackSettings::FullVolume;
}

} // namespace

// The defaults are the options window's first looks: subtitles shown, a delay of 0 not applied, the
// encoding guessed; the full volume, where the knob starts; interlaced frames deinterlaced; the 16:9
// layout for a fullscreen movie; and each movie going on where it was left.
// The speed and the two delays start anew with each run: the delays belong to a movie, and are
// kept with the place it was left at.
PlaybackSettings::PlaybackSettings(SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store), subtitlesShown_(StoredBool(store, ShownKey, true)), delayFrames_(0),
      delayApplied_(false), encoding_(store.Value(EncodingKey, QString()).toString()),
      subtitleLanguage_(store.Value(SubtitleLanguageKey, QString()).toString()), volume_(StoredVolume(store)),
      muted_(StoredBool(store, MutedKey, false)), speed_(1), soundDelayMs_(0),
      deinterlace_(StoredBool(store, DeinterlaceKey, true)),
      continueWhereLeft_(StoredBool(store, ContinueKey, true)),
      fullscreenLayout_(KnownLayout(store.Value(LayoutKey, QStringLiteral("16:9")).toString()))
{}

template <typename Value>
void PlaybackSettings::Change(Value& value, const Value& to, const QString& key,
                              void (PlaybackSettings::*changed)(Value))
{
    if (to == value)
        return;
    value = to;
    if (!key.isEmpty())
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
    Change(speed_, ClampedSpeed(speed), QString(), &PlaybackSettings::SpeedChanged);
}

void PlaybackSettings::StepSpeed(int steps)
{
    SetSpeed(speed_ * std::pow(SpeedStep, steps));
}

void PlaybackSettings::SetSoundDelayMs(int32_t ms)
{
    Change(soundDelayMs_, ms, QString(), &PlaybackSettings::SoundDelayChanged);
}

void PlaybackSettings::ShiftSoundDelay(int64_t ms)
{
    SetSoundDelayMs(Shifted32(soundDelayMs_, ms));
}

void PlaybackSettings::SetDeinterlace(bool on)
{
    Change(deinterlace_, on, DeinterlaceKey, &PlaybackSettings::DeinterlaceChanged);
}

void PlaybackSettings::SetContinueWhereLeft(bool on)
{
    Change(continueWhereLeft_, on, ContinueKey, &PlaybackSettings::ContinueWhereLeftChanged);
}

void PlaybackSettings::SetFullscreenLayout(const QString& layout)
{
    const QString known = KnownLayout(layout);
    if (known == fullscreenLayout_)
        return;
    fullscreenLayout_ = known;
    store_.SetValue(LayoutKey, known);
    emit FullscreenLayoutChanged(known);
}
