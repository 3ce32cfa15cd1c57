// The real zarvio with several files on its command line, a second start while it runs, and a
// session bus that does not answer, each bus a private dbus-daemon of the test's own.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <signal.h>

#include "core/Version.h"
#include "tests/e2e/XSession.h"
#include "tests/support/PixelCounts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"

namespace {

const QString PanelTitle = QStringLiteral("Zarvio V") + QLatin1String(ZarvioVersion);

// The exact title is escaped and anchored, so the dot in "short.avi" stands for itself and longer
// titles do not match.
int VisibleWindows(const QString& title)
{
    const QString ids = RunTool(
        "xdotool", {"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(title) + "$"});
    // RunTool trims its output, so two ids "12\n34" split into two parts. An empty string would
    // still split into one part, hence the check first.
    return ids.isEmpty() ? 0 : static_cast<int>(ids.split('\n').size());
}

class Session : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        MakeTestMovie(folder->Path(), "short.avi", "avi", "320x240", "25", 50); // two seconds
        MakeTestMovie(folder->Path(), "long.avi", "avi", "320x240", "25", 750);
        folder->Write("short.sub", "{0}{100000}WWWWWW\n"); // from the first frame on
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs the X server the test script starts";
    }

    void TearDown() override
    {
        // The programs end before the bus whose address they were given. This also runs after a
        // skipped SetUp, when there are no programs and no bus.
        for (auto& program : programs)
            EndProgram(*program);
        if (bus.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(bus.processId()), SIGCONT);
            bus.kill();
            bus.waitForFinished();
        }
    }

    // A session bus daemon of this test's own; its address goes to every zarvio started after.
    void StartBus()
    {
        bus.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1",
                                  "--address=unix:path=" + busFolder.FilePath("bus")});
        ASSERT_TRUE(bus.waitForStarted() && bus.waitForReadyRead(10000)) << "dbus-daemon is missing";
        busAddress = QString::fromUtf8(bus.readLine()).trimmed();
    }

    QProcess& Start(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        if (busAddress.isEmpty())
            environment.remove("DBUS_SESSION_BUS_ADDRESS");
        else
            environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        programs.push_back(std::make_unique<QProcess>());
        QProcess& zarvio = *programs.back();
        zarvio.setProcessEnvironment(environment);
        zarvio.setWorkingDirectory(folder->Path());
        zarvio.start(ProgramUnderTest(ZARVIO_BINARY), arguments);
        EXPECT_TRUE(zarvio.waitForStarted());
        return zarvio;
    }

    // Focuses the window and waits for that, then looks up its id and sends the key there. With
    // several matches the first id is taken.
    static void Key(const QString& windowTitle, const QString& name)
    {
        const QString pattern = "^" + QRegularExpression::escape(windowTitle) + "$";
        RunTool("xdotool", {"search", "--onlyvisible", "--name", pattern, "windowfocus", "--sync"});
        const QString id = RunTool("xdotool", {"search", "--onlyvisible", "--name", pattern});
        RunTool("xdotool", {"key", "--window", id.split('\n').constFirst(), name});
    }

    static inline TemporaryFolder* folder = nullptr;
    TemporaryFolder busFolder;
    QProcess bus;
    QString busAddress;
    std::vector<std::unique_ptr<QProcess>> programs;
};

// SIGSTOP leaves the daemon's socket in place, so a connection can still be made but gets no
// answer. That differs from having no bus, where connecting fails at once.
TEST_F(Session, AStoppedSessionBusDoesNotHoldUpTheWindows)
{
    StartBus();
    ::kill(static_cast<pid_t>(bus.processId()), SIGSTOP);
    QElapsedTimer clock;
    clock.start();
    QProcess& zarvio = Start({"windowed", "long.avi"});
    // Before, the first window never came: Qt waited on the bus for good.
    const QRect window = WaitForWindow("Zarvio - long.avi", 15000);
    ASSERT_TRUE(window.isValid()) << "no window after " << clock.elapsed() << " ms";
    std::cout << "first window after " << clock.elapsed() << " ms with a stopped session bus\n";
    // And it can be quit.
    Key("Zarvio - long.avi", "q");
    EXPECT_TRUE(zarvio.waitForFinished(15000));
}

