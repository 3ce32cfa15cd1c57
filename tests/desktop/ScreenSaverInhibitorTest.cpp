#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

#include "desktop/ScreenSaverHold.h"
#include "desktop/ScreenSaverInhibitor.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Keeps the event loop turning until the condition holds, for at most five seconds.
template <typename Condition>
bool Eventually(Condition condition)
{
    return QTest::qWaitFor(condition, 5000);
}

// The desktop's screen saver service as the test needs it: it counts the calls, keeps the active
// cookies and can hold back its answers to Inhibit, as a busy service would.
class FakeScreenSaver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    std::set<uint> Active;
    int Inhibits = 0;
    int UnInhibits = 0;
    QString Application, Reason;
    bool HoldAnswers = false;

    // Answers every Inhibit held back so far.
    void AnswerHeld()
    {
        for (const QDBusMessage& call : held_)
            connection_.send(call.createReply(Grant()));
        held_.clear();
    }

    void Attach(const QDBusConnection& connection) { connection_ = connection; }

public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        ++Inhibits;
        Application = application;
        Reason = reason;
        if (HoldAnswers) {
            setDelayedReply(true);
            held_.push_back(message());
            return 0;
        }
        return Grant();
    }

    void UnInhibit(uint cookie)
    {
        ++UnInhibits;
        Active.erase(cookie);
    }

private:
    uint Grant()
    {
        Active.insert(nextCookie_);
        return nextCookie_++;
    }

    QDBusConnection connection_{QString()};
    std::vector<QDBusMessage> held_;
    uint nextCookie_ = 41;
};

// A private session bus for each test, with nothing on it but what the test puts there.
class ScreenSaverInhibitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString config = folder_.Write(
            QStringLiteral("bus.conf"),
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:dir=" +
                folder_.Path().toUtf8() +
                "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                              QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        daemon_.start();
        ASSERT_TRUE(daemon_.waitForStarted()) << "dbus-daemon is missing";
        ASSERT_TRUE(daemon_.waitForReadyRead(10000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        client_ = std::make_unique<QDBusConnection>(Connect(QStringLiteral("player")));
        ASSERT_TRUE(client_->isConnected()) << address_.toStdString();
    }

    void TearDown() override
    {
        client_.reset();
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished();
    }

    QDBusConnection Connect(const QString& name)
    {
        const QString unique = name + QString::number(reinterpret_cast<quintptr>(this));
        names_.push_back(unique);
        return QDBusConnection::connectToBus(address_, unique);
    }

    // Puts the fake service on the bus under the well-known name.
    void StartService()
    {
        QDBusConnection service = Connect(QStringLiteral("service"));
        ASSERT_TRUE(service.isConnected());
        screenSaver.Attach(service);
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }

    // Returns once every call the inhibitor sent so far has been answered and the answers handled:
    // the bus answers one connection's calls in order.
    void RoundTrip()
    {
        client_->interface()->isServiceRegistered(QStringLiteral("org.example.Nothing"));
        QCoreApplication::processEvents();
    }

    FakeScreenSaver screenSaver;
    std::unique_ptr<QDBusConnection> client_;

private:
    TemporaryFolder folder_;
    QProcess daemon_;
    QString address_;
    std::vector<QString> names_;
};

TEST_F(ScreenSaverInhibitorTest, InhibitsOnceAndReleasesItsOwnCookie)
{
    StartService();
    ScreenSaverInhibitor inhibitor(*client_);
    inhibitor.Inhibit();
    inhibitor.Inhibit();
    // The call went out without waiting: the service has not been asked yet.
    EXPECT_EQ(screenSaver.Inhibits, 0);
    EXPECT_TRUE(Eventually([&] { return inhibitor.IsHeld(); }));
    EXPECT_EQ(screenSaver.Inhibits, 1);
    EXPECT_EQ(screenSaver.Active.size(), 1u);
    EXPECT_EQ(screenSaver.Application, QStringLiteral("Zarvio"));
    EXPECT_FALSE(screenSaver.Reason.isEmpty());

    inhibitor.Release();
    inhibitor.Release();
    EXPECT_FALSE(inhibitor.IsHeld());
    EXPECT_TRUE(Eventually([&] { return screenSaver.Active.empty(); }));

    // A new Inhibit reaches the service after anything sent before it.
    inhibitor.Inhibit();
    Eventually([&] { return screenSaver.Inhibits == 2; });
    EXPECT_EQ(screenSaver.Inhibits, 2);
    EXPECT_EQ(screenSaver.UnInhibits, 1);
    EXPECT_TRUE(Eventually([&] { return inhibitor.IsHeld(); }));
    EXPECT_EQ(screenSaver.Active.size(), 1u);
}

// Play and pause in quick succession, faster than the service answers: the service ends up
// holding exactly what the last call asked for.
TEST_F(ScreenSaverInhibitorTest, CallsBeforeTheAnswerEndAsTheLastAsked)
{
    struct Case
    {
        const char* calls; // I = Inhibit, R = Release
        bool held;
    };
    const Case cases[] = {{"IR", false}, {"IRI", true}, {"IRIR", false}, {"IIRRI", true}};
    StartService();
    screenSaver.HoldAnswers = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        const int inhibitsBefore = screenSaver.Inhibits;
        {
            ScreenSaverInhibitor inhibitor(*client_);
            for (const char* call = c.calls; *call != '\0'; ++call) {
                if (*call == 'I')
                    inhibitor.Inhibit();
                else
                    inhibitor.Release();
            }
            Eventually([&] { return screenSaver.Inhibits == inhibitsBefore + 1; });
            EXPECT_EQ(screenSaver.Inhibits, inhibitsBefore + 1);
            screenSaver.AnswerHeld();
            RoundTrip();
            Eventually([&] { return screenSaver.Active.size() == (c.held ? 1u : 0u); });
            EXPECT_EQ(screenSaver.Active.size(), c.held ? 1u : 0u);
            EXPECT_EQ(inhibitor.IsHeld(), c.held);
        }
        // Destroyed: nothing of it stays held.
        EXPECT_TRUE(Eventually([&] { return screenSaver.Active.empty(); }));
        EXPECT_EQ(screenSaver.Inhibits, inhibitsBefore + 1);
    }
}

