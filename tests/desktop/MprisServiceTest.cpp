// The media controls' service on a private session bus, called as a client calls it: what each
// call asks of the player, and what the bus is told when the player changes.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "desktop/MprisService.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The object and the two interfaces a client names in its calls. The player's properties are read
// and written through Properties, with Player passed as an argument.
const QString Path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString Player = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int64_t Length = 30'000'000;   // the movie's 30 s
// Two seconds before the end: a seek of 1'000'000 lands at 29 s, inside the movie, and one of
// 3'000'000 at 31 s, past it.
constexpr int64_t Position = 28'000'000; // where it stands

// What the bus told a client of the player's properties, one map a signal.
class Told : public QObject
{
    Q_OBJECT
public:
    // In order of arrival, since the test checks each change by its index.
    QList<QVariantMap> Signals;

public slots:
    // The unnamed third argument lists properties announced without a value; nothing here looks at
    // it.
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        // The signal is the same for every interface of the object, so changes of the others are
        // dropped here and the count covers the player's alone.
        if (interface == Player)
            Signals.append(changed);
    }
};

// Holds the service and its client on two connections to one bus daemon, both served by the test's
// thread. The service's requests end up in `asked` and the bus's signals in `told`, which the
// tests compare with what they expect.
class MprisServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The address goes to standard output, where QProcess can read it, and without forking the
        // process started here is the daemon itself, so TearDown can end it.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                       QStringLiteral("--print-address=1"),
                       QStringLiteral("--address=unix:path=") + folder_.FilePath(QStringLiteral("bus"))});
        ASSERT_TRUE(daemon_.waitForStarted()) << "dbus-daemon is missing";
        // The daemon prints its address once it listens, so this also waits until the bus can be
        // connected to.
        ASSERT_TRUE(daemon_.waitForReadyRead(10000));
        const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
        // Qt keeps connections by name: two names make two separate connections, and TearDown must
        // close them by these same names.
        player_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("player")));
        client_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("client")));
        ASSERT_TRUE(player_->isConnected() && client_->isConnected());

        // Makes a callback that writes down its own name. `what` is captured by value because the
        // callback outlives the argument.
        const auto record = [this](const QString& what) { return [this, what] { asked.append(what); }; };
        MediaRequests requests{
            .Pause = record(QStringLiteral("Pause")),
            .Next = record(QStringLiteral("Next")),
            .SeekBy = [this](int64_t offset) { asked.append(QStringLiteral("SeekBy %1").arg(offset)); },
            .SetPosition = [this](int64_t at) { asked.append(QStringLiteral("SetPosition %1").arg(at)); },
            .Position = [] { return Position; },
            .SetVolume = [this](double volume) { asked.append(QStringLiteral("SetVolume %1").arg(volume)); },
            .SetRate = [this](double rate) { asked.append(QStringLiteral("SetRate %1").arg(rate)); },
            .Open = [this](const std::string& path) { asked.append("Open " + QString::fromStdString(path)); },
        };
        // The last two arguments are the slowest and the fastest rate; the cases for Rate below
        // run into both.
        service = std::make_unique<MprisService>(*player_, requests, QStringList{QStringLiteral("video/mp4")},
                                                 0.25, 4);
        ASSERT_TRUE(service->Claim(5000));
        ASSERT_EQ(service->Name(), QStringLiteral("org.mpris.MediaPlayer2.zarvio"));
        // Qt looks the slot up by this text at run time, so it must match the signature of
        // Told::Changed, or connect returns false.
        ASSERT_TRUE(client_->connect(service->Name(), Path, Properties, QStringLiteral("PropertiesChanged"),
                                     &told, SLOT(Changed(QString, QVariantMap, QStringList))));
    }

    void TearDown() override
    {
        // The service goes first, while its connection and the list its callbacks write to still
        // exist.
        service.reset();
        client_.reset();
        player_.reset();
        // A connection closes only when its last handle is gone and its name is released. Were the
        // name kept, the next test's connectToBus would get this old connection, whose daemon is
        // dead.
        QDBusConnection::disconnectFromBus(QStringLiteral("player"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        daemon_.kill();
        daemon_.waitForFinished();
    }

    // Calls the player as a client does and waits for the answer, the event loop turning, since
    // the service answers on this thread.
    QDBusMessage Call(const QString& interface, const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service->Name(), Path, interface, method);
        call.setArguments(arguments);
        // The call gives up after 5 s and the wait after 6 s, so an unanswered call finishes with
        // an error reply before the wait runs out.
        QDBusPendingCall pending = client_->asyncCall(call, 5000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 6000));
        return pending.reply();
    }
    QDBusMessage Set(const QString& property, const QVariant& value)
    {
        // The value is wrapped in QDBusVariant because Set takes a D-Bus variant; a bare double
        // would go out with another signature.
        return Call(Properties, QStringLiteral("Set"),
                    {Player, property, QVariant::fromValue(QDBusVariant(value))});
    }
    QVariant Get(const QString& property)
    {
        const QDBusMessage reply = Call(Properties, QStringLiteral("Get"), {Player, property});
        // The answer is a variant inside the reply's first argument, so it is unwrapped twice. A
        // reply without arguments gives an invalid QVariant.
        return reply.arguments().isEmpty() ? QVariant()
                                           : reply.arguments().constFirst().value<QDBusVariant>().variant();
    }

    std::unique_ptr<MprisService> service;
    QStringList asked;
    Told told;

