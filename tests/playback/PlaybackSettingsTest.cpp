// The playback owner over an in-memory store: what each verb tells, and what goes to the store.
#include <QStringList>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

#include "core/MemorySettingsStore.h"
#include "playback/PlaybackSettings.h"

namespace {

constexpr int32_t Most = std::numeric_limits<int32_t>::max();
constexpr int32_t Least = std::numeric_limits<int32_t>::min();

// Every signal of the owner, in the order told, as "Name value".
class Told
{
public:
    // The connections hold a plain pointer to this object and have no receiver that would end
    // them, so the settings must not change after it is gone.
    explicit Told(PlaybackSettings& settings)
    {
        // Generic, because it serves both signed frame counts and the unsigned volume.
        const auto number = [](auto value) { return QString::number(value); };
        const auto flag = [](bool value) { return QString::fromLatin1(value ? "on" : "off"); };
        QObject::connect(&settings, &PlaybackSettings::SubtitlesShownChanged,
                         [this, flag](bool shown) { log_ << "Shown " + flag(shown); });
        QObject::connect(&settings, &PlaybackSettings::DelayFramesChanged,
                         [this, number](int32_t frames) { log_ << "Frames " + number(frames); });
        QObject::connect(&settings, &PlaybackSettings::DelayAppliedChanged,
                         [this, flag](bool applied) { log_ << "Applied " + flag(applied); });
        QObject::connect(&settings, &PlaybackSettings::DelayChanged,
                         [this, number](int32_t frames) { log_ << "Delay " + number(frames); });
        QObject::connect(&settings, &PlaybackSettings::EncodingChanged,
                         [this](const QString& name) { log_ << "Encoding " + name; });
        QObject::connect(&settings, &PlaybackSettings::VolumeChanged,
                         [this, number](uint32_t volume) { log_ << "Volume " + number(volume); });
        QObject::connect(&settings, &PlaybackSettings::MutedChanged,
                         [this, flag](bool muted) { log_ << "Muted " + flag(muted); });
        // Twelve digits hide the rounding left by repeated factors of 1.1, so a speed stepped away
        // and back reads as 1.
        QObject::connect(&settings, &PlaybackSettings::SpeedChanged,
                         [this](double speed) { log_ << "Speed " + QString::number(speed, 'g', 12); });
        QObject::connect(&settings, &PlaybackSettings::SoundDelayChanged,
                         [this, number](int32_t ms) { log_ << "Sound delay " + number(ms); });
    }
    // Hands over the log and leaves it empty, so each call returns only what was told since the
    // last one.
    QStringList Take() { return std::exchange(log_, {}); }

private:
    QStringList log_;
};

struct Step
{
    const char* name;
    std::function<void(PlaybackSettings&)> change;
    // In the order told; empty where the step must change nothing.
    QStringList told;
    int32_t delay; // the delay that applies afterwards
};

// One owner from the defaults, changed step by step: each step tells each value that changed once,
// and the delay that applies only when it changed.
TEST(PlaybackSettings, TellsEachRealChangeOnce)
{
    MemorySettingsStore store;
    PlaybackSettings settings(store);
    EXPECT_TRUE(settings.SubtitlesShown());
    EXPECT_EQ(settings.DelayFrames(), 0);
    EXPECT_FALSE(settings.DelayApplied());
    EXPECT_EQ(settings.Encoding(), QString());
    EXPECT_EQ(settings.Volume(), PlaybackSettings::FullVolume);
    EXPECT_FALSE(settings.Muted());
    EXPECT_EQ(settings.Speed(), 1.0);
    EXPECT_EQ(settings.SoundDelayMs(), 0);

    using S = PlaybackSettings;
    // The steps build on one another, so their order matters. The delay that applies is the set
    // one while applied, otherwise 0. A shift adds to the set delay even while it is not applied,
    // so -4 shifted by 1 becomes -3, and it switches the delay on. Speed goes by factors of 1.1:
    // two steps down from 1.1 give 0.909, and twenty up would pass 4, where it stops. The last
    // shift, three times the 32-bit maximum, stops at that maximum.
    const Step steps[] = {
        {"subtitles hidden", [](S& s) { s.SetSubtitlesShown(false); }, {"Shown off"}, 0},
        {"hidden again", [](S& s) { s.SetSubtitlesShown(false); }, {}, 0},
        {"delay set, not applied", [](S& s) { s.SetDelayFrames(25); }, {"Frames 25"}, 0},
        {"the same delay", [](S& s) { s.SetDelayFrames(25); }, {}, 0},
        {"applied", [](S& s) { s.SetDelayApplied(true); }, {"Applied on", "Delay 25"}, 25},
        {"applied again", [](S& s) { s.SetDelayApplied(true); }, {}, 25},
        {"set while applied", [](S& s) { s.SetDelayFrames(-4); }, {"Frames -4", "Delay -4"}, -4},
        {"not applied", [](S& s) { s.SetDelayApplied(false); }, {"Applied off", "Delay 0"}, 0},
        {"shifted: applied at once",
         [](S& s) { s.ShiftDelay(1); },
         {"Frames -3", "Applied on", "Delay -3"},
         -3},
        {"shift of none", [](S& s) { s.ShiftDelay(0); }, {}, -3},
        {"set to 0 while applied", [](S& s) { s.SetDelayFrames(0); }, {"Frames 0", "Delay 0"}, 0},
        {"not applied at 0", [](S& s) { s.SetDelayApplied(false); }, {"Applied off"}, 0},
        {"shift to 0 applies no other delay", [](S& s) { s.ShiftDelay(0); }, {"Applied on"}, 0},
        {"encoding", [](S& s) { s.SetEncoding("KOI8-R"); }, {"Encoding KOI8-R"}, 0},
        {"the same encoding", [](S& s) { s.SetEncoding("KOI8-R"); }, {}, 0},
        {"automatic", [](S& s) { s.SetEncoding(QString()); }, {"Encoding "}, 0},
        {"volume", [](S& s) { s.SetVolume(33600); }, {"Volume 33600"}, 0},
        {"the same volume", [](S& s) { s.SetVolume(33600); }, {}, 0},
        {"above full is full", [](S& s) { s.SetVolume(70000); }, {"Volume 65535"}, 0},
        {"full again", [](S& s) { s.SetVolume(65535); }, {}, 0},
        {"muted", [](S& s) { s.SetMuted(true); }, {"Muted on"}, 0},
        {"muted again", [](S& s) { s.SetMuted(true); }, {}, 0},
        {"a step faster", [](S& s) { s.StepSpeed(1); }, {"Speed 1.1"}, 0},
        {"two slower", [](S& s) { s.StepSpeed(-2); }, {"Speed 0.909090909091"}, 0},
        {"a step back to the movie's own", [](S& s) { s.StepSpeed(1); }, {"Speed 1"}, 0},
        {"faster than the fastest", [](S& s) { s.StepSpeed(20); }, {"Speed 4"}, 0},
        {"at the fastest", [](S& s) { s.StepSpeed(1); }, {}, 0},
        {"slower than the slowest", [](S& s) { s.SetSpeed(0.1); }, {"Speed 0.25"}, 0},
        {"no number", [](S& s) { s.SetSpeed(std::nan("")); }, {"Speed 1"}, 0},
        {"sound later", [](S& s) { s.ShiftSoundDelay(100); }, {"Sound delay 100"}, 0},
        {"sound earlier", [](S& s) { s.ShiftSoundDelay(-300); }, {"Sound delay -200"}, 0},
        {"the same sound delay", [](S& s) { s.SetSoundDelayMs(-200); }, {}, 0},
        {"sound delay past the range",
         [](S& s) { s.ShiftSoundDelay(int64_t{Most} * 3); },
         {"Sound delay 2147483647"},
         0},
    };
    // Connected after the defaults were read, so the log starts with the first step.
    Told told(settings);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(settings);
        // Comparing the whole list also catches a signal too many or one out of order.
        EXPECT_EQ(told.Take(), step.told);
        // Checked after every step, including those that tell nothing.
        EXPECT_EQ(settings.Delay(), step.delay);
    }
}

