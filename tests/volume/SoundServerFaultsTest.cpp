// The knob, the mixer over ALSA and the panel's sounds against a PulseAudio of the test's own,
// which the tests restart, kill and stop (SIGSTOP) the way users' sound servers misbehave.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include "core/PlayerState.h"
#include "panel/Sounds.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SoundServer.h"
#include "volume/AlsaMixerApi.h"
#include "volume/MidiMixer.h"
#include "volume/PanelMixer.h"
#include "volume/VolumeSlider.h"

namespace {

using Clock = std::chrono::steady_clock;

// A PulseAudio with a pipe sink in a folder of its own. This process is pointed at it before
// anything here uses ALSA, which decides once per process where "default" leads.
class PrivateSoundServer
{
public:
    explicit PrivateSoundServer(const QString& folder) : folder_(folder)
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
    ~PrivateSoundServer() { Kill(); }

    bool Start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", folder_);
        for (QProcess* process : {&server_, &drain_}) {
            process->setProcessEnvironment(environment);
            // A server left stopped by a test that died must not outlive it.
            process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        }
        server_.setProgram("pulseaudio");
        server_.setArguments({"--daemonize=no", "-n", "--exit-idle-time=-1",
                              "--log-target=file:" + folder_ + "/pulse.log", "-L",
                              "module-pipe-sink sink_name=testsink file=" + folder_ +
                                  "/sink.fifo use_system_clock_for_timing=yes",
                              "-L", "module-native-protocol-unix auth-anonymous=1"});
        server_.start();
        if (!server_.waitForStarted())
            return false;
        for (int tries = 0; tries < 100 && !Pactl({"info"}); ++tries)
            QThread::msleep(50);
        if (!Pactl({"info"}))
            return false;
        // Keep the pipe drained so the sink never blocks.
        drain_.setStandardOutputFile(QProcess::nullDevice());
        drain_.start("cat", {folder_ + "/sink.fifo"});
        return drain_.waitForStarted();
    }

    void Kill()
    {
        for (QProcess* process : {&server_, &drain_})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
    }

    void Stop() { ::kill(static_cast<pid_t>(server_.processId()), SIGSTOP); }
    void Continue() { ::kill(static_cast<pid_t>(server_.processId()), SIGCONT); }

private:
    QString folder_;
    QProcess server_;
    QProcess drain_;
};

// How long a call on the UI thread took, in milliseconds.
template <class Call>
long long Timed(Call call)
{
    const auto start = Clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Drives the event loop until `done` holds or ten seconds pass.
template <class Predicate>
bool WaitFor(Predicate done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// The control panel's mixer and knob over ALSA's "default", which leads to the test's server.
class SoundServerFaults : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty())
            return;
        folder = new QTemporaryDir();
        server = new PrivateSoundServer(folder->path());
        started = server->Start();
    }
    static void TearDownTestSuite()
    {
        delete server;
        delete folder;
    }

    void SetUp() override
    {
        if (!started)
            GTEST_SKIP() << "no PulseAudio to start";
        ASSERT_TRUE(Pactl({"set-sink-volume", "testsink", "30%"}));
        Api = std::make_unique<AlsaMixerApi>(Patience());
        MidiMixer1 = CreateMidiMixer1(*Api, &Prompts, Errors);
        // The first connection of a process may take longer than a caller waits on a busy machine.
        ASSERT_TRUE(WaitFor([this] {
            MidiMixer1->ReopenIfLost();
            return MidiMixer1->HasControl(mctOutputVolume);
        }));
        Panel.resize(400, 160);
        Image3 = new QWidget(&Panel);
        Image3->setGeometry(VolumeSlider::KnobStartLeft, VolumeSlider::KnobTop, VolumeSlider::KnobWidth,
                            VolumeSlider::KnobHeight);
        new VolumeSlider(State, Image3, *MidiMixer1, Prompts);
    }

    // How long the mixer's callers wait for the sound server.
    virtual std::chrono::milliseconds Patience() const { return std::chrono::milliseconds(100); }

    void TearDown() override
    {
        if (!started)
            return;
        // Every test leaves a running server behind for the next.
        server->Continue();
        if (!Pactl({"info"})) {
            server->Kill();
            started = server->Start();
        }
    }

    void Send(QEvent::Type type, int panelX, Qt::MouseButtons buttons)
    {
        const QPointF local(panelX - Image3->x(), 5);
        QMouseEvent event(type, local, Image3->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(Image3, &event);
    }
    void Press(int x) { Send(QEvent::MouseButtonPress, x, Qt::LeftButton); }
    void Move(int x) { Send(QEvent::MouseMove, x, State.Dragging ? Qt::LeftButton : Qt::NoButton); }
    void Release(int x) { Send(QEvent::MouseButtonRelease, x, Qt::NoButton); }

    static inline QTemporaryDir* folder = nullptr;
    static inline PrivateSoundServer* server = nullptr;
    static inline bool started = false;

    ScriptedPrompts Prompts;
    std::ostringstream Errors;
    PlayerState State;
    std::unique_ptr<AlsaMixerApi> Api;
    std::unique_ptr<TMidiMixer> MidiMixer1;
    QWidget Panel;
    QWidget* Image3 = nullptr;
};

