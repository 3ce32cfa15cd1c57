#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QThread>
#include <string>
#include <vector>

class PlayerService;

// One player for the desktop session: the first start takes the player's name on the session bus;
// a later start that names files hands them to it and ends. Every wait on the bus is bounded, and
// the player that holds the name answers from a thread of its own, so a busy window never holds
// up a later start.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        Ours,   // this process is the session's player now
        Taken,  // another player holds the name
        Failed, // the bus did not answer in time, or refused
    };

    explicit SingleInstance(const QDBusConnection& bus, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Asks the bus for the player's name, waiting at most `limitMs`. While the name is ours,
    // parameters handed over by later starts come out of ParametersHanded on this object's thread.
    Claim ClaimName(int limitMs);

    // Hands the parameters (paths absolute, as bytes) to the player that holds the name. True
    // when it took them within `limitMs`.
    bool HandOver(const std::vector<std::string>& params, int limitMs);

signals:
    void ParametersHanded(const std::vector<std::string>& params);

private:
    QDBusConnection bus_;
    QThread thread_;
    PlayerService* service_ = nullptr; // lives on thread_
};
