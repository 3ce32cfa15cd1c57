/*
 * Shows the player on D-Bus as an MPRIS media player and takes orders from the clients there. Two
 * adaptors, children of the service, answer property reads from its stored state and turn calls
 * into the callbacks in MediaRequests; they store nothing themselves. News goes the other way: the
 * player calls the service's setters, which keep the value and announce it with PropertiesChanged,
 * and TellSought for a jump in position. Claim has to succeed before those property changes are
 * sent, but values set earlier are kept and can be read afterwards.
 */
#include "desktop/MprisService.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <unistd.h>
#include <utility>

namespace {

const QString PlayerName = QStringLiteral("org.mpris.MediaPlayer2.zarvio");
const QString Path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// Track ids are object paths of the player's own, one per movie opened in this run.
const QString TrackPath = QStringLiteral("/org/zarvio/Zarvio/track/");
const QString NoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// RequestName's flag and answers.
constexpr uint DoNotQueue = 4;
constexpr uint PrimaryOwner = 1;
// The connection held the name before this request, as it does when Claim runs again after
// Release, which does not give the name back.
constexpr uint AlreadyOwner = 4;

// Stopped leaves the switch for the last return, so a value outside the enumeration reads as
// "Stopped" too.
QString StatusText(MprisService::Status status)
{
    switch (status) {
    case MprisService::Status::Playing:
        return QStringLiteral("Playing");
    case MprisService::Status::Paused:
        return QStringLiteral("Paused");
    case MprisService::Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

// Calling an empty std::function throws, so a request without a handler is passed over here.
void Call(const std::function<void()>& request)
{
    if (request)
        request();
}

// The answer to RequestName: 0 when there is none.
uint RequestName(QDBusConnection& bus, const QString& name, int limitMs)
{
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << name << DoNotQueue;
    // Blocks the calling thread until the bus answers or `limitMs` runs out.
    const QDBusMessage reply = bus.call(request, QDBus::Block, limitMs);
    // An error or a timeout comes back as a message of another type and gives 0, which is none of
    // the bus's own answers (1 to 4).
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
               ? reply.arguments().constFirst().toUInt()
               : 0;
}

} // namespace

// org.mpris.MediaPlayer2: who the player is and what it opens.
class MprisRoot : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    explicit MprisRoot(MprisService* service) : QDBusAbstractAdaptor(service), service_(*service) {}

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Zarvio"); }
    QString DesktopEntry() const { return QStringLiteral("org.zarvio.Zarvio"); }
    QStringList SupportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList SupportedMimeTypes() const { return service_.MimeTypes(); }

public slots:
    void Raise() { Call(service_.Requests().Raise); }
    void Quit() { Call(service_.Requests().Quit); }

private:
    MprisService& service_;
};

// org.mpris.MediaPlayer2.Player: the transport, the movie, its position, volume and speed.
class MprisPlayer : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ MinimumRate)
    Q_PROPERTY(double MaximumRate READ MaximumRate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ HasTrack)
    Q_PROPERTY(bool CanPause READ HasTrack)
    Q_PROPERTY(bool CanSeek READ HasTrack)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    explicit MprisPlayer(MprisService* service) : QDBusAbstractAdaptor(service), service_(*service)
    {
        // Qt relays a signal of an exported adaptor to the bus. Clients learn of a jump from this
        // one, since Position is never among the properties that Changed announces.
        connect(service, &MprisService::Sought, this, [this](int64_t position) { emit Seeked(position); });
    }

    QString PlaybackStatus() const { return StatusText(service_.GetStatus()); }
    double Rate() const { return service_.Rate(); }
    void SetRate(double rate)
    {
        // A rate of 0 is a pause, as the interface has it; others are held within the limits.
        if (std::isnan(rate))
            return;
        // Negative rates pause as well. With limits of 0.5 and 2, a request for 5 becomes 2 and
        // one for 0.1 becomes 0.5.
        if (rate <= 0)
            Pause();
        else if (service_.Requests().SetRate)
            service_.Requests().SetRate(std::clamp(rate, MinimumRate(), MaximumRate()));
    }
    QVariantMap Metadata() const { return service_.Metadata(); }
    double Volume() const { return service_.Volume(); }
    void SetVolume(double volume)
    {
        // NaN is dropped first because its comparisons are all false and std::clamp would let it
        // through. A request for 1.4 is passed on as 1.0.
        if (!std::isnan(volume) && service_.Requests().SetVolume)
            service_.Requests().SetVolume(std::clamp(volume, 0.0, 1.0));
    }
    qlonglong Position() const
    {
        // Asked of the player at each read, as the position moves all the time and no copy is
        // kept. MPRIS counts in microseconds and nothing is converted here, so the callback has to
        // use that unit.
        return service_.HasTrack() && service_.Requests().Position ? service_.Requests().Position() : 0;
    }
    double MinimumRate() const { return service_.MinimumRate(); }
    double MaximumRate() const { return service_.MaximumRate(); }
    bool CanGoNext() const { return service_.CanGoNext(); }
    bool CanGoPrevious() const { return service_.CanGoPrevious(); }
    bool HasTrack() const { return service_.HasTrack(); }
    bool CanControl() const { return true; }

