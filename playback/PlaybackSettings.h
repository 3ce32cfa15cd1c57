#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class SettingsStore;

// The one owner of the values the user changes while the program runs, whichever place changes
// them (keys, the options window, the fit, the volume knob) or shows them. Each value that lasts
// beyond the run is read from the store when the owner is made and written to it at each change;
// the speed and the delays hold for the run only. Each change is told once, by its own signal, and
// setting a value it already has tells nothing. Runs on the UI thread.
//
// The subtitle delay is two values, as the options window shows it: the delay set, in frames, and
// whether it is applied. The delay that applies (Delay) is the delay set while it is applied and 0
// otherwise; DelayChanged tells each change of that one, whichever of the two made it.
//
// The speed is a factor of the movie's own (1 plays it as made); the sound delay is in
// milliseconds, positive when the sound comes later than the picture.
//
// Values to come (the loop, the chapter) join as the ones here: a getter, a verb, a signal and a
// key of the store each.
class PlaybackSettings : public QObject
{
    Q_OBJECT
public:
    // The full volume of the mixer's output, the unit of Volume: the sound server's 100%.
    static constexpr uint32_t FullVolume = 65535;
    static constexpr double SlowestSpeed = 0.25;
    static constexpr double FastestSpeed = 4;
    // One step of the speed keys multiplies or divides the speed by this.
    static constexpr double SpeedStep = 1.1;
    // What a key or the menu moves the sound against the picture by.
    static constexpr int32_t SoundDelayStepMs = 100;

    explicit PlaybackSettings(SettingsStore& store, QObject* parent = nullptr);

    bool SubtitlesShown() const { return subtitlesShown_; }
    int32_t DelayFrames() const { return delayFrames_; }
    bool DelayApplied() const { return delayApplied_; }
    int32_t Delay() const { return delayApplied_ ? delayFrames_ : 0; }
    // An iconv name; empty for the guess of each file's encoding.
    const QString& Encoding() const { return encoding_; }
    // A language code subtitle files are chosen in; empty for the language of the user's locale.
    const QString& SubtitleLanguage() const { return subtitleLanguage_; }
    // The output volume in the mixer's units, 0 to FullVolume (of two channels, the louder).
    uint32_t Volume() const { return volume_; }
    bool Muted() const { return muted_; }
    double Speed() const { return speed_; }
    int32_t SoundDelayMs() const { return soundDelayMs_; }
    // Whether frames flagged interlaced are deinterlaced.
    bool Deinterlace() const { return deinterlace_; }
    // The layout the options window's Ok gives a fullscreen movie: "16:9" (the whole picture,
    // letterboxed), "4:3" (panned and scanned to fill the screen) or empty for neither.
    const QString& FullscreenLayout() const { return fullscreenLayout_; }
    // Whether each movie goes on where it was left and the recent files are kept.
    bool ContinueWhereLeft() const { return continueWhereLeft_; }

    void SetSubtitlesShown(bool shown);
    void SetDelayFrames(int32_t frames);
    void SetDelayApplied(bool applied);
    // Adds `frames` to the delay set, within the 32-bit range, and applies it.
    void ShiftDelay(int64_t frames);
    // The delay that applies becomes `frames`, switched on.
    void SetDelay(int32_t frames);
    void SetEncoding(const QString& name);
    void SetSubtitleLanguage(const QString& code);
    // Above FullVolume is full.
    void SetVolume(uint32_t volume);
    void SetMuted(bool muted);
    // Within SlowestSpeed..FastestSpeed; a speed a hair from 1 (steps up and down again) is 1.
    void SetSpeed(double speed);
    // `steps` steps faster (negative: slower) from the speed now.
    void StepSpeed(int steps);
    void SetSoundDelayMs(int32_t ms);
    // Adds `ms`, within the 32-bit range.
    void ShiftSoundDelay(int64_t ms);
    void SetDeinterlace(bool on);
    void SetContinueWhereLeft(bool on);
    // Another text than the two layouts' is neither.
    void SetFullscreenLayout(const QString& layout);

signals:
    void SubtitlesShownChanged(bool shown);
    void DelayFramesChanged(int32_t frames);
    void DelayAppliedChanged(bool applied);
    void DelayChanged(int32_t frames); // the delay that applies
    void EncodingChanged(const QString& name);
    void SubtitleLanguageChanged(const QString& code);
    void VolumeChanged(uint32_t volume);
    void MutedChanged(bool muted);
    void SpeedChanged(double speed);
    void SoundDelayChanged(int32_t ms);
    void DeinterlaceChanged(bool on);
    void ContinueWhereLeftChanged(bool on);
    void FullscreenLayoutChanged(const QString& layout);

private:
    // Every value is in place before any signal goes out, so a receiver that asks or sets again
    // sees the change whole.
    void ChangeDelay(int32_t frames, bool applied);
    // Sets one value, stores it under `key` (none: for the run only) and tells it, when it changes.
    template <typename Value>
    void Change(Value& value, const Value& to, const QString& key, void (PlaybackSettings::*changed)(Value));

    SettingsStore& store_;
    bool subtitlesShown_;
    int32_t delayFrames_;
    bool delayApplied_;
    QString encoding_;
    QString subtitleLanguage_;
    uint32_t volume_;
    bool muted_;
    double speed_;
    int32_t soundDelayMs_;
    bool deinterlace_;
    bool continueWhereLeft_;
    QString fullscreenLayout_;
};
