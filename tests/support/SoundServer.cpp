/*
 * Runs a PulseAudio server of a test's own and reads volumes, mute states and streams by parsing
 * what pactl prints. The free functions ask whichever server the process environment names, while
 * PrivateSoundServer's own queries go to its socket. Constructing with Reach::ThisProcess points
 * the process environment at the private server, so the free functions reach it too. The
 * constructor only prepares folders and variables; Start must succeed before there is a server to
 * query, stop or continue.
 */
#include "tests/support/SoundServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <QRegularExpression>
#include <signal.h>
#include <sys/prctl.h>

namespace {

// Gives no value when pactl can't start, takes over 5 seconds, crashes or exits with an error, so
// callers can tell a failed query from empty output.
std::optional<QString> RunPactl(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess pactl;
    pactl.setProcessEnvironment(environment);
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(5000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(pactl.readAllStandardOutput());
}

} // namespace

std::optional<QString> Pactl(const QStringList& arguments)
{
    return RunPactl(arguments, QProcessEnvironment::systemEnvironment());
}

// One raw volume per channel, in pactl's order; empty when the query fails.
std::vector<uint32_t> SinkVolume(const QString& sink)
{
    std::vector<uint32_t> volumes;
    const auto shown = Pactl({QStringLiteral("get-sink-volume"), sink});
    if (!shown)
        return volumes;
    // Takes the number between a colon and a slash: "front-left: 65536 / 100% / 0.00 dB" gives
    // 65536, and the percentage is passed over.
    static const QRegularExpression channel(QStringLiteral(R"(:\s*(\d+)\s*/)"));
    for (const auto& match : channel.globalMatch(*shown))
        volumes.push_back(match.captured(1).toUInt());
    return volumes;
}

// Reads the first stream whose application name matches exactly. Without one the result is empty
// and the index stays -1.
std::vector<uint32_t> StreamVolume(const QString& application, int* index)
{
    if (index)
        *index = -1;
    std::vector<uint32_t> volumes;
    const auto shown = Pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!shown)
        return volumes;
    static const QRegularExpression volumeLine(QStringLiteral(R"(^\s*Volume:(.*)$)"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression channel(QStringLiteral(R"(:\s*(\d+)\s*/)"));
    for (const QString& stream : shown->split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts)) {
        if (!stream.contains(QStringLiteral("application.name = \"%1\"").arg(application)))
            continue;
        // Splitting on "Sink Input #" leaves the stream's number alone on the first line of its
        // block.
        if (index)
            *index = stream.section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
        // Channels are searched for in the Volume line only, so similar text elsewhere in the
        // block can't add numbers.
        const QRegularExpressionMatch line = volumeLine.match(stream);
        for (const auto& match : channel.globalMatch(line.captured(1)))
            volumes.push_back(match.captured(1).toUInt());
        break;
    }
    return volumes;
}

// No value means the query failed or no matching stream showed a Mute line, which differs from a
// stream that isn't muted.
std::optional<bool> StreamMuted(const QString& application)
{
    const auto shown = Pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!shown)
        return std::nullopt;
    static const QRegularExpression muteLine(QStringLiteral(R"(^\s*Mute:\s*(\w+))"),
                                             QRegularExpression::MultilineOption);
    for (const QString& stream : shown->split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts))
        if (stream.contains(QStringLiteral("application.name = \"%1\"").arg(application)))
            if (const QRegularExpressionMatch line = muteLine.match(stream); line.hasMatch())
                return line.captured(1) == QLatin1String("yes");
    return std::nullopt;
}

struct PrivateSoundServer::Processes
{
    QProcess server;
    QProcess drain;
};