private:
    // Declared before the daemon, so that the folder with its socket is removed only after the
    // process object is gone.
    TemporaryFolder folder_;
    QProcess daemon_;
    std::unique_ptr<QDBusConnection> player_;
    std::unique_ptr<QDBusConnection> client_;
};

// Each call, with and without a next movie, and what the player is asked for.
TEST_F(MprisServiceTest, CallsAskThePlayerWithinTheMovieAndTheLimits)
{
    service->SetTrack(MediaTrack{QStringLiteral("movie"), QStringLiteral("file:///movie.avi"), Length});
    // Read after SetTrack, as the id belongs to the movie just set.
    const QDBusObjectPath track(service->TrackId());
    const QDBusObjectPath other(QStringLiteral("/org/zarvio/Zarvio/track/999"));
    const struct
    {
        const char* what;
        // Decides what a seek past the end becomes: Next when there is a next movie, otherwise the
        // plain SeekBy.
        bool canGoNext;
        std::function<void()> call;
        QStringList expected;
    } cases[] = {
        {"a seek within the movie",
         true,
         [&] { Call(Player, "Seek", {qlonglong{1'000'000}}); },
         {"SeekBy 1000000"}},
        {"a seek back", true, [&] { Call(Player, "Seek", {qlonglong{-5'000'000}}); }, {"SeekBy -5000000"}},
        {"a seek past the end", true, [&] { Call(Player, "Seek", {qlonglong{3'000'000}}); }, {"Next"}},
        {"past the end of the last movie",
         false,
         [&] { Call(Player, "Seek", {qlonglong{3'000'000}}); },
         {"SeekBy 3000000"}},
        {"a position of this movie",
         true,
         [&] {
             // SetPosition takes an object path and a 64-bit integer, so both arguments are given
             // in exactly those types.
             Call(Player, "SetPosition", {QVariant::fromValue(track), qlonglong{10'000'000}});
         },
         {"SetPosition 10000000"}},
        {"its very end",
         true,
         [&] {
             // The end itself still counts as inside the movie; one microsecond more, as below,
             // asks nothing.
             Call(Player, "SetPosition", {QVariant::fromValue(track), qlonglong{Length}});
         },
         {"SetPosition 30000000"}},
        {"a position of another movie",
         true,
         [&] {
             // An id other than the current movie's is ignored, so a late request cannot move a
             // movie it was not meant for.
             Call(Player, "SetPosition", {QVariant::fromValue(other), qlonglong{10'000'000}});
         },
         {}},
        {"a position before the start",
         true,
         [&] {
             // Positions outside 0 to Length are dropped, unlike rates and volumes, which are
             // brought to the nearest limit.
             Call(Player, "SetPosition", {QVariant::fromValue(track), qlonglong{-1}});
         },
         {}},
        {"a position past the end",
         true,
         [&] {
             Call(Player, "SetPosition", {QVariant::fromValue(track), qlonglong{Length + 1}});
         },
         {}},
        {"a rate above the fastest", true, [&] { Set("Rate", 10.0); }, {"SetRate 4"}},
        {"a rate below the slowest", true, [&] { Set("Rate", 0.1); }, {"SetRate 0.25"}},
        {"a rate of 0", true, [&] { Set("Rate", 0.0); }, {"Pause"}},
        {"a volume above full", true, [&] { Set("Volume", 1.5); }, {"SetVolume 1"}},
        {"a volume below silence", true, [&] { Set("Volume", -0.5); }, {"SetVolume 0"}},
        {"a volume that is no number", true, [&] { Set("Volume", std::nan("")); }, {}},
        {"a rate that is no number", true, [&] { Set("Rate", std::nan("")); }, {}},
        {"a local file",
         true,
         [&] { Call(Player, "OpenUri", {"file:///movies/a%20b.avi"}); },
         {"Open /movies/a b.avi"}},
        {"a stream", true, [&] { Call(Player, "OpenUri", {"https://example.org/a.avi"}); }, {}},
    };
    for (const auto& c : cases) {
        service->SetSteps(c.canGoNext, false);
        // Emptied for each case, so that an expected empty list proves this call asked nothing.
        asked.clear();
        c.call();
        EXPECT_EQ(asked, c.expected) << c.what << ": " << asked.join("; ").toStdString();
    }
    EXPECT_EQ(Get("Position").toLongLong(), Position) << "read when asked";
}

