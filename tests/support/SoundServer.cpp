/*
 * Runs pactl as a child process and reads volumes out of its text, and runs a separate pulseaudio
 * whose sink writes into a named pipe. The constructor changes this process's environment, so
 * later pactl calls reach that server. Start launches the server, asks it through Pactl until it
 * answers, and then lets cat copy the pipe into a file whose size PlayedBytes reports. Kill and
 * Start can follow each other on one object, as both reuse the same two QProcess members.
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

std::optional<QString> Pactl(const QStringList& arguments)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    // The wait is bounded, so a server halted by SIGSTOP costs five seconds and gives nullopt
    // instead of hanging the test.
    if (!pactl.waitForFinished(5000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(pactl.readAllStandardOutput());
}

std::vector<uint32_t> SinkVolume(const QString& sink)
{
    std::vector<uint32_t> volumes;
    const auto shown = Pactl({QStringLiteral("get-sink-volume"), sink});
    if (!shown)
        return volumes;
    // Takes the number between a colon and a slash. The percentages come after a slash, so they do
    // not match.
    static const QRegularExpression channel(QStringLiteral(R"(:\s*(\d+)\s*/)"));
    for (const auto& match : channel.globalMatch(*shown))
        volumes.push_back(match.captured(1).toUInt());
    return volumes;
}

std::vector<uint32_t> StreamVolume(const QString& application, int* index)
{
    // Set before pactl runs, so that a failed call leaves -1 too.
    if (index)
        *index = -1;
    std::vector<uint32_t> volumes;
    const auto shown = Pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!shown)
        return volumes;
    static const QRegularExpression volumeLine(QStringLiteral(R"(^\s*Volume:(.*)$)"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression channel(QStringLiteral(R"(:\s*(\d+)\s*/)"));
    // Splitting on the heading leaves each piece starting with its index: "Sink Input #42" becomes
    // "42", which the first line yields below.
    for (const QString& stream : shown->split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts)) {
        if (!stream.contains(QStringLiteral("application.name = \"%1\"").arg(application)))
            continue;
        if (index)
            *index = stream.section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
        const QRegularExpressionMatch line = volumeLine.match(stream);
        for (const auto& match : channel.globalMatch(line.captured(1)))
            volumes.push_back(match.captured(1).toUInt());
        break;
    }
    return volumes;
}

struct PrivateSoundServer::Processes
{
    QProcess server;
    QProcess drain;
};

PrivateSoundServer::PrivateSoundServer(const QString& folder) : folder_(folder), processes_(new Processes)
{
    QDir(folder_).mkpath("xdg/pulse");
    QDir(folder_).mkpath("state");
    QFile::setPermissions(folder_ + "/xdg", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (folder_ + "/xdg").toLocal8Bit());
    qputenv("PULSE_RUNTIME_PATH", (folder_ + "/xdg/pulse").toLocal8Bit());
    qputenv("PULSE_STATE_PATH", (folder_ + "/state").toLocal8Bit());
    qputenv("PULSE_COOKIE", (folder_ + "/cookie").toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + folder_ + "/xdg/pulse/native").toLocal8Bit());
}

PrivateSoundServer::~PrivateSoundServer()
{
    Kill();
    delete processes_;
}

bool PrivateSoundServer::Start()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", folder_);
    QProcess& server = processes_->server;
    QProcess& drain = processes_->drain;
    for (QProcess* process : {&server, &drain}) {
        process->setProcessEnvironment(environment);
        // A server left stopped by a test that died must not outlive it.
        process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }
    server.setProgram("pulseaudio");
    // Without daemonizing, the server stays the direct child, so processId() is the process that
    // Stop and Continue signal. -n skips the default script, leaving the modules given here.
    server.setArguments(
        {"--daemonize=no", "-n", "--exit-idle-time=-1", "--log-target=file:" + folder_ + "/pulse.log", "-L",
         "module-pipe-sink sink_name=testsink file=" + folder_ + "/sink.fifo use_system_clock_for_timing=yes",
         "-L", "module-native-protocol-unix auth-anonymous=1"});
    server.start();
    if (!server.waitForStarted())
        return false;
    for (int tries = 0; tries < 100 && !Pactl({"info"}); ++tries)
        QThread::msleep(50);
    // The loop also ends when its tries run out, so the answer is asked for once more.
    if (!Pactl({"info"}))
        return false;
    // Keep the pipe drained so the sink never blocks, and keep what it played to count it.
    drain.setStandardOutputFile(folder_ + "/played");
    // cat needs the pipe to exist, hence its start after the server answers. The output file is
    // truncated at each start, which resets PlayedBytes.
    drain.start("cat", {folder_ + "/sink.fifo"});
    return drain.waitForStarted();
}

void PrivateSoundServer::Kill()
{
    for (QProcess* process : {&processes_->server, &processes_->drain})
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
}

// The server must be running: processId() is 0 otherwise, and kill with 0 signals the caller's
// whole process group. Continue needs the same.
void PrivateSoundServer::Stop()
{
    ::kill(static_cast<pid_t>(processes_->server.processId()), SIGSTOP);
}

void PrivateSoundServer::Continue()
{
    ::kill(static_cast<pid_t>(processes_->server.processId()), SIGCONT);
}

qint64 PrivateSoundServer::PlayedBytes() const
{
    return QFileInfo(folder_ + "/played").size();
}
