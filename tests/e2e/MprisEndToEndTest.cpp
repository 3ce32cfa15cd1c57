// The real zarvio driven by the desktop's media controls: playerctl, a real MPRIS client, on a
// session bus of the test's own, with a sound server of the test's own for the player's stream.
// Checked on the screen, on the bus and on the server's volumes.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/XSession.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"

namespace {

// Three tests share one fixture that gives each test its own session bus and sound server, then
// launches the player and the command-line clients with one common environment, so that they meet
// on that bus. Commands go out through Playerctl, and their effects are read back by polling,
// because a client's return does not mean the player has finished acting. The window title tells
// which movie is up, the number drawn in the picture tells which frame, and signals and stream
// volumes give a second witness. Teardown runs in the opposite order, programs first.
const QString FirstWindow = QStringLiteral("Zarvio - first.avi");
const QString SecondWindow = QStringLiteral("Zarvio - second.avi");

class MprisEndToEnd : public ::testing::Test
{
protected:
    // The movies are made once for the whole suite and only read afterwards; everything else in
    // the fixture is new for each test.
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        MakeTestMovie(folder->Path(), "first.avi", "avi", "320x240", "25", 750); // 30 s
        MakeTestMovie(folder->Path(), "second.avi", "avi", "320x240", "25", 750);
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs the X server the test script starts";
        // A skip here leaves the bus and the sound server unstarted, yet TearDown still runs, so
        // it has to cope with both.
        for (const char* tool : {"playerctl", "dbus-daemon", "dbus-monitor", "pulseaudio"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << "needs " << tool;
        sound = std::make_unique<PrivateSoundServer>(soundFolder.Path());
        ASSERT_TRUE(sound->Start());
        // Without forking, the daemon stays the direct child of this QProcess, so killing it in
        // TearDown reaches it. The socket lies in a folder of this test, and the address is
        // printed on standard output, where it is read below.
        bus.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1",
                                  "--address=unix:path=" + busFolder.FilePath("bus")});
        // Waiting for the first output matters: until the address is printed there is nothing to
        // hand to the programs.
        ASSERT_TRUE(bus.waitForStarted() && bus.waitForReadyRead(10000));
        environment = QProcessEnvironment::systemEnvironment();
        // The printed line ends in a newline, which would spoil the address, hence the trimming.
        // This must come before any Launch, since each process takes its copy of the environment
        // there.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(bus.readLine()).trimmed());
        environment.insert("QT_QPA_PLATFORM", "xcb");
    }

    void TearDown() override
    {
        // The programs end while their bus and sound server still run, so they do not see either
        // vanish under them.
        for (auto& process : processes)
            EndProgram(*process);
        processes.clear();
        // After a skipped SetUp the bus was never started, and there is nothing to kill.
        if (bus.state() != QProcess::NotRunning) {
            bus.kill();
            bus.waitForFinished();
        }
        sound.reset();
    }

