// The speed, sound delay and mute keys on the real windows with a real movie: the engine plays as
// they say, the panel, the options window, the knob and the notes on the picture show it.
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "app/Program.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"
#include "tests/support/EngineRequests.h"
#include "tests/support/FindControl.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

class PlaybackKeys : public ProgramPartsTest
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        movie = MakeTestMovie(folder->Path(), "speed.avi", "avi", "320x240", "25", 750);
        subtitles = folder->Write("speed.sub", "{300}{400}second\n");
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        ASSERT_FALSE(movie.isEmpty());
        MakeParts();
        program.Form1->show();
        QCoreApplication::processEvents(); // the first showing handles the (empty) command line
    }

    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(program.Form2, static_cast<Qt::Key>(key), modifiers);
    }
    void Open(const QString& subtitleFile = QString())
    {
        prompts.Files = {movie, subtitleFile};
        Press(Qt::Key_O);
        ASSERT_TRUE(OpeningDone(*program.Movies));
        ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    }
    TMediaPlayer& player() { return *program.MediaPlayer1; }
    PlaybackSettings& settings() { return *program.Settings; }

    // Frames the movie moves on per second of wall time, over `ms` while it plays.
    double FramesPerSecond(int ms)
    {
        const int32_t from = player().Position();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(ms);
        return (player().Position() - from) * 1000.0 / static_cast<double>(wall.elapsed());
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline QString movie;
    static inline QString subtitles;
};

// ] seven times is 1.1^7, about 1.95 times the movie's own speed: the frames move on that much
// faster against the wall clock than at 1x in the same run, and the panel and the note say it.
TEST_F(PlaybackKeys, SpeedKeysPlayTheMovieFasterAndBackspaceAsMade)
{
    Open();
    ASSERT_EQ(player().GetMode(), TMediaPlayer::Mode::Playing);
    QTest::qWait(300); // past the start's first frames
    const double normal = FramesPerSecond(1500);
    ASSERT_GT(normal, 10) << "the movie plays";

    for (int i = 0; i < 7; ++i)
        Press(Qt::Key_BracketRight);
    const double expected = std::pow(1.1, 7);
    EXPECT_NEAR(settings().Speed(), expected, 1e-9);
    EXPECT_EQ(program.Form2->NoteText(), "Speed 1.95x");
    EXPECT_EQ(FindControl<QLabel>(*program.Form1, "Label6")->text(), "320 x 240 pixels · 1.95x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(player().Speed() - expected) < 1e-6; }, 5000));
    QTest::qWait(200);
    const double fast = FramesPerSecond(1500);
    EXPECT_NEAR(fast / normal, expected, 0.3) << normal << " and " << fast << " frames a second";

    Press(Qt::Key_Backspace);
    EXPECT_EQ(settings().Speed(), 1.0);
    EXPECT_EQ(program.Form2->NoteText(), "Speed 1x");
    EXPECT_EQ(FindControl<QLabel>(*program.Form1, "Label6")->text(), "320 x 240 pixels")
        << "1x needs no word";
    ASSERT_TRUE(QTest::qWaitFor([&] { return player().Speed() == 1.0; }, 5000));
}

// The speed keeps to its range whichever way it is asked for, the menu's entries are the keys',
// and the speed holds for the next movie.
TEST_F(PlaybackKeys, SpeedStaysWithinAQuarterAndFourTimesAndHoldsForTheNextMovie)
{
    for (int i = 0; i < 20; ++i)
        Press(Qt::Key_BracketLeft);
    EXPECT_EQ(settings().Speed(), 0.25);
    for (int i = 0; i < 40; ++i)
        Press(Qt::Key_BracketRight);
    EXPECT_EQ(settings().Speed(), 4.0);
    FindControl<QAction>(*program.Form2, "Slower")->trigger();
    EXPECT_NEAR(settings().Speed(), 4 / 1.1, 1e-9);
    FindControl<QAction>(*program.Form2, "NormalSpeed")->trigger();
    EXPECT_EQ(settings().Speed(), 1.0);
    FindControl<QAction>(*program.Form2, "Faster")->trigger();
    EXPECT_NEAR(settings().Speed(), 1.1, 1e-9);
    EXPECT_EQ(program.Form2->SpeedMenu->title(), "Speed (1.1x)") << "the menu says the speed";

    Open(); // made after the speed was set
    EXPECT_NEAR(player().Speed(), 1.1, 1e-9) << "the engine's own speed";
    EXPECT_EQ(FindControl<QLabel>(*program.Form1, "Label6")->text(), "320 x 240 pixels · 1.1x");
}

// At twice the speed the band still shows a cue only on its frames: the subtitles follow the
// movie's frames, not the wall clock.
TEST_F(PlaybackKeys, AtTwiceTheSpeedTheSubtitlesStayOnTheirFrames)
{
    Open(subtitles);
    settings().SetSpeed(2);
    ASSERT_TRUE(SeekAndWait(player(), 250));
    player().Play();
    bool shown = false;
    QElapsedTimer wall;
    wall.start();
    while (player().Position() < 450 && wall.elapsed() < 15000) {
        QTest::qWait(15);
        const int32_t at = player().Position();
        const bool showing = program.Form2->Label1->text() == "second";
        shown = shown || showing;
        // One frame either side: the band is drawn at the frame the clock last told.
        if (showing)
            EXPECT_TRUE(at >= 300 && at <= 402) << "shown at frame " << at;
        else if (at >= 303 && at <= 398)
            ADD_FAILURE() << "not shown at frame " << at;
    }
    EXPECT_TRUE(shown);
    EXPECT_LT(wall.elapsed(), 6000) << "200 frames at 50 a second take 4 s";
}

// Ctrl+plus (or Ctrl+=) and Ctrl+minus move the sound 100 ms against the picture in the engine,
// the options window shows it and takes a typed one; plain plus and minus stay the subtitles'.
TEST_F(PlaybackKeys, CtrlPlusAndMinusMoveTheSoundAgainstThePicture)
{
    Open();
    Press(Qt::Key_Plus, Qt::ControlModifier);
    Press(Qt::Key_Equal, Qt::ControlModifier);
    Press(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    Press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(settings().SoundDelayMs(), 200);
    EXPECT_EQ(program.Form2->NoteText(), "Sound delay 200 ms");
    EXPECT_EQ(program.Form4->Edit2->text(), "200");
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(player().SoundDelay() - 0.2) < 1e-6; }, 5000))
        << player().SoundDelay();
    EXPECT_EQ(settings().Delay(), 0) << "the subtitles stay where they were";

    Press(Qt::Key_Minus);
    EXPECT_EQ(settings().Delay(), -1);
    EXPECT_EQ(settings().SoundDelayMs(), 200) << "plain minus is the subtitles' key";

    program.Form4->Edit2->setText("-350");
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(player().SoundDelay() + 0.35) < 1e-6; }, 5000));
    Open(); // a new engine for the next movie, with the delay set
    EXPECT_NEAR(player().SoundDelay(), -0.35, 1e-6) << "the engine keeps it in single precision";

    // The right-click menu moves it too, and says it in its title.
    EXPECT_EQ(program.Form2->SoundLineMenu->title(), "Sound (350 ms earlier)");
    FindControl<QAction>(*program.Form2, "SoundLater")->trigger();
    EXPECT_EQ(settings().SoundDelayMs(), -250);
    for (int i = 0; i < 4; ++i)
        FindControl<QAction>(*program.Form2, "SoundLater")->trigger();
    EXPECT_EQ(program.Form2->SoundLineMenu->title(), "Sound (150 ms later)");
    FindControl<QAction>(*program.Form2, "SoundEarlier")->trigger();
    EXPECT_EQ(settings().SoundDelayMs(), 50);
}

