// Whether the session bus answers, against private bus daemons: one that runs, one that is
// stopped, and places where nothing listens.
#include <QProcess>
#include <gtest/gtest.h>
#include <signal.h>

#include "desktop/SessionBusProbe.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// A bus daemon of the test's own, listening at `path`.
class BusDaemon
{
public:
    explicit BusDaemon(const QString& path)
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                       QStringLiteral("--address=unix:path=") + path, QStringLiteral("--print-address=1")});
        // True only once the daemon has printed its address and so listens; a missing program
        // gives false.
        started_ = daemon_.waitForStarted() && daemon_.waitForReadyRead(10000);
    }
    ~BusDaemon()
    {
        ::kill(static_cast<pid_t>(daemon_.processId()), SIGCONT);
        daemon_.kill();
        daemon_.waitForFinished();
    }
    bool Started() const { return started_; }
    // A stopped process keeps its listening socket: the kernel still takes connections for it, but
    // nothing is ever answered. That is what sets Silent apart from Absent.
    void Stop() { ::kill(static_cast<pid_t>(daemon_.processId()), SIGSTOP); }

private:
    QProcess daemon_;
    bool started_ = false;
};

TEST(SessionBusProbe, TheFirstEntryThatTakesTheConnectionDecides)
{
    TemporaryFolder folder;
    const std::string live = folder.FilePath(QStringLiteral("live")).toStdString();
    const std::string stopped = folder.FilePath(QStringLiteral("stopped")).toStdString();
    BusDaemon liveDaemon(QString::fromStdString(live));
    BusDaemon stoppedDaemon(QString::fromStdString(stopped));
    // Checked before the stop, since a daemon frozen before it listened would refuse connections
    // and look absent.
    ASSERT_TRUE(liveDaemon.Started() && stoppedDaemon.Started()) << "dbus-daemon is missing";
    stoppedDaemon.Stop();

    // Entries of an address are separated by semicolons and tried in order. A path that does not
    // exist is passed over for the live bus behind it, but the stopped bus takes the connection,
    // so the live one after it no longer counts.
    const struct
    {
        std::string address;
        SessionBus expected;
    } cases[] = {
        {"unix:path=" + live, SessionBus::Answers},
        {"unix:path=" + stopped, SessionBus::Silent},
        {"unix:path=" + folder.FilePath(QStringLiteral("none")).toStdString(), SessionBus::Absent},
        {"unix:path=/nonexistent/bus;unix:path=" + live, SessionBus::Answers},
        {"unix:path=" + stopped + ";unix:path=" + live, SessionBus::Silent},
        {"tcp:host=127.0.0.1,port=1", SessionBus::Absent},
        {NoSessionBusAddress, SessionBus::Absent},
        {"", SessionBus::Absent},
        {"autolaunch:", SessionBus::Answers}, // only the bus library knows what that starts
    };
    // The stopped bus never answers, so its cases end only by this limit of 300 ms; the running
    // one has to answer within it.
    for (const auto& c : cases)
        EXPECT_EQ(ProbeSessionBus(c.address, std::chrono::milliseconds(300)), c.expected) << c.address;
}

} // namespace