TEST(PlaybackSettings, ShiftsStopAtTheEndsOfThe32BitRange)
{
    struct Case
    {
        int32_t from;
        // Wider than the delay itself, because going from one end of the range to the other takes
        // a shift of 4294967295, which 32 bits cannot hold.
        int64_t shift;
        int32_t delay;
    };
    const Case cases[] = {
        {Most, 1, Most},
        {Most - 1, 5, Most},
        {Least, -1, Least},
        {Least + 1, -5, Least},
        {-1, std::numeric_limits<int64_t>::max(), Most}, // no wrap of the 64-bit sum either
        {1, std::numeric_limits<int64_t>::min(), Least},
        {Least, int64_t{Most} - Least, Most}, // one end to the other in one shift
        {Most, -1, Most - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.shift);
        // A new store and owner for each case, so no delay is left applied from the one before.
        MemorySettingsStore store;
        PlaybackSettings settings(store);
        settings.SetDelayFrames(c.from);
        settings.ShiftDelay(c.shift);
        EXPECT_EQ(settings.Delay(), c.delay);
        // A shift applies the delay even where it could not move it, as at the top of the range.
        EXPECT_TRUE(settings.DelayApplied());
    }
}

// Each change of a value that lasts goes to the store as it happens, and a new owner over the same
// store starts from it; the speed and the delays start anew.
TEST(PlaybackSettings, ValuesComeFromTheStoreAndGoBackToIt)
{
    MemorySettingsStore store;
    {
        // The block ends this owner's life before the next one is made, so the second can know
        // only what reached the store.
        PlaybackSettings settings(store);
        settings.SetSubtitlesShown(false);
        // Sets both the delay and its applied state, and neither may come back in the second
        // owner.
        settings.ShiftDelay(-12);
        settings.SetEncoding(QStringLiteral("WINDOWS-1251"));
        settings.SetVolume(1600);
        settings.SetMuted(true);
        settings.StepSpeed(1);
        settings.ShiftSoundDelay(-150);
        settings.SetDeinterlace(false);
    }
    PlaybackSettings again(store);
    EXPECT_FALSE(again.SubtitlesShown());
    EXPECT_EQ(again.Encoding(), QStringLiteral("WINDOWS-1251"));
    EXPECT_EQ(again.Volume(), 1600u);
    EXPECT_TRUE(again.Muted());
    EXPECT_FALSE(again.Deinterlace());
    // For the run only.
    EXPECT_EQ(again.DelayFrames(), 0);
    EXPECT_FALSE(again.DelayApplied());
    EXPECT_DOUBLE_EQ(again.Speed(), 1);
    EXPECT_EQ(again.SoundDelayMs(), 0);

    // A store's volume past the mixer's full one is full.
    store.SetValue(QStringLiteral("sound/volume"), 1u << 20);
    // A new owner is needed because the earlier one has already read its volume. 1u << 20 is
    // 1048576, well above the full 65535.
    EXPECT_EQ(PlaybackSettings(store).Volume(), PlaybackSettings::FullVolume);
}

// Values a hand or a damaged file put in the store that are not of their kind give the defaults,
// not what a conversion makes of them (no volume of 0, no subtitles hidden).
TEST(PlaybackSettings, StoredValuesNotOfTheirKindGiveTheDefaults)
{
    MemorySettingsStore store;
    store.SetValue(QStringLiteral("sound/volume"), QStringLiteral("loud"));
    store.SetValue(QStringLiteral("sound/muted"), QStringLiteral("1x"));
    store.SetValue(QStringLiteral("subtitles/shown"), QStringLiteral("no"));
    store.SetValue(QStringLiteral("picture/deinterlace"), QStringLiteral(""));
    // Made only after the bad values are in place, as an owner starts from what the store holds at
    // that time. Qt's own conversion would turn "1x" into true and an empty text into false, so
    // the sound would be muted and deinterlacing off.
    const PlaybackSettings settings(store);
    EXPECT_EQ(settings.Volume(), PlaybackSettings::FullVolume);
    EXPECT_FALSE(settings.Muted());
    EXPECT_TRUE(settings.SubtitlesShown());
    EXPECT_TRUE(settings.Deinterlace());
}

} // namespace