// Restarts are about reopening, not about waiting: a slow first connection to the new server (a
// busy machine, a sanitizer build) must not make the next write miss it.
class SoundServerRestarts : public SoundServerFaults
{
protected:
    std::chrono::milliseconds Patience() const override { return std::chrono::seconds(3); }
};

TEST_F(SoundServerRestarts, AfterARestartTheNextWriteReachesTheNewServerAndAnOutageShowsOneError)
{
    // 30% stands at place 281 (19660 of 65535).
    ASSERT_EQ(Image3->x(), 281);
    server->Kill();
    ASSERT_TRUE(server->Start());
    ASSERT_TRUE(Pactl({"set-sink-volume", "testsink", "50%"}));
    Press(290);
    Move(250); // the left end: silence
    Release(250);
    EXPECT_TRUE(WaitFor([] { return SinkVolume("testsink") == std::vector<uint32_t>{0, 0}; }));
    EXPECT_TRUE(Prompts.Errors.isEmpty());

    // Away for a while: one error however often the knob is moved.
    server->Kill();
    Press(280);
    for (int x = 280; x < 320; x += 4)
        Move(x);
    Release(320);
    EXPECT_EQ(Prompts.Errors,
              QStringList{"Multimedia System Error 6 - No device driver present in mixerSetControlDetails."});
    ASSERT_TRUE(server->Start());
    const int from = Image3->x() + 5;
    Press(from);
    Move(from + 20);
    Release(from + 20);
    const uint32_t wanted = VolumeSlider::VolumeForLeft(Image3->x());
    // 65535 of ours is 65536 of the server's.
    const uint32_t onServer = static_cast<uint32_t>(std::lround(wanted * 65536.0 / 65535.0));
    EXPECT_TRUE(WaitFor([onServer] {
        return SinkVolume("testsink") == std::vector<uint32_t>{onServer, onServer};
    }));
    EXPECT_EQ(Prompts.Errors.size(), 1);
}

TEST_F(SoundServerFaults, AStoppedServerNeverHoldsTheUserInterfaceAndTheVolumeCatchesUp)
{
    // Generous bounds: a stopped server held these calls for 20 s and more.
    constexpr long long Bound = 1500;
    server->Stop();

    Press(290); // 9 pixels into the knob at 281
    long long slowest = 0;
    for (int x = 300; x >= 279; x -= 3)
        slowest = std::max(slowest, Timed([&] { Move(x); }));
    Release(279);
    EXPECT_LT(slowest, Bound);
    EXPECT_LT(Timed([] { PlayClickSound(); }), Bound);
    EXPECT_LT(Timed([] { PlayWhooshSound(); }), Bound);

    // A mixer opened while the server is stopped gets no answer, and the program goes on.
    {
        std::unique_ptr<AlsaMixerApi> api;
        std::unique_ptr<TMidiMixer> mixer;
        std::ostringstream errors;
        EXPECT_LT(Timed([&] {
                      api = std::make_unique<AlsaMixerApi>();
                      mixer = CreateMidiMixer1(*api, &Prompts, errors);
                  }),
                  Bound);
        EXPECT_EQ(errors.str(), "Multimedia System Error 6 - No device driver present in mixerOpen\n");
        EXPECT_LT(Timed([&] { mixer->SetControlValue(mctOutputVolume, {100, 100}); }), Bound);
        EXPECT_LT(Timed([&] {
                      mixer.reset();
                      api.reset();
                  }),
                  Bound);
    }
    EXPECT_TRUE(Prompts.Errors.isEmpty());

    // Back again: the newest value the knob asked for reaches the server.
    server->Continue();
    const uint32_t wanted = VolumeSlider::VolumeForLeft(Image3->x());
    ASSERT_EQ(wanted, 1600u);
    EXPECT_TRUE(WaitFor([] {
        return SinkVolume("testsink") == std::vector<uint32_t>{1600, 1600};
    })) << SinkVolume("testsink").size();
    // The sounds play again: a click lasts as long as the sound, it is not skipped.
    bool heard = false;
    WaitFor([&heard] { return heard = heard || Timed([] { PlayClickSound(); }) >= 13; });
    EXPECT_TRUE(heard);
    EXPECT_TRUE(Prompts.Errors.isEmpty());
}

} // namespace