    QProcess& Launch(const QString& program, const QStringList& arguments)
    {
        // Held by pointer, so the reference returned stays good when a later launch makes the
        // vector grow; the tests keep such references. It ends with TearDown.
        processes.push_back(std::make_unique<QProcess>());
        QProcess& process = *processes.back();
        process.setProcessEnvironment(environment);
        // Lets the tests name movies by bare file name, such as "first.avi".
        process.setWorkingDirectory(folder->Path());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted());
        return process;
    }

    QProcess& Start(const QStringList& arguments) { return Launch(ZARVIO_BINARY, arguments); }

    // What playerctl printed, trimmed, for the player named (all players when empty).
    QString Run(const QStringList& arguments, const QString& player) const
    {
        // Blocks until the client ends or ten seconds pass. The exit code and the error output are
        // not looked at, so a failed call usually shows as an empty or unexpected answer.
        QProcess playerctl;
        playerctl.setProcessEnvironment(environment);
        playerctl.start("playerctl",
                        player.isEmpty() ? arguments : QStringList{"--player=" + player} + arguments);
        playerctl.waitForFinished(10000);
        return QString::fromUtf8(playerctl.readAllStandardOutput()).trimmed();
    }
    std::string Playerctl(const QStringList& arguments,
                          const QString& player = QStringLiteral("zarvio")) const
    {
        return Run(arguments, player).toStdString();
    }
    // A property of the player interface as dbus-send prints it ("boolean true").
    QString Property(const char* name) const
    {
        QProcess send;
        send.setProcessEnvironment(environment);
        send.start("dbus-send", {"--session", "--print-reply=literal", "--dest=org.mpris.MediaPlayer2.zarvio",
                                 "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
                                 "string:org.mpris.MediaPlayer2.Player", QStringLiteral("string:") + name});
        send.waitForFinished(10000);
        // The reply is padded with runs of spaces; collapsing them gives the fixed form the tests
        // compare, "variant boolean true".
        return QString::fromUtf8(send.readAllStandardOutput()).simplified();
    }
    // The players playerctl finds on the bus.
    QStringList Players() const { return Run({"-l"}, {}).split('\n'); }

    // Runs a new playerctl at each try until the answer matches exactly, for states that change
    // some time after a command.
    bool PlayerctlSays(const QStringList& arguments, const std::string& answer) const
    {
        return WaitUntil([&] { return Playerctl(arguments) == answer; }, 10000);
    }

    // Reads only the 320x240 picture at the window's top left, leaving out whatever the window
    // shows below it.
    static int FrameShown(const QRect& window)
    {
        return ReadFrameNumber(Screenshot(), QRect(window.topLeft(), QSize(320, 240)));
    }

    static inline TemporaryFolder* folder = nullptr;
    // Both folders are declared before the server and the bus that use them, so they are destroyed
    // after them.
    TemporaryFolder soundFolder;
    TemporaryFolder busFolder;
    std::unique_ptr<PrivateSoundServer> sound;
    QProcess bus;
    QProcessEnvironment environment;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(MprisEndToEnd, PlayerctlSeesThePlayingMoviePausesItAndGoesToATimeExactly)
{
    Start({"first.avi", "second.avi"});
    const QRect window = WaitForWindow(FirstWindow);
    ASSERT_TRUE(window.isValid());
    EXPECT_TRUE(WaitUntil([&] { return Players().contains("zarvio"); }))
        << "listed: " << Players().join(' ').toStdString();
    EXPECT_TRUE(PlayerctlSays({"status"}, "Playing"));
    EXPECT_EQ(Playerctl({"metadata", "title"}), "first.avi") << "a file without tags is named by its file";
    // In microseconds: 750 frames at 25 a second make 30 s.
    EXPECT_EQ(Playerctl({"metadata", "mpris:length"}), "30000000");
    EXPECT_EQ(Playerctl({"metadata", "xesam:url"}),
              ("file://" + folder->FilePath("first.avi")).toStdString());

    // What the bus carries to every client that listens, not what playerctl asks for itself.
    QProcess& monitor =
        Launch("dbus-monitor", {"type='signal',interface='org.freedesktop.DBus.Properties',"
                                "member='PropertiesChanged',path='/org/mpris/MediaPlayer2'",
                                "type='signal',interface='org.mpris.MediaPlayer2.Player',member='Seeked'"});
    // Output is gathered over all calls, since a signal may arrive in pieces or before anyone asks
    // for it. A pattern can therefore match anything told since the monitor started.
    QByteArray told;
    const auto busTold = [&](const char* pattern) {
        return WaitUntil([&] {
            monitor.waitForReadyRead(200);
            told += monitor.readAllStandardOutput();
            return QString::fromUtf8(told).contains(QRegularExpression(pattern));
        });
    };
    QThread::msleep(500); // the monitor's match is in place
    Playerctl({"pause"});
    EXPECT_TRUE(PlayerctlSays({"status"}, "Paused"));
    const int held = FrameShown(window);
    // Without this, two failed readings of 0 would pass as a frame that stays.
    EXPECT_GT(held, 0);
    // A movie still running would move on about 25 frames in this time.
    QThread::msleep(1000);
    EXPECT_EQ(FrameShown(window), held) << "the paused frame stays";
    EXPECT_TRUE(busTold(R"("PlaybackStatus"\s+variant\s+string "Paused")"))
        << "PropertiesChanged told the pause";

    // At 25 frames a second, 10 s is frame 250, counted from 0. The client speaks in seconds,
    // while the Seeked signal below carries microseconds.
    Playerctl({"position", "10"});
    // The note naming the time covers the frame number for about two seconds.
    EXPECT_TRUE(WaitUntil([&] { return FrameShown(window) == 250; }, 8000))
        << "the frame of 10 s at 25 frames a second, shown: " << FrameShown(window);
    EXPECT_EQ(Playerctl({"position"}), "10.000000");
    EXPECT_TRUE(busTold(R"(member=Seeked\s+int64 10000000)")) << "Seeked told where it landed";
    EXPECT_EQ(Playerctl({"status"}), "Paused") << "it stands at the frame it went to";
    Playerctl({"play"});
    EXPECT_TRUE(PlayerctlSays({"status"}, "Playing"));
    // Beyond 260 is over 0.4 s past the frame it stood at, so the picture has really moved.
    EXPECT_TRUE(WaitUntil([&] { return FrameShown(window) > 260; })) << "and plays on from there";
}

