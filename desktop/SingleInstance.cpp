#include "desktop/SingleInstance.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QList>

namespace {

const QString Name = QStringLiteral("org.zarvio.Zarvio");
const QString Path = QStringLiteral("/org/zarvio/Zarvio");
const QString Interface = QStringLiteral("org.zarvio.Zarvio.Player");

// RequestName's flag and answers.
constexpr uint DoNotQueue = 4;
constexpr uint PrimaryOwner = 1;
constexpr uint AlreadyOwner = 4;

} // namespace

// The object on the bus. It answers on its own thread at once and passes the parameters on; the
// UI thread opens them when it comes to it. Paths travel as bytes, as the file system names them.
class PlayerService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zarvio.Zarvio.Player")
public:
    using QObject::QObject;

public slots:
    void Open(const QList<QByteArray>& params)
    {
        std::vector<std::string> bytes;
        for (const QByteArray& param : params)
            bytes.push_back(param.toStdString());
        emit Opened(bytes);
    }

signals:
    void Opened(const std::vector<std::string>& params);
};

SingleInstance::SingleInstance(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus)
{
    qDBusRegisterMetaType<QList<QByteArray>>();
    qRegisterMetaType<std::vector<std::string>>();
}

SingleInstance::~SingleInstance()
{
    if (service_ != nullptr) {
        bus_.unregisterObject(Path);
        thread_.quit();
        thread_.wait();
        delete service_;
    }
}

SingleInstance::Claim SingleInstance::ClaimName(int limitMs)
{
    if (!bus_.isConnected())
        return Claim::Failed;
    // The object is on the bus before the name, so no start that finds the name misses it.
    service_ = new PlayerService;
    service_->moveToThread(&thread_);
    connect(service_, &PlayerService::Opened, this, &SingleInstance::ParametersHanded);
    thread_.start();
    bus_.registerObject(Path, service_, QDBusConnection::ExportAllSlots);

    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << Name << DoNotQueue;
    const QDBusMessage reply = bus_.call(request, QDBus::Block, limitMs);
    const uint answer = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                            ? reply.arguments().constFirst().toUInt()
                            : 0;
    if (answer == PrimaryOwner || answer == AlreadyOwner)
        return Claim::Ours;
    bus_.unregisterObject(Path);
    thread_.quit();
    thread_.wait();
    delete service_;
    service_ = nullptr;
    return reply.type() == QDBusMessage::ReplyMessage ? Claim::Taken : Claim::Failed;
}

bool SingleInstance::HandOver(const std::vector<std::string>& params, int limitMs)
{
    QList<QByteArray> bytes;
    for (const std::string& param : params)
        bytes << QByteArray::fromStdString(param);
    QDBusMessage call = QDBusMessage::createMethodCall(Name, Path, Interface, QStringLiteral("Open"));
    call << QVariant::fromValue(bytes);
    return bus_.call(call, QDBus::Block, limitMs).type() == QDBusMessage::ReplyMessage;
}

#include "SingleInstance.moc"
