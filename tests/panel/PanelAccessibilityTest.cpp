// The control panel as a screen reader and the keyboard meet it, through Qt's accessibility layer
// on the real windows with a real movie: what each control is called and says, and what the
// keyboard does on it. The same seen through the desktop's accessibility bus is the end-to-end
// test e2e.screen_reader.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Program.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "panel/FocusRing.h"
#include "panel/PicShow.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/PlaybackSettings.h"
#include "tests/support/FindControl.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

class PanelAccessibility : public ProgramPartsTest
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        movie = MakeTestMovie(folder->Path(), "sample.avi", "avi", "320x240", "25", 100);
        subtitles = folder->Write("sample.sub", "{10}{20}first\r\n");
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        MakeParts();
        panel().show();
        QCoreApplication::processEvents(); // the first showing handles the (empty) command line
    }

    TForm1& panel() { return *program.Form1; }
    TPicShow* Button(const char* name) { return FindControl<TPicShow>(panel(), name); }
    static QAccessibleInterface* Face(QObject* object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }

    void Intro()
    {
        QTest::mouseClick(Button("PicShow1"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Button("Quitbutton")->isVisible(); }, 5000));
    }
    void OpenMovie()
    {
        prompts.Files = {movie, subtitles};
        panel().OpenMovie();
        ASSERT_TRUE(OpeningDone(*program.Movies));
        panel().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel()));
    }
    // A key as the keyboard gives it: to the control that has the focus, else to the window.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &panel(), key, modifiers);
    }
    // Tab until `control` has the focus; false when a whole round of the panel does not reach it.
    bool TabTo(QWidget* control)
    {
        for (int step = 0; step < 16 && QApplication::focusWidget() != control; ++step)
            Key(Qt::Key_Tab);
        return QApplication::focusWidget() == control;
    }
    TMediaPlayer::Mode Mode() { return program.MediaPlayer1->GetMode(); }
    bool ModeBecomes(TMediaPlayer::Mode mode)
    {
        return QTest::qWaitFor([&] { return Mode() == mode; }, 5000);
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline QString movie;
    static inline QString subtitles;
};

struct NamedButton
{
    const char* control;
    const char* name;
};

TEST_F(PanelAccessibility, TheCoverAndThenTheNineButtonsArePushButtonsNamedForTheirActions)
{
    QAccessibleInterface* window = Face(&panel());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Zarvio");
    QAccessibleInterface* cover = Face(Button("PicShow1"));
    EXPECT_EQ(cover->role(), QAccessible::PushButton);
    EXPECT_EQ(cover->text(QAccessible::Name), "Enter the player");
    EXPECT_EQ(cover->text(QAccessible::Description), "Click to enter player");

    // The cover's press is the click that opens the panel.
    cover->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Button("Quitbutton")->isVisible(); }, 5000));
    EXPECT_EQ(cover->role(), QAccessible::Graphic) << "the opened panel is the buttons' backdrop";
    EXPECT_EQ(cover->text(QAccessible::Name), "");
    EXPECT_EQ(Button("PicShow1")->focusPolicy(), Qt::NoFocus);

    const NamedButton buttons[] = {
        {"Playbutton", "Play"},        {"Pausebutton", "Pause"},           {"Stopbutton", "Stop"},
        {"Ejectbutton", "Open"},       {"fullscreenbutton", "Fullscreen"}, {"Hidebutton", "Hide"},
        {"Infobutton", "Information"}, {"Optionsbutton", "Options"},       {"Quitbutton", "Quit"}};
    for (const NamedButton& button : buttons) {
        SCOPED_TRACE(button.control);
        QAccessibleInterface* face = Face(Button(button.control));
        EXPECT_EQ(face->role(), QAccessible::PushButton);
        EXPECT_EQ(face->text(QAccessible::Name), button.name);
        EXPECT_EQ(face->text(QAccessible::Description), Button(button.control)->toolTip());
        EXPECT_TRUE(face->state().focusable);
        EXPECT_TRUE(
            face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

TEST_F(PanelAccessibility, AScreenReadersPressRunsTheButtonsPressAndRelease)
{
    Intro();
    // Hide acts on the release and lights on the press: the release's message, and the look back
    // to normal, show both ran.
    Face(Button("Hidebutton"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(prompts.Messages, QStringList{"I cannot hide myself when there is no movie loaded."});
    EXPECT_EQ(Button("Hidebutton")->Progress(), 0);
    Face(Button("Infobutton"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(program.Form3->isVisible());
}

TEST_F(PanelAccessibility, TabGoesRoundTheButtonsAndTheSlidersAndBackWithShiftTab)
{
    Intro();
    OpenMovie();
    const std::vector<QWidget*> round{Button("Playbutton"),
                                      Button("Pausebutton"),
                                      Button("Stopbutton"),
                                      Button("Ejectbutton"),
                                      Button("fullscreenbutton"),
                                      Button("Hidebutton"),
                                      Button("Infobutton"),
                                      Button("Optionsbutton"),
                                      Button("Quitbutton"),
                                      FindControl<QLabel>(panel(), "Image2"),
                                      FindControl<QLabel>(panel(), "Image3")};
    ASSERT_TRUE(TabTo(round[0]));
    for (size_t step = 1; step <= round.size(); ++step) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), round[step % round.size()]) << "Tab number " << step;
    }
    // Back from Play, the first, to the volume knob, the last, and on to the position knob.
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), round.back());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), round[round.size() - 2]);
    EXPECT_TRUE(Face(round[round.size() - 2])->state().focused);
}

