// The real zarvio's volume controls on the X server of the test script ($DISPLAY), against a sound
// server of the test's own, which it starts late, kills and starts again; driven with xdotool like
// a user, checked on the server's volumes and on what its sink plays.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include "core/PanelGeometry.h"
#include "tests/e2e/XSession.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace {

// The engine's stream on the sound server carries the player's name.
const QString Player = QStringLiteral("Zarvio");

// The server's volume for a whole percentage of the player's full volume, where the keys step.
uint32_t ServerVolumeOfPercent(int percent)
{
    const double volume = std::lround(percent * 65535 / 100.0);
    return static_cast<uint32_t>(std::lround(volume * 65536.0 / 65535.0));
}

class VolumeEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        movie = MakeTestMovie(folder->Path(), "sound.avi", "avi", "320x240", "25", 1500); // 60 s of 440 Hz
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs the X server the test script starts";
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty())
            GTEST_SKIP() << "needs PulseAudio";
        ASSERT_FALSE(movie.isEmpty());
        // Points this process, and the program started later, at the test's own server.
        server = std::make_unique<PrivateSoundServer>(serverFolder.Path());
    }

    void TearDown() override
    {
        EndProgram(zarvio);
        server.reset();
    }

    void Start(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        zarvio.setProcessEnvironment(environment);
        zarvio.start(ProgramUnderTest(ZARVIO_BINARY), arguments);
        ASSERT_TRUE(zarvio.waitForStarted());
    }

    static void Key(const QString& key)
    {
        RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Zarvio - sound\\.avi$", "windowfocus",
                            "--sync", "key", "--window", "%1", key});
    }

    // Every channel of the player's stream (the test movie's sound is mono).
    static bool StreamBecomes(uint32_t volume)
    {
        return WaitUntil(
            [&] {
                const std::vector<uint32_t> channels = StreamVolume(Player);
                return !channels.empty() &&
                       std::ranges::all_of(channels, [&](uint32_t v) { return v == volume; });
            },
            5000);
    }

    // The sink has just played something that is not silence.
    bool SinkPlaysSound() const
    {
        QFile played(serverFolder.Path() + "/played");
        if (!played.open(QIODevice::ReadOnly) || played.size() < 8192)
            return false;
        played.seek(played.size() - 8192);
        for (const char byte : played.read(8192))
            if (byte != 0)
                return true;
        return false;
    }

    static bool StreamMutedBecomes(bool muted)
    {
        return WaitUntil([&] { return StreamMuted(Player) == muted; }, 5000);
    }

    // The pitch of what the sink played last, from the zero crossings of its first channel over
    // half a second (the pipe sink's 44100 frames a second of two 16-bit channels).
    double PlayedPitch() const
    {
        constexpr qint64 Rate = 44100;
        constexpr qint64 Frames = Rate / 2;
        QFile played(serverFolder.Path() + "/played");
        if (!played.open(QIODevice::ReadOnly) || played.size() < Frames * 4)
            return 0;
        played.seek((played.size() / 4 - Frames) * 4);
        const QByteArray bytes = played.read(Frames * 4);
        const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
        int crossings = 0;
        for (qint64 i = 1; i < Frames; ++i)
            crossings += (samples[2 * i - 2] < 0) != (samples[2 * i] < 0);
        return crossings / 2.0 / (double(Frames) / Rate);
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline QString movie;

    TemporaryFolder serverFolder;
    std::unique_ptr<PrivateSoundServer> server;
    QProcess zarvio;
};

TEST_F(VolumeEndToEnd, TheKeysSetTheMoviesOwnStreamAndFollowItNeverTheSink)
{
    ASSERT_TRUE(server->Start());
    ASSERT_TRUE(Pactl({"set-sink-volume", "testsink", "30%"}));
    const std::vector<uint32_t> sink = SinkVolume("testsink");
    Start({"windowed", movie});
    ASSERT_TRUE(WaitForWindow("Zarvio - sound.avi").isValid());
    // The stream comes at the server's 100%, and the knob with it to its right end.
    ASSERT_TRUE(StreamBecomes(65536));

    Key("Down");
    Key("Down");
    EXPECT_TRUE(StreamBecomes(ServerVolumeOfPercent(90))) << "two steps of 5% down from the full volume";
    Key("XF86AudioRaiseVolume");
    EXPECT_TRUE(StreamBecomes(ServerVolumeOfPercent(95))) << "the desktop's volume key steps alike";

    // Set elsewhere (the desktop's sound settings): the knob follows, so the next step starts there.
    int index = -1;
    StreamVolume(Player, &index);
    ASSERT_TRUE(Pactl({"set-sink-input-volume", QString::number(index), "32768"}));
    QThread::msleep(500);
    Key("Down");
    EXPECT_TRUE(StreamBecomes(ServerVolumeOfPercent(45)));

    EXPECT_EQ(SinkVolume("testsink"), sink) << "the output device's volume is never touched";
    EXPECT_TRUE(SinkPlaysSound());
    EndProgram(zarvio);
    EXPECT_EQ(zarvio.readAllStandardError().toStdString(), "") << "nothing to say while all is well";
}

