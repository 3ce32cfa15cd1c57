#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include "core/PlayerState.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SoundServer.h"
#include "volume/AlsaMixerApi.h"
#include "volume/MidiMixer.h"
#include "volume/PanelMixer.h"
#include "volume/VolumeSlider.h"

namespace {

// The control panel's knob and mixer over ALSA's "default", which leads to the sound server.
class PulseVolumeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("PULSE_SERVER") == nullptr)
            GTEST_SKIP() << "no private PulseAudio (PULSE_SERVER is not set)";
        if (!Pactl({"info"}))
            GTEST_SKIP() << "PulseAudio at PULSE_SERVER does not answer";
        ASSERT_TRUE(Pactl({"set-sink-volume", "@DEFAULT_SINK@", "30%"}));

        MidiMixer1 = CreateMidiMixer1(Api, &Prompts, Errors);
        // A sound server has no synthesizer line: Open fails after finding the output volume.
        EXPECT_EQ(Errors.str(), "");
        ASSERT_TRUE(MidiMixer1->HasControl(mctOutputVolume));
        Panel.resize(400, 160);
        Image3 = new QWidget(&Panel);
        Image3->setGeometry(VolumeSlider::KnobStartLeft, VolumeSlider::KnobTop, VolumeSlider::KnobWidth,
                            VolumeSlider::KnobHeight);
        new VolumeSlider(State, Image3, *MidiMixer1, Prompts);
        MidiMixer1->OnControlChange = [this](TMidiMixer& sender, TMixerControlType control) {
            EXPECT_EQ(&sender, MidiMixer1.get());
            Changes.push_back({control, sender.ControlValue(control)});
        };
    }

    // Drives the event loop until `done` holds or five seconds pass.
    template <class Predicate>
    bool WaitFor(Predicate done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return done();
    }

    bool Changed(MixerValue value) const
    {
        for (const auto& [control, seen] : Changes)
            if (control == mctOutputVolume && seen == value)
                return true;
        return false;
    }

    AlsaMixerApi Api{std::chrono::seconds(5)}; // a slow first connection is no stall here
    ScriptedPrompts Prompts;
    std::ostringstream Errors;
    PlayerState State;
    std::unique_ptr<TMidiMixer> MidiMixer1;
    QWidget Panel;
    QWidget* Image3 = nullptr;
    std::vector<std::pair<TMixerControlType, MixerValue>> Changes;
};

TEST_F(PulseVolumeTest, TheKnobAtItsRightEndSetsTheServersVolume)
{
    // The knob stands at the server's 30% (place 281); a drag takes it to its right end.
    ASSERT_EQ(Image3->x(), 281);
    for (const auto& [type, x, buttons] : {std::tuple{QEvent::MouseButtonPress, 5, Qt::LeftButton},
                                           std::tuple{QEvent::MouseMove, 200, Qt::LeftButton},
                                           std::tuple{QEvent::MouseButtonRelease, 200, Qt::NoButton}}) {
        const QPointF local(x, 5);
        QMouseEvent event(type, local, Image3->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(Image3, &event);
    }
    ASSERT_EQ(Image3->x(), 325);

    // 65534 of 65535 is the server's 65535 of 65536 (its 100% is 65536).
    const std::vector<uint32_t> full{65535, 65535};
    WaitFor([&full] { return SinkVolume() == full; });
    EXPECT_EQ(SinkVolume(), full);
    EXPECT_TRUE(Prompts.Errors.isEmpty());
    // Our own write is announced like anybody else's.
    EXPECT_TRUE(WaitFor([this] { return Changed({65534, 65534}); }));
}

TEST_F(PulseVolumeTest, AChangeFromOutsideReachesOnControlChange)
{
    ASSERT_TRUE(Pactl({"set-sink-volume", "@DEFAULT_SINK@", "13107"}));
    // 13107 of 65536 is 13107 x 65535 / 65536 = 13106.8 of our 65535.
    EXPECT_TRUE(WaitFor([this] { return Changed({13107, 13107}); }));
    EXPECT_EQ(MidiMixer1->ControlValue(mctOutputVolume), (MixerValue{13107, 13107}));

    ASSERT_TRUE(Pactl({"set-sink-mute", "@DEFAULT_SINK@", "1"}));
    EXPECT_TRUE(WaitFor([this] {
        return !Changes.empty() && Changes.back() == std::make_pair(mctOutputMute, MixerValue{1, 1});
    }));
    ASSERT_TRUE(Pactl({"set-sink-mute", "@DEFAULT_SINK@", "0"}));
}

} // namespace
