#include "desktop/ScreenSaverInhibitor.h"

#include <utility>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");

// Sent without waiting for an answer: UnInhibit returns nothing, and a service that went away has
// dropped our inhibition with our connection anyway.
void SendUnInhibit(QDBusConnection& bus, uint cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
    call << cookie;
    bus.send(call);
}

} // namespace

// Qt makes the process's first connection to the session bus synchronously. Start-up has probed
// the bus before: this connection is made to a bus that answers, or fails at once.
ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent)
    : ScreenSaverInhibitor(QDBusConnection::sessionBus(), parent)
{}

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus)
{}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    if (cookie_)
        SendUnInhibit(bus_, *cookie_);
    if (pending_ != nullptr) {
        // The answer outlives us: its cookie is given back as soon as it comes.
        pending_->disconnect(this);
        pending_->setParent(nullptr);
        QObject::connect(pending_, &QDBusPendingCallWatcher::finished, pending_,
                         [bus = bus_](QDBusPendingCallWatcher* watcher) mutable {
                             const QDBusPendingReply<uint> reply = *watcher;
                             if (reply.isValid())
                                 SendUnInhibit(bus, reply.value());
                             watcher->deleteLater();
                         });
    }
}

void ScreenSaverInhibitor::Inhibit()
{
    wanted_ = true;
    if (pending_ != nullptr)
        askedAgain_ = true; // if this call fails, the service may have come since it was sent
    if (cookie_ || pending_ != nullptr || !bus_.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
    call << QStringLiteral("Zarvio") << QStringLiteral("Playing a movie");
    pending_ = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending_, &QDBusPendingCallWatcher::finished, this, &ScreenSaverInhibitor::Answered);
}

void ScreenSaverInhibitor::Release()
{
    wanted_ = false;
    if (cookie_) {
        SendUnInhibit(bus_, *cookie_);
        cookie_.reset();
    }
}

void ScreenSaverInhibitor::Answered(QDBusPendingCallWatcher* watcher)
{
    pending_ = nullptr;
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    const bool askedAgain = std::exchange(askedAgain_, false);
    // An error (no such service, a refusal) leaves the screen saver as it is; the next Inhibit
    // tries again, in case the service has come since, and one asked for while this call was on
    // its way tries at once.
    if (!reply.isValid()) {
        if (askedAgain && wanted_)
            Inhibit();
        return;
    }
    if (wanted_)
        cookie_ = reply.value();
    else
        SendUnInhibit(bus_, reply.value());
}