// Without a movie nothing can be sought, and a position is no position.
TEST_F(MprisServiceTest, WithoutAMovieSeeksAskNothing)
{
    service->SetTrack(MediaTrack{QStringLiteral("movie"), QStringLiteral("file:///movie.avi"), Length});
    // Kept from while the movie was set, so the SetPosition below carries an id that was valid a
    // moment ago.
    const QDBusObjectPath track(service->TrackId());
    service->SetTrack(std::nullopt);
    Call(Player, "Seek", {qlonglong{1'000'000}});
    Call(Player, "SetPosition", {QVariant::fromValue(track), qlonglong{10'000'000}});
    EXPECT_TRUE(asked.isEmpty()) << asked.join("; ").toStdString();
    // The Position callback would still say 28'000'000; without a movie the service answers 0
    // instead.
    EXPECT_EQ(Get("Position").toLongLong(), 0);
    EXPECT_FALSE(Get("CanSeek").toBool());
}

// Each change is told once, with its new value; what did not change is not told.
TEST_F(MprisServiceTest, EveryChangeIsToldOnceWithItsValue)
{
    service->SetVolume(0.5);
    // The same value again must send nothing: six calls, five signals.
    service->SetVolume(0.5);
    service->SetStatus(MprisService::Status::Playing);
    service->SetRate(1.1);
    // Only the first flag differs from before, so the signal carries CanGoNext alone.
    service->SetSteps(true, false);
    service->SetTrack(MediaTrack{QStringLiteral("A title"), QStringLiteral("file:///a.avi"), Length});
    Get("Volume"); // a round trip: every signal sent before its answer has come
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.Signals.size() >= 5; }, 5000)) << told.Signals.size();
    // Time for a sixth signal to show up, which the wait for at least five would miss.
    QTest::qWait(100);
    ASSERT_EQ(told.Signals.size(), 5);
    EXPECT_EQ(told.Signals[0], (QVariantMap{{"Volume", 0.5}}));
    EXPECT_EQ(told.Signals[1], (QVariantMap{{"PlaybackStatus", "Playing"}}));
    EXPECT_EQ(told.Signals[2], (QVariantMap{{"Rate", 1.1}}));
    EXPECT_EQ(told.Signals[3], (QVariantMap{{"CanGoNext", true}}));
    const QVariantMap& track = told.Signals[4];
    EXPECT_TRUE(track.value("CanSeek").toBool() && track.value("CanPlay").toBool() &&
                track.value("CanPause").toBool());
    QVariantMap metadata;
    // A map nested in a variant arrives still packed as a QDBusArgument and has to be streamed out
    // before its keys can be read.
    track.value("Metadata").value<QDBusArgument>() >> metadata;
    EXPECT_EQ(metadata.value("xesam:title").toString(), "A title");
    EXPECT_EQ(metadata.value("xesam:url").toString(), "file:///a.avi");
    EXPECT_EQ(metadata.value("mpris:length").toLongLong(), Length);
    EXPECT_EQ(metadata.value("mpris:trackid").value<QDBusObjectPath>().path(), service->TrackId());
}

} // namespace

#include "MprisServiceTest.moc"
