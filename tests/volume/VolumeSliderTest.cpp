#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "core/PlayerState.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/volume/ScriptedDevice.h"
#include "volume/MidiMixer.h"
#include "volume/PanelMixer.h"
#include "volume/VolumeSlider.h"

namespace {

using Call = ScriptedMixerApi::Call;

// The panel with its knob, a sound server's mixer behind it at full volume (so the knob starts at
// its right end), and a pointer that the test moves in panel coordinates; the events reach the
// knob in its own coordinates, the way the knob holding the mouse receives them.
class VolumeSliderTest : public ::testing::Test
{
protected:
    VolumeSliderTest()
    {
        Server = ScriptedDevice::SoundServer(Api);
        Panel.resize(400, 160);
        Start({65535, 65535});
    }

    // Starts the panel's mixer and knob anew with the server's volume at `volume`.
    void Start(const std::vector<uint32_t>& volume)
    {
        Api.SetValues(Server.OutputVolume->Record.ControlId, volume);
        delete Image3;
        std::ostringstream errors;
        MidiMixer1 = CreateMidiMixer1(Api, &Prompts, errors);
        Image3 = new QWidget(&Panel);
        Image3->setGeometry(VolumeSlider::KnobStartLeft, VolumeSlider::KnobTop, VolumeSlider::KnobWidth,
                            VolumeSlider::KnobHeight);
        Slider = new VolumeSlider(State, Image3, *MidiMixer1, Prompts);
    }

    // Another program sets the server's volume.
    void SetElsewhere(const std::vector<uint32_t>& volume)
    {
        Api.SetValues(Server.OutputVolume->Record.ControlId, volume);
        Api.Notify(Server.OutputVolume->Record.ControlId);
    }

    void Send(QEvent::Type type, int panelX, int panelY, Qt::MouseButtons buttons)
    {
        const QPointF local(panelX - Image3->x(), panelY - Image3->y());
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, Image3->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(Image3, &event);
    }
    void Press(int x, int y = 120) { Send(QEvent::MouseButtonPress, x, y, Qt::LeftButton); }
    void Move(int x, int y = 120)
    {
        Send(QEvent::MouseMove, x, y, State.Dragging ? Qt::LeftButton : Qt::NoButton);
    }
    void Release(int x, int y = 120) { Send(QEvent::MouseButtonRelease, x, y, Qt::NoButton); }

    std::vector<uint32_t> Volume() const { return Api.ValuesOf(Server.OutputVolume->Record.ControlId); }
    size_t Writes() const { return Api.CallsOf(Call::SetControlDetails).size(); }

