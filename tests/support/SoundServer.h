#pragma once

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

// A PulseAudio of a test's own with a pipe sink "testsink", in a folder of its own, which the test
// may kill and start again. The constructor points this process (pactl, ALSA, the engine) at it;
// do that before anything here uses sound, since ALSA decides once per process where "default"
// leads. Children started afterwards inherit the environment. What the sink plays is counted.
class PrivateSoundServer
{
public:
    explicit PrivateSoundServer(const QString& folder);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    bool Start(); // returns once the server answers
    void Kill();  // SIGKILL, as a crash would
    void Stop();  // SIGSTOP: there, but not answering
    void Continue();

    // Bytes the sink has played since the server last started.
    qint64 PlayedBytes() const;

private:
    struct Processes;
    QString folder_;
    Processes* processes_;
};