// M and the desktop's mute key mute the player's own stream on the server, never the sink; a mute
// set in the desktop's sound settings is the player's too, so the next M switches the sound on.
TEST_F(VolumeEndToEnd, MuteKeysMuteTheMoviesOwnStream)
{
    ASSERT_TRUE(server->Start());
    Start({"windowed", movie});
    ASSERT_TRUE(WaitForWindow("Zarvio - sound.avi").isValid());
    ASSERT_TRUE(StreamBecomes(65536));
    ASSERT_TRUE(WaitUntil([this] { return SinkPlaysSound(); }, 10000));
    EXPECT_EQ(StreamMuted(Player), false);

    Key("m");
    EXPECT_TRUE(StreamMutedBecomes(true));
    EXPECT_TRUE(WaitUntil([this] { return !SinkPlaysSound(); }, 5000)) << "silence reaches the sink";
    EXPECT_NE(Pactl({"get-sink-mute", "testsink"}).value_or(""), "Mute: yes\n") << "the sink is left alone";
    Key("XF86AudioMute");
    EXPECT_TRUE(StreamMutedBecomes(false));
    EXPECT_TRUE(WaitUntil([this] { return SinkPlaysSound(); }, 5000)) << "the sound is back";

    int index = -1;
    StreamVolume(Player, &index);
    ASSERT_TRUE(Pactl({"set-sink-input-mute", QString::number(index), "1"}));
    QThread::msleep(500);
    Key("m");
    EXPECT_TRUE(StreamMutedBecomes(false)) << "the player knew its stream was muted";
    EndProgram(zarvio);
    EXPECT_EQ(zarvio.readAllStandardError().toStdString(), "");
}

// Twice as fast, the movie's 440 Hz tone is still a 440 Hz tone at the sink: the engine stretches
// the sound in time, not in pitch.
TEST_F(VolumeEndToEnd, TheSpeedKeysKeepTheSoundsPitch)
{
    ASSERT_TRUE(server->Start());
    Start({"windowed", movie});
    ASSERT_TRUE(WaitForWindow("Zarvio - sound.avi").isValid());
    ASSERT_TRUE(WaitUntil([this] { return SinkPlaysSound(); }, 10000));
    QThread::msleep(1000);
    const double normal = PlayedPitch();
    EXPECT_NEAR(normal, 440, 30) << "the movie's tone as made";
    for (int i = 0; i < 7; ++i)
        Key("bracketright"); // 1.1^7, about 1.95 times as fast
    QThread::msleep(1500);
    EXPECT_NEAR(PlayedPitch(), normal, 30) << "not the 860 Hz of a faster tape";
    EndProgram(zarvio);
}

TEST_F(VolumeEndToEnd, TheKnobWithoutAMovieLeavesTheSinkAlone)
{
    ASSERT_TRUE(server->Start());
    ASSERT_TRUE(Pactl({"set-sink-volume", "testsink", "30%"}));
    const std::vector<uint32_t> sink = SinkVolume("testsink");
    Start({});
    const QRect panel = WaitForWindowMatching("^Zarvio V[0-9.]+$");
    ASSERT_TRUE(panel.isValid());
    QThread::msleep(500);
    Click(panel.topLeft() + PanelGeometry::Door.center()); // the cover
    QThread::msleep(1500);                                 // the intro
    // From the right end, where a player that never played stands, to silence and back.
    for (const auto& [from, to] : {std::pair{325 + 14, 150}, std::pair{269 + 14, 395}}) {
        RunTool("xdotool", {"mousemove", QString::number(panel.x() + from), QString::number(panel.y() + 120),
                            "mousedown", "1"});
        for (int step = 1; step <= 10; ++step)
            RunTool("xdotool", {"mousemove", QString::number(panel.x() + from + (to - from) * step / 10),
                                QString::number(panel.y() + 120)});
        RunTool("xdotool", {"mouseup", "1"});
        QThread::msleep(300);
        EXPECT_EQ(SinkVolume("testsink"), sink);
    }
}

TEST_F(VolumeEndToEnd, ASoundServerThatComesLateOrAgainBringsTheSoundAndTheControlsBack)
{
    Start({"windowed", movie});
    ASSERT_TRUE(WaitForWindow("Zarvio - sound.avi").isValid());
    QThread::sleep(3);
    ASSERT_TRUE(server->Start());
    QElapsedTimer sinceServer;
    sinceServer.start();
    ASSERT_TRUE(WaitUntil([this] { return SinkPlaysSound(); }, 10000))
        << "the movie's sound reaches the sink";
    std::cout << "sound " << sinceServer.elapsed() << " ms after the server answered\n";
    ASSERT_TRUE(StreamBecomes(65536));
    Key("Down");
    Key("Down");
    EXPECT_TRUE(StreamBecomes(ServerVolumeOfPercent(90)));

    // A new server brings its own stream at its own volume: the knob follows it.
    server->Kill();
    ASSERT_TRUE(server->Start());
    sinceServer.restart();
    ASSERT_TRUE(WaitUntil([this] { return SinkPlaysSound(); }, 10000)) << "the sound comes back";
    std::cout << "sound " << sinceServer.elapsed() << " ms after the restarted server answered\n";
    ASSERT_TRUE(StreamBecomes(65536));
    QThread::msleep(300);
    Key("Down");
    EXPECT_TRUE(StreamBecomes(ServerVolumeOfPercent(95)));
    // Read once the program ended: nothing reads its pipe while the test waits.
    EndProgram(zarvio);
    EXPECT_EQ(zarvio.readAllStandardError().toStdString(),
              "zarvio: no sound server; the volume control is off until one starts.\n")
        << "said once, at a start without a sound server, and not again for one that was away";
}

} // namespace