TEST_F(PanelAccessibility, SpaceAndEnterPressTheButtonTabReachedAndElseKeepThePanelsMeaning)
{
    Intro();
    OpenMovie();
    ASSERT_EQ(Mode(), TMediaPlayer::Mode::Playing);
    TPicShow* play = Button("Playbutton");

    // Focus that the keyboard did not bring (the window's activation, a click): Space pauses, as
    // everywhere in the panel.
    play->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(play->hasFocus());
    EXPECT_FALSE(play->KeyboardFocused());
    Key(Qt::Key_Space);
    EXPECT_TRUE(ModeBecomes(TMediaPlayer::Mode::Paused));
    const QImage unringed = play->grab().toImage();

    // Tab's focus: Space is the Play button's press and release, which plays and never pauses.
    ASSERT_TRUE(TabTo(Button("Pausebutton")));
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), play);
    EXPECT_TRUE(play->KeyboardFocused());
    EXPECT_NE(play->grab().toImage(), unringed) << "the focus ring shows";
    QTest::keyPress(play, Qt::Key_Space);
    EXPECT_EQ(play->Progress(), 100) << "lit from the key's press";
    EXPECT_EQ(Mode(), TMediaPlayer::Mode::Paused) << "Play acts on the release";
    QTest::keyRelease(play, Qt::Key_Space);
    EXPECT_TRUE(ModeBecomes(TMediaPlayer::Mode::Playing));
    Key(Qt::Key_Space);
    QTest::qWait(200);
    EXPECT_EQ(Mode(), TMediaPlayer::Mode::Playing) << "a second Space plays on";

    // Enter is a press too: on Stop it stops, where the panel's Enter would go fullscreen.
    ASSERT_TRUE(TabTo(Button("Stopbutton")));
    Key(Qt::Key_Return);
    EXPECT_TRUE(ModeBecomes(TMediaPlayer::Mode::Stopped));
    EXPECT_FALSE(program.State.IsFullscreen);
    EXPECT_EQ(Button("Stopbutton")->Progress(), 0);
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

