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

// The server's volume for a knob place: 1600 of 65535 a pixel from 269, 65536 the server's 100%.
uint32_t ServerVolumeAt(int left)
{
    const double volume = std::min((left - 269) * 1600, 65534);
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
        zarvio.start(ZARVIO_BINARY, arguments);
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
    EXPECT_TRUE(StreamBecomes(ServerVolumeAt(302))) << "two steps down from the first full place 310";
    Key("Up");
    EXPECT_TRUE(StreamBecomes(ServerVolumeAt(306)));

    // Set elsewhere (the desktop's sound settings): the knob follows, so the next step starts there.
    int index = -1;
    StreamVolume(Player, &index);
    ASSERT_TRUE(Pactl({"set-sink-input-volume", QString::number(index), "32768"}));
    QThread::msleep(500);
    Key("Down");
    EXPECT_TRUE(StreamBecomes(ServerVolumeAt(289 - 4)));

    EXPECT_EQ(SinkVolume("testsink"), sink) << "the output device's volume is never touched";
    EXPECT_TRUE(SinkPlaysSound());
    EndProgram(zarvio);
    EXPECT_EQ(zarvio.readAllStandardError().toStdString(), "") << "nothing to say while all is well";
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
    EXPECT_TRUE(StreamBecomes(ServerVolumeAt(302)));

    // A new server brings its own stream at its own volume: the knob follows it.
    server->Kill();
    ASSERT_TRUE(server->Start());
    sinceServer.restart();
    ASSERT_TRUE(WaitUntil([this] { return SinkPlaysSound(); }, 10000)) << "the sound comes back";
    std::cout << "sound " << sinceServer.elapsed() << " ms after the restarted server answered\n";
    ASSERT_TRUE(StreamBecomes(65536));
    QThread::msleep(300);
    Key("Down");
    EXPECT_TRUE(StreamBecomes(ServerVolumeAt(306)));
    // Read once the program ended: nothing reads its pipe while the test waits.
    EndProgram(zarvio);
    EXPECT_EQ(zarvio.readAllStandardError().toStdString(),
              "zarvio: no sound server; the volume control is off until one starts.\n")
        << "said once, at a start without a sound server, and not again for one that was away";
}

} // namespace