TEST_F(Session, TwoMoviesAndASubtitleFilePlayInOrderAndPageUpGoesBack)
{
    Start({"short.avi", "long.avi", "short.sub"}); // the subtitle file pairs by its name
    const QRect window = WaitForWindow("Zarvio - short.avi");
    ASSERT_EQ(window.size(), QSize(320, 240 + 73));
    // Taken once from the first movie's window and used again for the second, so it counts on the
    // window staying where it is.
    const QRect band(window.left(), window.top() + 240, 320, 73);
    EXPECT_TRUE(WaitUntil([&] { return WhitePixels(Screenshot(), band) > 30; })) << "with its subtitles";

    // The end of the first movie goes on to the second, which has no subtitle file.
    ASSERT_TRUE(WaitForWindow("Zarvio - long.avi", 15000).isValid()) << "the list plays on";
    // Waits for a frame number in the picture, so that the band is measured once the second movie
    // is drawn and not while the window changes.
    EXPECT_TRUE(WaitUntil(
        [&] { return ReadFrameNumber(Screenshot(), QRect(window.topLeft(), QSize(320, 240))) > 0; }));
    EXPECT_EQ(WhitePixels(Screenshot(), band), 0);

    Key("Zarvio - long.avi", "Prior"); // Page Up
    EXPECT_TRUE(WaitForWindow("Zarvio - short.avi", 10000).isValid()) << "Page Up plays the one before";
    Key("Zarvio - short.avi", "Next"); // Page Down
    EXPECT_TRUE(WaitForWindow("Zarvio - long.avi", 10000).isValid()) << "Page Down the one after";
    EXPECT_EQ(VisibleWindows("Zarvio - short.avi"), 0);
}

// StartBus comes before the first Start, so that all three programs get the same bus address.
TEST_F(Session, ASecondStartOpensItsFileInTheFirstUnlessAskedForANewWindow)
{
    StartBus();
    Start({"short.avi"});
    // The first player's window has to be up before the second start, or there might be no player
    // yet to take the file.
    ASSERT_TRUE(WaitForWindow("Zarvio - short.avi").isValid());

    QProcess& second = Start({"long.avi"}); // a relative path, from the second start's folder
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second start hands its file over and ends";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(WaitForWindow("Zarvio - long.avi", 10000).isValid()) << "the first player opens it";
    EXPECT_TRUE(WaitUntil([] { return VisibleWindows("Zarvio - short.avi") == 0; }));

    QProcess& own = Start({"--new-window", "short.avi"});
    EXPECT_TRUE(WaitForWindow("Zarvio - short.avi", 10000).isValid()) << "a player of its own";
    // The first player's window must still be there: the new one came beside it and did not
    // replace its movie.
    EXPECT_EQ(VisibleWindows("Zarvio - long.avi"), 1);
    EXPECT_EQ(own.state(), QProcess::Running);
}

// A flood of handed lists, as a script or a file manager's "open with" on many files makes, at
// about a thousand a second: the player lives through it, opens the last list's movie, and says in
// one box what that list leaves out, however many names it leaves.
TEST_F(Session, AFloodOfHandedListsEndsWithTheLastListAndOneBoxForItsMissingFiles)
{
    StartBus();
    QProcess& player = Start({"short.avi"});
    ASSERT_TRUE(WaitForWindow("Zarvio - short.avi").isValid());

    qDBusRegisterMetaType<QList<QByteArray>>();
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, QStringLiteral("flood"));
    ASSERT_TRUE(bus.isConnected());
    const auto hand = [&bus](const QList<QByteArray>& params) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.zarvio.Zarvio"), QStringLiteral("/org/zarvio/Zarvio"),
            QStringLiteral("org.zarvio.Zarvio.Player"), QStringLiteral("Open"));
        call << QVariant::fromValue(params);
        bus.send(call); // the answers are not waited for
    };
    const QByteArray shortMovie = QFile::encodeName(folder->FilePath("short.avi"));
    const QByteArray longMovie = QFile::encodeName(folder->FilePath("long.avi"));
    constexpr int Handovers = 5000;
    for (int i = 0; i < Handovers; ++i) {
        hand({i % 2 == 0 ? longMovie : shortMovie});
        if (i % 50 == 49)
            QTest::qWait(50);
    }
    QList<QByteArray> last{longMovie};
    for (int i = 0; i < 1000; ++i)
        last << QFile::encodeName(folder->FilePath(QStringLiteral("gone %1.avi").arg(i)));
    hand(last);

    ASSERT_TRUE(WaitForWindow("Zarvio", 20000).isValid()) << "a box names the missing files";
    QTest::qWait(1000);
    EXPECT_EQ(VisibleWindows("Zarvio"), 1) << "one box, not a thousand";
    Key("Zarvio", "Return");
    EXPECT_TRUE(WaitForWindow("Zarvio - long.avi", 20000).isValid()) << "the last list's movie plays";
    EXPECT_TRUE(WaitUntil([] { return VisibleWindows("Zarvio") == 0; })) << "and no other box follows";
    EXPECT_EQ(player.state(), QProcess::Running);
}

} // namespace