// M and the desktop's mute key switch the sound off and on; the knob is drawn grey meanwhile and
// keeps its place, the note says it, and the volume keys still move the knob.
TEST_F(PlaybackKeys, MuteKeysSwitchTheSoundOffAndTheKnobShowsIt)
{
    Open();
    QLabel& knob = *FindControl<QLabel>(*program.Form1, "Image3");
    const QImage heard = knob.grab().toImage();
    Press(Qt::Key_M);
    EXPECT_TRUE(settings().Muted());
    EXPECT_EQ(program.Form2->NoteText(), "Sound off");
    const QImage muted = knob.grab().toImage();
    EXPECT_NE(muted, heard) << "the knob looks other";
    // Grey: no pixel of the muted knob has more colour than a hair.
    for (int y = 0; y < muted.height(); ++y)
        for (int x = 0; x < muted.width(); ++x) {
            const QColor pixel = muted.pixelColor(x, y);
            ASSERT_LE(std::max({pixel.red(), pixel.green(), pixel.blue()}) -
                          std::min({pixel.red(), pixel.green(), pixel.blue()}),
                      8)
                << x << "," << y;
        }
    Press(Qt::Key_Down);
    EXPECT_EQ(knob.x(), 308) << "the volume to come back to";
    EXPECT_TRUE(settings().Muted()) << "a volume step is no unmute";

    EXPECT_TRUE(program.Form2->Mute->isChecked()) << "the menu shows the mute";
    Press(Qt::Key_VolumeMute);
    EXPECT_FALSE(settings().Muted());
    EXPECT_EQ(program.Form2->NoteText(), "Sound on");
    EXPECT_EQ(knob.grab().toImage(), heard) << "the knob's own look again";
    EXPECT_FALSE(program.Form2->Mute->isChecked());
    program.Form2->Mute->trigger(); // the menu's entry mutes as M does
    EXPECT_TRUE(settings().Muted());
}

} // namespace