TEST_F(PanelAccessibility, TheSlidersTellTheirValuesAndTakeThemFromTheReaderAndTheArrows)
{
    Intro();
    OpenMovie();
    Key(Qt::Key_P); // the place stands while it is read
    ASSERT_TRUE(ModeBecomes(TMediaPlayer::Mode::Paused));

    QAccessibleInterface* place = Face(FindControl<QLabel>(panel(), "Image2"));
    ASSERT_EQ(place->role(), QAccessible::Slider);
    EXPECT_EQ(place->text(QAccessible::Name), "Position");
    QAccessibleValueInterface* frames = place->valueInterface();
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->minimumValue().toInt(), 0);
    EXPECT_EQ(frames->maximumValue().toInt(), 100);
    frames->setCurrentValue(50); // as a click on the track there
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.MediaPlayer1->Position() == 50; }, 5000));
    EXPECT_EQ(frames->currentValue().toInt(), 50);
    EXPECT_EQ(place->text(QAccessible::Value), "0:02");

    QAccessibleInterface* volume = Face(FindControl<QLabel>(panel(), "Image3"));
    ASSERT_EQ(volume->role(), QAccessible::Slider);
    EXPECT_EQ(volume->text(QAccessible::Name), "Volume");
    QAccessibleValueInterface* percent = volume->valueInterface();
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->minimumValue().toInt(), 0);
    EXPECT_EQ(percent->maximumValue().toInt(), 100);
    percent->setCurrentValue(40);
    EXPECT_EQ(percent->currentValue().toInt(), 40);
    EXPECT_EQ(volume->text(QAccessible::Value), "40%");
    EXPECT_EQ(program.Settings->Volume(), 26214u) << "the player's own volume, 40% of 65535";

    // The arrows on the focused volume knob step the volume, left and right too, and leave the place.
    auto* knob = FindControl<QLabel>(panel(), "Image3");
    auto* ring = knob->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible());
    ASSERT_TRUE(TabTo(knob));
    EXPECT_TRUE(ring->isVisible()) << "the knob shows where the keyboard is";
    Key(Qt::Key_Right);
    EXPECT_EQ(percent->currentValue().toInt(), 45);
    Key(Qt::Key_Left);
    Key(Qt::Key_Down);
    EXPECT_EQ(percent->currentValue().toInt(), 35);
    QTest::qWait(200);
    EXPECT_EQ(program.MediaPlayer1->Position(), 50);
}

TEST_F(PanelAccessibility, TheInformationRowsReadWithTheirCaptions)
{
    Intro();
    OpenMovie();
    const std::pair<const char*, const char*> rows[] = {{"Label1", "Movie: sample.avi"},
                                                        {"Label11", "Subtitle: sample.sub"},
                                                        {"Label6", "Size: 320 x 240 pixels"}};
    for (const auto& [label, reads] : rows)
        EXPECT_EQ(Face(FindControl<QLabel>(panel(), label))->text(QAccessible::Name), reads) << label;
    // Emptied by the movie's close, they still say what they are.
    program.Movies->CloseMovie();
    EXPECT_EQ(Face(FindControl<QLabel>(panel(), "Label1"))->text(QAccessible::Name), "Movie: -");
}

struct LabelledControl
{
    const char* control;
    const char* label; // the label that labels it
    const char* name;  // what a screen reader calls it; none: its value
};

TEST_F(PanelAccessibility, TheOptionsWindowsControlsAreNamedByTheirLabels)
{
    // On Linux a combo box is called by its choice and its label comes by the relation alone.
    const LabelledControl controls[] = {{"CheckBox1", "Label1", "Enable subtitles"},
                                        {"CheckBox2", "Label2", "Subtitle delay"},
                                        {"Edit1", "Label3", "Subtitle delay (Frames)"},
                                        {"CheckBox3", "Label5", "Moviesize 16:9"},
                                        {"CheckBox4", "Label6", "Moviesize 4:3"},
                                        {"ComboBox1", "Label7", nullptr},
                                        {"ComboBox2", "Label10", nullptr},
                                        {"Edit2", "Label8", "Sound delay (ms)"},
                                        {"CheckBox5", "Label11", "Continue where I left off"}};
    for (const LabelledControl& c : controls) {
        SCOPED_TRACE(c.control);
        QAccessibleInterface* control = Face(FindControl<QWidget>(*program.Form4, c.control));
        if (c.name != nullptr) {
            EXPECT_EQ(control->text(QAccessible::Name), c.name);
        }
        QStringList labels;
        for (const auto& [other, relation] : control->relations(QAccessible::Label))
            labels << other->object()->objectName();
        EXPECT_EQ(labels, QStringList{c.label});
    }
}

} // namespace