TEST_F(MprisEndToEnd, PlayerctlSetsThePlayersOwnVolumeAndGoesToTheNextMovieOfTheList)
{
    Start({"first.avi", "second.avi"});
    ASSERT_TRUE(WaitForWindow(FirstWindow).isValid());
    ASSERT_TRUE(PlayerctlSays({"status"}, "Playing"));
    // Taken before the player's volume changes, to compare with afterwards.
    const std::vector<uint32_t> sink = SinkVolume();

    Playerctl({"volume", "0.4"});
    EXPECT_TRUE(WaitUntil([] {
        // An empty list must be refused by itself, because all_of holds for no elements.
        const std::vector<uint32_t> channels = StreamVolume(QStringLiteral("Zarvio"));
        // 40% of the player's full volume, in the server's units, within the rounding of either.
        return !channels.empty() && std::ranges::all_of(channels, [](uint32_t v) {
            // 0.4 of 65536 is 26214.4, so 26212 to 26216 pass. The signed cast keeps a value below
            // 26214 from wrapping to a huge difference.
            return std::abs(static_cast<int64_t>(v) - 26214) <= 2;
        });
    })) << "the player's stream at 40%, it is at "
        << (StreamVolume(QStringLiteral("Zarvio")).empty()
                ? -1
                : int64_t{StreamVolume(QStringLiteral("Zarvio"))[0]});
    EXPECT_EQ(SinkVolume(), sink) << "the output device's volume is the system's, untouched";
    EXPECT_EQ(Playerctl({"volume"}), "0.400000");

    EXPECT_EQ(Playerctl({"metadata", "title"}), "first.avi");
    const std::string firstId = Playerctl({"metadata", "mpris:trackid"});
    EXPECT_EQ(Property("CanGoNext").toStdString(), "variant boolean true");
    EXPECT_EQ(Property("CanGoPrevious").toStdString(), "variant boolean false") << "the list's first";
    Playerctl({"next"});
    EXPECT_TRUE(WaitForWindow(SecondWindow, 10000).isValid()) << "the list's next movie plays";
    EXPECT_TRUE(PlayerctlSays({"metadata", "title"}, "second.avi"));
    // Read only after the title has changed, so the id belongs to the second movie.
    EXPECT_NE(Playerctl({"metadata", "mpris:trackid"}), firstId) << "another movie, another id";
    EXPECT_TRUE(PlayerctlSays({"status"}, "Playing"));
    EXPECT_EQ(Property("CanGoNext").toStdString(), "variant boolean false") << "the list's last";
    EXPECT_EQ(Property("CanGoPrevious").toStdString(), "variant boolean true");
    Playerctl({"previous"});
    EXPECT_TRUE(WaitForWindow(FirstWindow, 10000).isValid()) << "and the one before";

    // The step before brought first.avi back, so the second title can only return through this
    // command.
    Playerctl({"open", QUrl::fromLocalFile(folder->FilePath("second.avi")).toString()});
    EXPECT_TRUE(WaitForWindow(SecondWindow, 10000).isValid()) << "a file handed by its address opens";
}

TEST_F(MprisEndToEnd, APlayerInANewWindowAnswersUnderANameOfItsOwn)
{
    Start({"first.avi"});
    ASSERT_TRUE(WaitForWindow(FirstWindow).isValid());
    ASSERT_TRUE(PlayerctlSays({"status"}, "Playing"));
    const QProcess& second = Start({"--new-window", "second.avi"});
    ASSERT_TRUE(WaitForWindow(SecondWindow).isValid());
    // The name ends in the process id, which QProcess gives only while the program runs; it is
    // read once the window is up.
    const QString own = "zarvio.instance" + QString::number(second.processId());
    EXPECT_TRUE(WaitUntil([&] { return Players().contains(own); }))
        << "listed: " << Players().join(' ').toStdString();

    Playerctl({"pause"}, own);
    // The second player's pause is confirmed first, so the check on the first one comes after the
    // command has taken effect.
    EXPECT_TRUE(WaitUntil([&] { return Playerctl({"status"}, own) == "Paused"; }));
    EXPECT_EQ(Playerctl({"status"}), "Playing") << "the first player is left alone";
    EXPECT_EQ(Playerctl({"metadata", "title"}, own), "second.avi");
}

} // namespace