    ScriptedMixerApi Api;
    ScriptedDevice Server;
    ScriptedPrompts Prompts;
    PlayerState State;
    std::unique_ptr<TMidiMixer> MidiMixer1;
    QWidget Panel;
    QWidget* Image3 = nullptr;
    VolumeSlider* Slider = nullptr;
};

TEST_F(VolumeSliderTest, TheKnobsPlaceGivesTheVolume)
{
    const std::pair<int, uint32_t> table[] = {
        {269, 0}, {270, 1600}, {290, 33600}, {309, 64000}, {310, 65534}, {318, 65534}, {325, 65534},
    };
    for (const auto& [left, volume] : table) {
        SCOPED_TRACE(left);
        EXPECT_EQ(VolumeSlider::VolumeForLeft(left), static_cast<int32_t>(volume));
        Image3->move(left, VolumeSlider::KnobTop);
        Move(left + 3, 118); // passing over the knob, no button: written, knob stays
        EXPECT_EQ(Image3->x(), left);
        EXPECT_EQ(Volume(), (std::vector<uint32_t>{volume, volume}));
    }
}

// The knob stands for the system's volume, so a pass over it keeps that volume to the last step,
// both channels as they were.
TEST_F(VolumeSliderTest, PassingOverTheKnobAtStartKeepsTheSystemsVolume)
{
    Start({1000, 2000});
    EXPECT_EQ(Image3->pos(), QPoint(270, 115));
    Move(275);
    EXPECT_EQ(Volume(), (std::vector<uint32_t>{1000, 2000}));
    EXPECT_EQ(Image3->pos(), QPoint(270, 115));
    EXPECT_FALSE(State.Dragging);
}

TEST_F(VolumeSliderTest, TheKnobStandsAtTheSystemsVolumeAndFollowsChangesMadeElsewhere)
{
    const std::pair<uint32_t, int> table[] = {
        {19661, 281}, {0, 269},     {799, 269},   {800, 270},   {33600, 290},
        {64000, 309}, {64799, 309}, {64800, 325}, {65535, 325},
    };
    for (const auto& [volume, left] : table) {
        SCOPED_TRACE(volume);
        EXPECT_EQ(VolumeSlider::LeftForVolume(volume), left);
        Start({volume, volume});
        EXPECT_EQ(Image3->x(), left);
        SetElsewhere({65535, 65535});
        EXPECT_EQ(Image3->x(), 325);
        SetElsewhere({volume, volume});
        EXPECT_EQ(Image3->x(), left);
        Move(left + 3); // a pass writes what the system has
        EXPECT_EQ(Volume(), (std::vector<uint32_t>{volume, volume}));
    }

    // While the hand drags the knob, it decides; the next change after the drag moves the knob.
    Press(VolumeSlider::LeftForVolume(19661) + 10);
    SetElsewhere({0, 0});
    EXPECT_NE(Image3->x(), 269);
    Release(200);
    SetElsewhere({33600, 33600});
    EXPECT_EQ(Image3->x(), 290);
}

TEST_F(VolumeSliderTest, DraggingPinsTheKnobAtEitherEndAndFollowsTheGrabPointBack)
{
    Press(335, 118); // 10 pixels into the knob
    EXPECT_TRUE(State.Dragging);
    EXPECT_EQ(State.DragOriginX, 10);
    EXPECT_EQ(State.DragOriginY, 3);

    Move(200);
    EXPECT_EQ(Image3->x(), 269);
    EXPECT_EQ(Volume(), (std::vector<uint32_t>{0, 0}));
    Move(250); // still left of the grab point over the pinned knob
    EXPECT_EQ(Image3->x(), 269);
    Move(289, 60); // back over the grab point and on; vertical motion never moves the knob
    EXPECT_EQ(Image3->pos(), QPoint(279, 115));
    EXPECT_EQ(Volume(), (std::vector<uint32_t>{16000, 16000}));

    Move(600);
    EXPECT_EQ(Image3->x(), 325);
    EXPECT_EQ(Volume(), (std::vector<uint32_t>{65534, 65534}));
}

TEST_F(VolumeSliderTest, AReleaseMovesTheKnobWithoutWritingTheVolume)
{
    Press(335);
    Move(300);
    const size_t writes = Writes();
    EXPECT_EQ(Image3->x(), 290);

    Release(310);
    EXPECT_FALSE(State.Dragging);
    EXPECT_EQ(Image3->x(), 300);
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(Volume(), (std::vector<uint32_t>{33600, 33600}));

    Release(250); // no drag: nothing
    EXPECT_EQ(Image3->x(), 300);

    Move(305); // the next move writes the new place
    EXPECT_EQ(Image3->x(), 300);
    EXPECT_EQ(Volume(), (std::vector<uint32_t>{49600, 49600}));
}

TEST_F(VolumeSliderTest, AFailingWriteIsShownOnceUntilAWriteSucceeds)
{
    Api.Fail(Call::SetControlDetails, 1025);
    Press(335);
    Move(320);
    EXPECT_FALSE(State.Dragging); // the error box took the mouse
    Move(321);
    Move(322);
    const QString shown = "Multimedia Mixer Error 1025 - Invalid Mixer Control in mixerSetControlDetails.";
    EXPECT_EQ(Prompts.Errors, QStringList{shown});
    EXPECT_EQ(Writes(), 3u); // every move still tries

    Api.Succeed(Call::SetControlDetails);
    Move(323);
    Api.Fail(Call::SetControlDetails, 5);
    Move(324);
    EXPECT_EQ(Prompts.Errors,
              (QStringList{
                  shown, "Multimedia System Error 5 - Device handle is invalid in mixerSetControlDetails."}));
}

// The owner of the volume hears from the slider what it writes and what it follows, and hands it
// what others set.
TEST_F(VolumeSliderTest, TellsWhatItWritesAndHearsAndShowsAVolumeSetElsewhere)
{
    std::vector<uint32_t> told;
    QObject::connect(Slider, &VolumeSlider::VolumeSet, [&told](uint32_t volume) { told.push_back(volume); });
    Move(330); // a pass writes the system's volume
    SetElsewhere({1000, 2000});
    EXPECT_EQ(told, (std::vector<uint32_t>{65535, 2000}));

    told.clear();
    Slider->ShowVolume(33600);
    EXPECT_EQ(Image3->x(), 290);
    EXPECT_EQ(Volume(), (std::vector<uint32_t>{33600, 33600}));
    EXPECT_EQ(told, std::vector<uint32_t>{33600});
    const size_t writes = Writes();
    Slider->ShowVolume(33600); // what it told last: nothing to do
    EXPECT_EQ(Writes(), writes);

    Press(295); // the hand decides while it drags
    Slider->ShowVolume(0);
    EXPECT_EQ(Image3->x(), 290);
    EXPECT_EQ(Writes(), writes);
    Release(295);
}

} // namespace