public slots:
    void Next() { Call(service_.Requests().Next); }
    void Previous() { Call(service_.Requests().Previous); }
    void Pause() { Call(service_.Requests().Pause); }
    void PlayPause() { Call(service_.Requests().PlayPause); }
    void Stop() { Call(service_.Requests().Stop); }
    void Play() { Call(service_.Requests().Play); }
    void Seek(qlonglong Offset)
    {
        // For a movie of 100 s at 95 s, an offset of 10 s makes 105 s and goes to the next movie.
        // Without a next one the callback gets the 10 s unchanged and has to keep within the movie
        // itself, as it does for an offset that leads before the start.
        if (!service_.HasTrack() || !service_.Requests().SeekBy)
            return;
        // Past the end is the next movie, as the interface has it; at the last one, the last frame.
        if (Position() + Offset > service_.TrackLength() && service_.CanGoNext())
            Next();
        else
            service_.Requests().SeekBy(Offset);
    }
    // Only local files: the player opens nothing else.
    void OpenUri(const QString& Uri)
    {
        const QUrl url(Uri);
        if (url.isLocalFile() && service_.Requests().Open)
            service_.Requests().Open(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    // A position for another movie than the one shown, or outside it, is ignored.
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position)
    {
        // The id guards against a client that still acts on the previous movie's metadata, since
        // SetTrack gives out a new one each time. Both ends, 0 and the full length, are accepted.
        if (service_.HasTrack() && TrackId.path() == service_.TrackId() && Position >= 0 &&
            Position <= service_.TrackLength() && service_.Requests().SetPosition)
            service_.Requests().SetPosition(Position);
    }

signals:
    void Seeked(qlonglong Position);

private:
    MprisService& service_;
};

MprisService::MprisService(const QDBusConnection& bus, MediaRequests requests, QStringList mimeTypes,
                           double minimumRate, double maximumRate, QObject* parent)
    : QObject(parent), bus_(bus), requests_(std::move(requests)), mimeTypes_(std::move(mimeTypes)),
      minimumRate_(minimumRate), maximumRate_(maximumRate)
{
    // As children of the service they are its adaptors, which Claim exports with the object, and
    // they are deleted with it. So they are made here, before the object can be registered, and
    // their references to the service stay valid.
    new MprisRoot(this);
    new MprisPlayer(this);
}

MprisService::~MprisService()
{
    Release();
}

// Takes the object off the bus and stops the announcements of Changed. It may run more than once:
// the second time there is nothing registered to remove.
void MprisService::Release()
{
    if (registered_)
        bus_.unregisterObject(Path);
    registered_ = false;
    // The name goes with the connection, at the process's end; asking the bus for it back here
    // would be a wait on the bus without a limit.
    name_.clear();
}

