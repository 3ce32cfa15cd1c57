#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>

class QDBusPendingCallWatcher;

// Holds off the desktop's screen saver and screen blanking while a movie plays, through the
// org.freedesktop.ScreenSaver service on the session bus. Nothing here waits on the bus: the
// cookie of an inhibition arrives later, and a release asked for before it came is carried out
// when it comes. No session bus, or no such service on it, means no inhibition and no error.
class ScreenSaverInhibitor : public QObject
{
    Q_OBJECT
public:
    // On the user's session bus.
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    // On the given bus.
    explicit ScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent = nullptr);
    // Releases a held inhibition; one still asked for is released when its cookie comes.
    ~ScreenSaverInhibitor() override;

    // Asks for the screen saver to be held off; does nothing when it is held off or asked for.
    void Inhibit();
    // Lets the screen saver work again; does nothing when it is not held off.
    void Release();

    // True while the service holds an inhibition of ours.
    bool IsHeld() const { return cookie_.has_value(); }

private:
    void Answered(QDBusPendingCallWatcher* watcher);

    QDBusConnection bus_;
    bool wanted_ = false;
    QDBusPendingCallWatcher* pending_ = nullptr; // the Inhibit call not answered yet
    bool askedAgain_ = false;                    // Inhibit was asked for while that call was on its way
    std::optional<uint> cookie_;
};