TEST_F(ScreenSaverInhibitorTest, DestroyedWhileAskingGivesTheCookieBackWhenItComes)
{
    StartService();
    screenSaver.HoldAnswers = true;
    auto inhibitor = std::make_unique<ScreenSaverInhibitor>(*client_);
    inhibitor->Inhibit();
    Eventually([&] { return screenSaver.Inhibits == 1; });
    EXPECT_EQ(screenSaver.Inhibits, 1);
    inhibitor.reset();
    screenSaver.AnswerHeld();
    EXPECT_EQ(screenSaver.Active.size(), 1u);
    EXPECT_TRUE(Eventually([&] { return screenSaver.Active.empty(); }));
}

TEST_F(ScreenSaverInhibitorTest, WithoutTheServiceNothingIsHeldAndALaterServiceIsUsed)
{
    ScreenSaverInhibitor inhibitor(*client_);
    inhibitor.Inhibit();
    RoundTrip();
    EXPECT_FALSE(inhibitor.IsHeld());

    StartService();
    inhibitor.Inhibit();
    EXPECT_TRUE(Eventually([&] { return inhibitor.IsHeld(); }));
    EXPECT_EQ(screenSaver.Active.size(), 1u);
}

// The hold over the engine's mode: a seek's moment stopped keeps the screen saver off, a movie that
// stays stopped lets it go, and playing again holds it once more.
TEST_F(ScreenSaverInhibitorTest, TheHoldOutlastsAMomentStoppedAndGoesWhenTheMovieStaysStopped)
{
    constexpr int letGoMs = 100;
    StartService();
    ScreenSaverInhibitor inhibitor(*client_);
    ScreenSaverHold hold(inhibitor, letGoMs);
    hold.SetPlaying(true);
    ASSERT_TRUE(Eventually([&] { return inhibitor.IsHeld(); }));

    // A seek: stopped, then playing again before the let-go time is up.
    hold.SetPlaying(false);
    hold.SetPlaying(true);
    QTest::qWait(3 * letGoMs);
    RoundTrip();
    EXPECT_TRUE(inhibitor.IsHeld());
    EXPECT_EQ(screenSaver.UnInhibits, 0);
    EXPECT_EQ(screenSaver.Inhibits, 1);

    // Paused, then another mode that is not playing either: let go, once.
    hold.SetPlaying(false);
    hold.SetPlaying(false);
    EXPECT_TRUE(inhibitor.IsHeld()) << "let go only once the let-go time has passed";
    EXPECT_TRUE(Eventually([&] { return screenSaver.Active.empty(); }));
    EXPECT_FALSE(inhibitor.IsHeld());
    EXPECT_EQ(screenSaver.UnInhibits, 1);

    hold.SetPlaying(true);
    EXPECT_TRUE(Eventually([&] { return inhibitor.IsHeld(); }));
    EXPECT_EQ(screenSaver.Active.size(), 1u);
}

TEST(ScreenSaverInhibitorWithoutBus, DoesNothing)
{
    // The user's session bus, when the address it is given leads nowhere; nothing before this in
    // the process has asked for the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    ScreenSaverInhibitor inhibitor;
    inhibitor.Inhibit();
    QCoreApplication::processEvents();
    EXPECT_FALSE(inhibitor.IsHeld());
    inhibitor.Release();
    EXPECT_FALSE(inhibitor.IsHeld());
}

} // namespace

#include "ScreenSaverInhibitorTest.moc"