// True once a name is owned. Every failure leaves the object unregistered and `name_` empty, so
// the player runs on without being seen on the bus.
bool MprisService::Claim(int limitMs)
{
    if (!bus_.isConnected())
        return false;
    // The object is there before the name, so no client that finds the name misses it.
    registered_ = bus_.registerObject(Path, this, QDBusConnection::ExportAdaptors);
    if (!registered_)
        return false;
    // A second player of the session (a new window) answers under a name of its own process.
    for (const QString& name :
         {PlayerName, PlayerName + QStringLiteral(".instance") + QString::number(::getpid())}) {
        // Each try can wait for the whole limit. When another process owns the plain name, the bus
        // refuses at once instead of queueing, and the loop goes on to the name with the process
        // id, such as one ending in ".instance4711".
        const uint answer = RequestName(bus_, name, limitMs);
        if (answer == PrimaryOwner || answer == AlreadyOwner) {
            name_ = name;
            return true;
        }
        // No usable answer: trying the second name could cost another full wait, so the loop ends.
        if (answer == 0)
            break;
    }
    Release();
    return false;
}

QVariantMap MprisService::Metadata() const
{
    QVariantMap metadata;
    // Without a movie the map holds just the id that MPRIS reserves for "no track".
    if (!track_) {
        metadata.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(NoTrack)));
        return metadata;
    }
    // The variant types matter to clients: the id has to travel as an object path, not a string,
    // and the length as a 64-bit integer.
    metadata.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId_)));
    metadata.insert(QStringLiteral("mpris:length"), QVariant::fromValue(qlonglong{track_->Length}));
    metadata.insert(QStringLiteral("xesam:title"), track_->Title);
    metadata.insert(QStringLiteral("xesam:url"), track_->Url);
    return metadata;
}

void MprisService::SetStatus(Status status)
{
    // A repeated value sends nothing, so the player can report its state as often as it likes.
    if (status == status_)
        return;
    status_ = status;
    Changed({{QStringLiteral("PlaybackStatus"), StatusText(status)}});
}

void MprisService::SetTrack(const std::optional<MediaTrack>& track)
{
    // Closing when nothing is open is no change. Setting a movie always counts as one, even the
    // same movie again.
    if (!track && !track_)
        return;
    track_ = track;
    // The number only grows, so an id is not used twice in a run: after ".../track/2" comes
    // ".../track/3", even when the movie was closed in between.
    trackId_ = track ? TrackPath + QString::number(++tracks_) : QString();
    const bool can = track.has_value();
    // The three flags all follow from having a movie, so they change together with the metadata.
    // Metadata() reads `track_` and `trackId_`, which must be set before this.
    Changed({{QStringLiteral("Metadata"), Metadata()},
             {QStringLiteral("CanPlay"), can},
             {QStringLiteral("CanPause"), can},
             {QStringLiteral("CanSeek"), can}});
}

void MprisService::SetVolume(double volume)
{
    if (volume == volume_)
        return;
    volume_ = volume;
    Changed({{QStringLiteral("Volume"), volume}});
}

void MprisService::SetRate(double rate)
{
    if (rate == rate_)
        return;
    rate_ = rate;
    Changed({{QStringLiteral("Rate"), rate}});
}

void MprisService::SetSteps(bool canGoNext, bool canGoPrevious)
{
    // Collects just the flags that differ, so that a change of both goes out as one signal.
    QVariantMap changed;
    if (canGoNext != canGoNext_)
        changed.insert(QStringLiteral("CanGoNext"), canGoNext);
    if (canGoPrevious != canGoPrevious_)
        changed.insert(QStringLiteral("CanGoPrevious"), canGoPrevious);
    // Stored before the signal is sent, so a client that reads the flags in answer to it gets the
    // new values.
    canGoNext_ = canGoNext;
    canGoPrevious_ = canGoPrevious;
    if (!changed.isEmpty())
        Changed(changed);
}

void MprisService::TellSought(int64_t position)
{
    // To be called after a jump, not for ordinary playing, during which clients reckon the
    // position from the rate.
    emit Sought(position);
}

void MprisService::Changed(const QVariantMap& properties)
{
    // Without a claimed name nothing is sent; the setters have stored the value by then, so it is
    // not lost.
    if (name_.isEmpty())
        return;
    // Built by hand because Qt's adaptors do not announce property changes themselves.
    QDBusMessage signal = QDBusMessage::createSignal(Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The empty list is for properties named as changed without their value; here each one comes
    // with its value.
    signal << PlayerInterface << properties << QStringList();
    bus_.send(signal);
}

#include "MprisService.moc"
