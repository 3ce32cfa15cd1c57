#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The sound server the test environment points at ($PULSE_SERVER), reached through pactl.

// Runs pactl with the arguments; nothing when it fails.
std::optional<QString> Pactl(const QStringList& arguments);

// The raw volumes of a sink's channels, as "front-left: 65535 / 100% / ..." shows them; empty when
// pactl fails.
std::vector<uint32_t> SinkVolume(const QString& sink = QStringLiteral("@DEFAULT_SINK@"));

// The raw volumes of the first playback stream whose application is `application`, and its index
// for pactl; empty, and -1, while there is none.
std::vector<uint32_t> StreamVolume(const QString& application, int* index = nullptr);
// Whether that stream is muted on the server; nothing while there is none.
std::optional<bool> StreamMuted(const QString& application);

// A PulseAudio of a test's own with a pipe sink "testsink", in a folder of its own, which the test
// may kill and start again. What the sink plays is counted.
//
// By default the constructor points this process (pactl, ALSA, the engine) at it; do that before
// anything here uses sound, since ALSA decides once per process where "default" leads. Children
// started afterwards inherit the environment. A server made to be reached only by its own calls
// leaves the environment alone: the test points what it wants at Address() (PULSE_SERVER), and
// the rest of the process keeps the sound server it had.
class PrivateSoundServer
{
public:
    enum class Reach {
        ThisProcess,  // this process's environment leads to the server
        OwnCallsOnly, // only the server's own pactl calls (Streams) and what is pointed at Address()
    };

    explicit PrivateSoundServer(const QString& folder, Reach reach = Reach::ThisProcess);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    bool Start(); // returns once the server answers
    void Kill();  // SIGKILL, as a crash would
    void Stop();  // SIGSTOP: there, but not answering
    void Continue();

    // Bytes the sink has played since the server last started.
    qint64 PlayedBytes() const;

    // Where the server listens, as PULSE_SERVER names it ("unix:<folder>/xdg/pulse/native").
    QString Address() const;
    // The streams playing on the server, asked by pactl of this server whatever this process's
    // environment says; -1 while it does not answer.
    int Streams() const;

private:
    struct Processes;
    QProcessEnvironment Environment() const; // this process's, leading to the server
    std::optional<QString> OwnPactl(const QStringList& arguments) const;

    QString folder_;
    Processes* processes_;
};