PrivateSoundServer::PrivateSoundServer(const QString& folder, Reach reach)
    : folder_(folder), processes_(new Processes)
{
    QDir(folder_).mkpath("xdg/pulse");
    QDir(folder_).mkpath("state");
    // Owner-only access is what the XDG specification demands of a runtime directory.
    QFile::setPermissions(folder_ + "/xdg", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (reach == Reach::ThisProcess) {
        const QProcessEnvironment leading = Environment();
        for (const char* name :
             {"XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH", "PULSE_COOKIE", "PULSE_SERVER"})
            qputenv(name, leading.value(QString::fromLatin1(name)).toLocal8Bit());
    }
}

// Inherits the rest of the system environment and overrides only what leads a PulseAudio client or
// server to this folder.
QProcessEnvironment PrivateSoundServer::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", folder_ + "/xdg");
    environment.insert("PULSE_RUNTIME_PATH", folder_ + "/xdg/pulse");
    environment.insert("PULSE_STATE_PATH", folder_ + "/state");
    environment.insert("PULSE_COOKIE", folder_ + "/cookie");
    environment.insert("PULSE_SERVER", Address());
    return environment;
}

// Must stay in step with PULSE_RUNTIME_PATH, as the server puts its socket, named native, in there
// by default.
QString PrivateSoundServer::Address() const
{
    return "unix:" + folder_ + "/xdg/pulse/native";
}

std::optional<QString> PrivateSoundServer::OwnPactl(const QStringList& arguments) const
{
    return RunPactl(arguments, Environment());
}

// The short listing has one line per stream, so newlines count them; -1 means the server gave no
// answer.
int PrivateSoundServer::Streams() const
{
    const auto shown = OwnPactl({"list", "short", "sink-inputs"});
    return shown ? static_cast<int>(shown->count(QLatin1Char('\n'))) : -1;
}

PrivateSoundServer::~PrivateSoundServer()
{
    Kill();
    delete processes_;
}

// Returns true once the server answers and the drain has started.
bool PrivateSoundServer::Start()
{
    QProcessEnvironment environment = Environment();
    environment.insert("HOME", folder_);
    QProcess& server = processes_->server;
    QProcess& drain = processes_->drain;
    for (QProcess* process : {&server, &drain}) {
        process->setProcessEnvironment(environment);
        // A server left stopped by a test that died must not outlive it.
        process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }
    server.setProgram("pulseaudio");
    // Without daemonizing, the server stays the child whose process id Stop, Continue and Kill
    // use. -n skips the default startup script, leaving just the two modules loaded here, and the
    // idle time of -1 keeps the server up without clients.
    server.setArguments(
        {"--daemonize=no", "-n", "--exit-idle-time=-1", "--log-target=file:" + folder_ + "/pulse.log", "-L",
         "module-pipe-sink sink_name=testsink file=" + folder_ + "/sink.fifo use_system_clock_for_timing=yes",
         "-L", "module-native-protocol-unix auth-anonymous=1"});
    server.start();
    if (!server.waitForStarted())
        return false;
    // A started process may not be listening yet, so it is asked up to 100 times with 50 ms
    // pauses, about 5 seconds plus the time the queries take.
    for (int tries = 0; tries < 100 && !OwnPactl({"info"}); ++tries)
        QThread::msleep(50);
    if (!OwnPactl({"info"}))
        return false;
    // Keep the pipe drained so the sink never blocks, and keep what it played to count it.
    drain.setStandardOutputFile(folder_ + "/played");
    // Started only now because the pipe sink creates the fifo, and cat would fail on a missing
    // file.
    drain.start("cat", {folder_ + "/sink.fifo"});
    return drain.waitForStarted();
}

// SIGKILL also ends a server halted by Stop. The state check makes a repeated call, or one before
// Start, do nothing.
void PrivateSoundServer::Kill()
{
    for (QProcess* process : {&processes_->server, &processes_->drain})
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
}

// Freezes the started server without closing its connections, so clients get no answer until
// Continue.
void PrivateSoundServer::Stop()
{
    ::kill(static_cast<pid_t>(processes_->server.processId()), SIGSTOP);
}

void PrivateSoundServer::Continue()
{
    ::kill(static_cast<pid_t>(processes_->server.processId()), SIGCONT);
}

// Size of what the drain has written so far, looked up afresh on each call; 0 before the file
// exists.
qint64 PrivateSoundServer::PlayedBytes() const
{
    return QFileInfo(folder_ + "/played").size();
}
