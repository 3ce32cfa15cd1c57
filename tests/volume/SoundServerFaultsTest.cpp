// The knob, the mixer over the player's stream and the panel's sounds against a PulseAudio of the
// test's own, which the test stops (SIGSTOP) the way users' sound servers misbehave.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QWidget>

#include "core/PlayerState.h"
#include "panel/Sounds.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TemporaryFolder.h"
#include "volume/MidiMixer.h"
#include "volume/PanelMixer.h"
#include "volume/StreamMixerApi.h"
#include "volume/VolumeSlider.h"

namespace {

using Clock = std::chrono::steady_clock;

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

class SoundServerFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty())
            GTEST_SKIP() << "no PulseAudio to start";
        server = std::make_unique<PrivateSoundServer>(folder.Path());
        ASSERT_TRUE(server->Start());
    }

    void TearDown() override
    {
        if (server)
            server->Continue();
    }

    TemporaryFolder folder;
    std::unique_ptr<PrivateSoundServer> server;
    ScriptedPrompts Prompts;
    PlayerState State;
};

TEST_F(SoundServerFaults, AStoppedServerNeverHoldsTheUserInterface)
{
    // Generous bounds: a stopped server held such calls for 20 s and more.
    constexpr long long Bound = 1500;
    server->Stop();

    // The mixer over the player's stream is made, moved and dropped while the server does not answer.
    std::unique_ptr<StreamMixerApi> api;
    std::unique_ptr<TMidiMixer> mixer;
    std::ostringstream errors;
    EXPECT_LT(Timed([&] {
                  api = std::make_unique<StreamMixerApi>("Zarvio");
                  mixer = CreateMidiMixer1(*api, &Prompts, errors);
              }),
              Bound);
    EXPECT_EQ(errors.str(), "");
    QWidget panel;
    panel.resize(400, 160);
    auto* image3 = new QWidget(&panel);
    image3->setGeometry(VolumeSlider::KnobStartLeft, VolumeSlider::KnobTop, VolumeSlider::KnobWidth,
                        VolumeSlider::KnobHeight);
    new VolumeSlider(State, image3, *mixer, Prompts);
    long long slowest = 0;
    // Pressed 5 pixels into the knob, moved 35 to the left, released where the hand holds it.
    for (const auto& [type, x] : {std::pair{QEvent::MouseButtonPress, 5}, std::pair{QEvent::MouseMove, -30},
                                  std::pair{QEvent::MouseButtonRelease, 5}}) {
        const QPointF local(x, 5);
        QMouseEvent event(type, local, image3->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        slowest = std::max(slowest, Timed([&] { QApplication::sendEvent(image3, &event); }));
    }
    EXPECT_LT(slowest, Bound);
    EXPECT_EQ(image3->x(), VolumeSlider::KnobMaxLeft - 35);
    EXPECT_EQ(mixer->ControlValue(mctOutputVolume), (MixerValue{33600, 33600}))
        << "the player holds its volume";
    EXPECT_LT(Timed([] { PlayClickSound(); }), Bound);
    EXPECT_LT(Timed([] { PlayWhooshSound(); }), Bound);
    EXPECT_LT(Timed([&] {
                  mixer.reset();
                  api.reset();
              }),
              Bound);
    EXPECT_TRUE(Prompts.Errors.isEmpty());

    // Back again: the sounds play again; a click lasts as long as the sound, it is not skipped.
    server->Continue();
    bool heard = false;
    WaitFor([&heard] { return heard = heard || Timed([] { PlayClickSound(); }) >= 13; });
    EXPECT_TRUE(heard);
}

// What the mixer over the player's stream tells its watcher: no server at start, one that comes
// (the engine's new sound output asks for it), and one that is killed.
TEST_F(SoundServerFaults, TheMixerTellsWhetherTheServerAnswers)
{
    server->Kill();
    StreamMixerApi api("Zarvio");
    std::vector<bool> answers;
    api.WatchServer([&answers](bool answer) { answers.push_back(answer); });
    ASSERT_TRUE(WaitFor([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{false}) << "no server at start";

    ASSERT_TRUE(server->Start());
    api.FindStreams();
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers.back()) << "the server that came";

    server->Kill();
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 3; }));
    EXPECT_FALSE(answers.back()) << "the server that was killed";

    // A watcher that comes later hears the last answer at once.
    std::vector<bool> late;
    api.WatchServer([&late](bool answer) { late.push_back(answer); });
    EXPECT_EQ(late, std::vector<bool>{false});
}

} // namespace
