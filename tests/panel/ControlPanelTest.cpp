// The control panel window with its real buttons, transitions and movie: the buttons' looks, the
// intro and outro, the open sequence through scripted dialogs, and the position slider.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "app/Program.h"
#include "core/WindowSystem.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "panel/PicShow.h"
#include "panel/Sounds.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "playback/PositionSlider.h"
#include "subtitles/SubtitleEngine.h"
#include "tests/support/FindControl.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

// Stands in for the panel's sound output and only counts, so no audio device is needed. Play
// treats each sound other than Click as a whoosh, so a new PanelSound value would be counted as a
// whoosh too.
class CountingSounds : public SoundSink
{
public:
    int Clicks = 0;
    int Whooshes = 0;
    void Play(PanelSound sound) override { ++(sound == PanelSound::Click ? Clicks : Whooshes); }
};

class ControlPanel : public ProgramPartsTest
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        movie = MakeTestMovie(folder->Path(), "panel.avi", "avi", "320x240", "25", 100);
        subtitles = folder->Write("panel.sub", "{10}{20}first\r\n{30}{40}second\r\n");
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        MakeParts();
        panel().show();
        QCoreApplication::processEvents(); // the first showing handles the (empty) command line
    }

    TForm1& panel() { return *program.Form1; }

    // The buttons are driven as the user drives them: the press and the release of the left
    // mouse button on the widget.
    static void Press(QWidget* button) { QTest::mousePress(button, Qt::LeftButton); }
    static void Release(QWidget* button) { QTest::mouseRelease(button, Qt::LeftButton); }
    static void Click(QWidget* button)
    {
        Press(button);
        Release(button);
    }

    void Open(const QString& movieAnswer, const QString& subtitleAnswer)
    {
        prompts.Files = {movieAnswer, subtitleAnswer};
        Click(FindControl<TPicShow>(panel(), "Ejectbutton"));
        ASSERT_TRUE(OpeningDone(*program.Movies));
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline QString movie;
    static inline QString subtitles;
    CountingSounds sounds;
};

struct LookStep
{
    const char* button; // its name
    bool press;         // the press of the left button, or its release
};

// A sequence of presses and releases, with the looks expected after the last one. A release is
// never implied, so a case can end with a button still held down.
struct LookCase
{
    const char* name;
    std::vector<LookStep> steps;
    int play, pause; // the progress each ends at
};

// Takes its set-up from ControlPanel and never calls Open, so each sequence runs with no movie
// loaded.
class ButtonLooksWithoutAMovie : public ControlPanel, public ::testing::WithParamInterface<LookCase>
{};

TEST_P(ButtonLooksWithoutAMovie, EndAtTheirLooks)
{
    for (const LookStep& step : GetParam().steps) {
        QWidget* button = FindControl<TPicShow>(panel(), step.button);
        step.press ? Press(button) : Release(button);
    }
    // Progress runs from 0, the normal look, to 100, the lit one. Both buttons are checked in each
    // case, so a press that changes the other button's look is noticed as well.
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Playbutton")->Progress(), GetParam().play);
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Pausebutton")->Progress(), GetParam().pause);
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

// In StopDarkensPlayAndPause the press of Play has no release, so Play stands at 100 when Stop is
// pressed, and the final 0 can only come from Stop. The lambda makes each case's name part of the
// test's name, so the names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonLooksWithoutAMovie,
    ::testing::Values(LookCase{"PlayReturnsToNormal", {{"Playbutton", true}, {"Playbutton", false}}, 0, 0},
                      LookCase{"PlayIsLitWhilePressed", {{"Playbutton", true}}, 100, 0},
                      LookCase{"PauseReturnsToNormal", {{"Pausebutton", true}, {"Pausebutton", false}}, 0, 0},
                      LookCase{"StopDarkensPlayAndPause",
                               {{"Playbutton", true}, {"Stopbutton", true}, {"Stopbutton", false}},
                               0,
                               0}),
    [](const ::testing::TestParamInfo<LookCase>& param) { return std::string(param.param.name); });

TEST_F(ControlPanel, ButtonsClickOnPressAndTheirOwnLookFollowsTheRelease)
{
    Press(FindControl<TPicShow>(panel(), "Stopbutton"));
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Stopbutton")->Progress(), 100);
    Release(FindControl<TPicShow>(panel(), "Stopbutton"));
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Stopbutton")->Progress(), 0);
    // With no movie, Hide is refused: the click leaves a message and the panel stays visible, yet
    // the button still returns to its normal look.
    Click(FindControl<TPicShow>(panel(), "Hidebutton"));
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Hidebutton")->Progress(), 0);
    EXPECT_EQ(prompts.Messages, QStringList{"I cannot hide myself when there is no movie loaded."});
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(sounds.Clicks, 2);
}

// Unlike the other buttons, this one keeps its lit look after the release for as long as
// fullscreen lasts. The first half shows the refusal, where the release puts the look back from
// 100 to 0; the second half shows the latch with a movie open.
TEST_F(ControlPanel, FullscreenButtonLatchesAndFallsBackWhenRefused)
{
    Press(FindControl<TPicShow>(panel(), "fullscreenbutton"));
    EXPECT_EQ(FindControl<TPicShow>(panel(), "fullscreenbutton")->Progress(), 100);
    Release(FindControl<TPicShow>(panel(), "fullscreenbutton")); // no movie window: refused
    EXPECT_EQ(FindControl<TPicShow>(panel(), "fullscreenbutton")->Progress(), 0);
    EXPECT_EQ(prompts.Messages, QStringList{"I cannot go fullscreen when there is no movie loaded."});

    Open(movie, "");
    // An assertion that ends the test, because without a visible movie window the clicks below
    // would only be refused again.
    ASSERT_TRUE(program.Form2->isVisible());
    Click(FindControl<TPicShow>(panel(), "fullscreenbutton"));
    EXPECT_EQ(FindControl<TPicShow>(panel(), "fullscreenbutton")->Progress(), 100);
    EXPECT_TRUE(program.State.IsFullscreen);
    Click(FindControl<TPicShow>(panel(), "fullscreenbutton"));
    EXPECT_EQ(FindControl<TPicShow>(panel(), "fullscreenbutton")->Progress(), 0);
    EXPECT_FALSE(program.State.IsFullscreen);
}

TEST_F(ControlPanel, OpenSequenceLightsPlayAndRevealsTheInformationArea)
{
    Open(movie, subtitles);
    ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    EXPECT_EQ(prompts.DialogTitles, (QStringList{"Zarvio - Open movie...", "Zarvio - Open subtitle..."}));
    EXPECT_EQ(prompts.Preselected, (QStringList{"", subtitles})) << "the subtitle file of the movie's name";
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Playbutton")->Progress(), 100);
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Pausebutton")->Progress(), 1);
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Ejectbutton")->Progress(), 0);
    for (QLabel* revealed : {FindControl<QLabel>(panel(), "Label1"), FindControl<QLabel>(panel(), "Label2"),
                             FindControl<QLabel>(panel(), "Label4"), FindControl<QLabel>(panel(), "Label8"),
                             FindControl<QLabel>(panel(), "Label11"), FindControl<QLabel>(panel(), "Image2"),
                             FindControl<QLabel>(panel(), "Image14")})
        EXPECT_TRUE(revealed->isVisible()) << revealed->objectName().toStdString();
    EXPECT_EQ(FindControl<QLabel>(panel(), "Label11")->text(), "panel.sub");
    EXPECT_EQ(FindControl<QLabel>(panel(), "Label4")->text(), "0:04 · 100 frames");
    EXPECT_EQ(program.Movies->MovieDialog().InitialDir, folder->Path())
        << "the next movie dialog starts here";
    EXPECT_TRUE(program.State.SubtitlesLoaded);
    EXPECT_EQ(program.Form2->BandHeight(), 73);
    EXPECT_EQ(program.Form2->size(), QSize(320, 240 + 73));

    // Pause pauses and lights Pause; Pause again resumes and leaves it lit.
    Click(FindControl<TPicShow>(panel(), "Pausebutton"));
    EXPECT_EQ(program.MediaPlayer1->GetMode(), TMediaPlayer::Mode::Paused);
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Pausebutton")->Progress(), 100);
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Playbutton")->Progress(), 0);
    Click(FindControl<TPicShow>(panel(), "Pausebutton"));
    EXPECT_EQ(program.MediaPlayer1->GetMode(), TMediaPlayer::Mode::Playing);
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Pausebutton")->Progress(), 100);
}

// The movie's row is 160 pixels wide: a long name keeps its start and its end around an ellipsis,
// within the row, and the whole name is the tooltip; a short name shows whole, without one.
TEST_F(ControlPanel, ALongMovieNameIsShortenedInItsMiddleAndWholeInTheTooltip)
{
    QLabel* row = FindControl<QLabel>(panel(), "Label1");
    const QString longName = QStringLiteral("the_festival_cut_mkv_1080p_2audio_srt_remastered_edition.mkv");
    panel().ShowMovieName(longName);
    const QString shown = row->text();
    const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
    // Stops at -1, no ellipsis, and at 0, nothing kept of the start. In both cases the comparisons
    // of the two halves below would say nothing about the shortening.
    ASSERT_GT(ellipsis, 0) << shown.toStdString();
    EXPECT_TRUE(longName.startsWith(shown.left(ellipsis))) << shown.toStdString();
    EXPECT_TRUE(longName.endsWith(shown.mid(ellipsis + 1))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".mkv"))) << shown.toStdString();
    // The limit is measured in pixels with the row's own font, not in characters, so how much of
    // the name survives depends on the font in use.
    EXPECT_LE(row->fontMetrics().horizontalAdvance(shown), row->contentsRect().width());
    EXPECT_EQ(row->toolTip(), longName);

    // The short name follows a long one on purpose: the tooltip set by the call before has to be
    // cleared, not just left unset.
    panel().ShowMovieName(QStringLiteral("a movie.avi"));
    EXPECT_EQ(row->text(), QStringLiteral("a movie.avi"));
    EXPECT_EQ(row->toolTip(), QString());

    // The long name is shown again so that there is a tooltip to remove. After the short name it
    // was already empty, and the last check would pass whatever ClearMovieInfo did.
    panel().ShowMovieName(longName);
    panel().ClearMovieInfo();
    EXPECT_EQ(row->text(), QStringLiteral("-"));
    EXPECT_EQ(row->toolTip(), QString()) << "no movie, no name in the tooltip";
}

// The rows that grew with the time keep what matters where the text is too long for them: the
// length its time and frames, the subtitle file its start and its extension; each shortened row
// has its whole text in the tooltip, and what fits shows whole. In every row, the text fits.
TEST_F(ControlPanel, LongRowsKeepTheirTimeOrTheirNameEndsAndFitTheRow)
{
    QLabel* length = FindControl<QLabel>(panel(), "Label4");
    QLabel* subtitle = FindControl<QLabel>(panel(), "Label11");
    QLabel* position = FindControl<QLabel>(panel(), "Label8");
    const auto fits = [](const QLabel* row) {
        return row->fontMetrics().horizontalAdvance(row->text()) <= row->contentsRect().width();
    };

    panel().ShowLength(138250, 25);
    EXPECT_EQ(length->text(), QString::fromUtf8("1:32:10 · 138250 frames"));
    EXPECT_EQ(length->toolTip(), QString());
    panel().ShowSoundTrack(QStringLiteral("English, the director's commentary"));
    EXPECT_TRUE(length->text().startsWith(QString::fromUtf8("1:32:10 · 138250 frames · ")))
        << length->text().toStdString();
    EXPECT_TRUE(length->text().endsWith(QChar(0x2026))) << length->text().toStdString();
    EXPECT_TRUE(fits(length));
    EXPECT_EQ(length->toolTip(), QStringLiteral("Sound track: English, the director's commentary"));
    panel().ShowLength(36'000 * 60, 60); // ten hours at 60 frames a second: still whole
    panel().ShowSoundTrack(QString());
    EXPECT_EQ(length->text(), QString::fromUtf8("10:00:00 · 2160000 frames"));

    const QString name = QStringLiteral("The.Festival.Cut.2019.1080p.BluRay.English-forced.srt");
    panel().ShowSubtitleName(name);
    const QString shown = subtitle->text();
    const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
    ASSERT_GT(ellipsis, 0) << shown.toStdString();
    EXPECT_TRUE(name.startsWith(shown.left(ellipsis))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".srt"))) << shown.toStdString();
    EXPECT_TRUE(fits(subtitle));
    EXPECT_EQ(subtitle->toolTip(), name);
    panel().ShowSubtitleName(QStringLiteral("movie.srt"));
    EXPECT_EQ(subtitle->text(), QStringLiteral("movie.srt"));
    EXPECT_EQ(subtitle->toolTip(), QString());

    // The position of a ten-hour movie, as the clock shows it.
    program.State.MovieFileName = "driven";
    program.State.FramesPerPixel = 2160000 / 157;
    FindControl<PositionSlider>(panel(), "PositionSlider1")->MoviePosition = [] { return 2159999; };
    parts->Clock().PositionChanged();
    EXPECT_EQ(position->text(), QString::fromUtf8("9:59:59 · 2159999"));
    EXPECT_TRUE(fits(position));
}

TEST_F(ControlPanel, CancelledDialogsOpenLess)
{
    // The movie dialog is cancelled, so the subtitle dialog is never asked for and only one title
    // is recorded.
    Open("", "");
    EXPECT_EQ(prompts.DialogTitles, QStringList{"Zarvio - Open movie..."});
    EXPECT_FALSE(FindControl<QLabel>(panel(), "Label1")->isVisible());
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Playbutton")->Progress(), 0);
    EXPECT_EQ(program.Form2->BandHeight(), 73) << "a cancelled movie dialog changes nothing";

    Open(movie, ""); // no subtitles: no band
    EXPECT_TRUE(FindControl<QLabel>(panel(), "Label1")->isVisible());
    EXPECT_FALSE(program.State.SubtitlesLoaded);
    EXPECT_EQ(program.Form2->size(), QSize(320, 240));
    EXPECT_EQ(FindControl<QLabel>(panel(), "Label11")->text(), "-");
}

TEST_F(ControlPanel, CancellingTheMovieDialogLeavesThePlayingMovieAsItWas)
{
    Open(movie, subtitles);
    ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    // This second open is cancelled at its first dialog. The checks that follow compare the state,
    // the band and the label with what the first open left.
    Open("", "");
    EXPECT_EQ(program.State.MovieFileName, movie.toStdString());
    EXPECT_TRUE(program.State.SubtitlesLoaded);
    EXPECT_EQ(program.State.SubtitleFileName, subtitles.toStdString());
    EXPECT_EQ(program.Form2->BandHeight(), 73);
    EXPECT_EQ(FindControl<QLabel>(panel(), "Label11")->text(), "panel.sub");
    EXPECT_EQ(program.MediaPlayer1->GetMode(), TMediaPlayer::Mode::Playing);
    Click(FindControl<TPicShow>(panel(), "Pausebutton")); // the transport still reaches the movie
    EXPECT_EQ(program.MediaPlayer1->GetMode(), TMediaPlayer::Mode::Paused);
}

TEST_F(ControlPanel, ASubtitleFileThatCannotBeReadStillOpensTheMovie)
{
    const QString broken = folder->Write("broken.sub", "{ten}{20}not a frame\n");
    Open(movie, broken);
    EXPECT_EQ(prompts.Errors, QStringList{"'ten' is not a valid integer value."});
    EXPECT_EQ(program.State.MovieFileName, movie.toStdString());
    EXPECT_TRUE(program.Form2->isVisible());
    EXPECT_EQ(program.MediaPlayer1->GetMode(), TMediaPlayer::Mode::Playing);
    EXPECT_FALSE(program.State.SubtitlesLoaded);
    EXPECT_EQ(program.Form2->BandHeight(), 0) << "an open through Eject without subtitles has no band";
    EXPECT_EQ(FindControl<QLabel>(panel(), "Label11")->text(), "-");
}

TEST_F(ControlPanel, TheLitButtonFollowsWhatThePlayerDoes)
{
    Open(movie, "");
    // The knob follows the playing movie: a movie shorter than the travel gets one pixel a frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.State.FramesPerPixel == 1; }, 20000));
    Click(FindControl<TPicShow>(panel(), "Pausebutton"));
    ASSERT_EQ(program.MediaPlayer1->GetMode(), TMediaPlayer::Mode::Paused);
    // Releasing the position knob plays: Play lights up and Pause goes out.
    PositionSlider& slider = *FindControl<PositionSlider>(panel(), "PositionSlider1");
    slider.Image2MouseDown({10, 5});
    slider.Image2MouseUp({10 + 20, 5});
    // The seek lands, and the movie plays on from there.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return program.MediaPlayer1->GetMode() == TMediaPlayer::Mode::Playing; }));
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Playbutton")->Progress(), 100);
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Pausebutton")->Progress(), 0);
}

// A first-time user sees where to click: the cover carries its invitation as dark words on a
// button face, not only in a tooltip.
TEST_F(ControlPanel, TheCoverSaysWhereToClick)
{
    const QImage cover = FindControl<TPicShow>(panel(), "PicShow1")->grab().toImage();
    int dark = 0;
    for (int y = 0; y < cover.height(); ++y)
        for (int x = 0; x < cover.width(); ++x)
            dark += qGray(cover.pixel(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(dark, 150);
}

TEST_F(ControlPanel, IntroShowsTheButtonsInOrderAndASecondClickDoesNotRestartIt)
{
    QStringList shown;
    // An event filter that notes the names of controls in the order in which their Show events
    // arrive. It returns false, so each event still reaches its control and the intro runs
    // undisturbed.
    struct ShowRecorder : QObject
    {
        QStringList& shown;
        explicit ShowRecorder(QStringList& list) : shown(list) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                shown << watched->objectName();
            return false;
        }
    } recorder(shown);
    // The list serves twice: these controls get the filter, and their order here is the order
    // expected of the intro.
    const QList<QWidget*> expected{FindControl<TPicShow>(panel(), "Playbutton"),
                                   FindControl<TPicShow>(panel(), "Pausebutton"),
                                   FindControl<TPicShow>(panel(), "Stopbutton"),
                                   FindControl<TPicShow>(panel(), "Ejectbutton"),
                                   FindControl<TPicShow>(panel(), "fullscreenbutton"),
                                   FindControl<TPicShow>(panel(), "Hidebutton"),
                                   FindControl<TPicShow>(panel(), "Infobutton"),
                                   FindControl<TPicShow>(panel(), "Optionsbutton"),
                                   FindControl<TPicShow>(panel(), "Quitbutton"),
                                   FindControl<QLabel>(panel(), "Image1"),
                                   FindControl<QLabel>(panel(), "Image3")};
    // Installed before the click that starts the intro, so that the first button shown is recorded
    // too.
    for (QWidget* control : expected)
        control->installEventFilter(&recorder);

    QTest::mouseClick(FindControl<TPicShow>(panel(), "PicShow1"), Qt::LeftButton);
    EXPECT_TRUE(FindControl<TPicShow>(panel(), "PicShow1")->Busy());
    // The wait runs the event loop, which lets the transition advance; its progress at this moment
    // is the floor for the check after the second click. A restart would fall below it.
    QTest::qWait(100);
    const int progress = FindControl<TPicShow>(panel(), "PicShow1")->Progress();
    QTest::mouseClick(FindControl<TPicShow>(panel(), "PicShow1"), Qt::LeftButton);
    EXPECT_GE(FindControl<TPicShow>(panel(), "PicShow1")->Progress(), progress)
        << "a second click does not restart the intro";
    EXPECT_EQ(sounds.Whooshes, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FindControl<TPicShow>(panel(), "PicShow1")->Busy(); }, 5000));

    QStringList names;
    for (QWidget* control : expected)
        names << control->objectName();
    // Comparing whole lists catches a control that is missing, shown twice or out of turn.
    EXPECT_EQ(shown, names);
}

TEST_F(ControlPanel, QuitEndsTheProgramAfterTheOutro)
{
    QTest::mouseClick(FindControl<TPicShow>(panel(), "PicShow1"),
                      Qt::LeftButton); // the intro opens the buttons
    // The test needs the Quit button on screen first, and the intro reveals it only after several
    // others.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return FindControl<TPicShow>(panel(), "Quitbutton")->isVisible(); }, 5000));
    // The spy is connected before the click, so a signal sent during the click itself would be
    // recorded and fail the isEmpty check below.
    QSignalSpy closed(&panel(), &TForm1::Closed);
    Click(FindControl<TPicShow>(panel(), "Quitbutton"));
    EXPECT_FALSE(FindControl<TPicShow>(panel(), "Playbutton")->isVisible());
    EXPECT_FALSE(FindControl<TPicShow>(panel(), "PicShow1")->isVisible());
    // Right after the click the outro has only begun, at 1, while the buttons and the intro's
    // picture are already hidden. Closed must come later, when the outro has run, for which the
    // wait allows five seconds.
    EXPECT_EQ(FindControl<TPicShow>(panel(), "PicShow2")->Progress(), 1);
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_TRUE(closed.wait(5000));
}

TEST_F(ControlPanel, InfoAndOptionsShowTheirWindows)
{
    Click(FindControl<TPicShow>(panel(), "Infobutton"));
    EXPECT_TRUE(program.Form3->isVisible());
    Click(FindControl<TPicShow>(panel(), "Optionsbutton"));
    EXPECT_TRUE(program.Form4->isVisible());
}

// The knob's left edge runs from 32 to 189, a travel of 157 pixels. The expected place is 32 plus
// the position divided by the frames per pixel, in whole numbers and at most 189.
struct KnobCase
{
    int length, position, knobLeft, framesPerPixel;
};

class PositionKnob : public ControlPanel, public ::testing::WithParamInterface<KnobCase>
{};

TEST_P(PositionKnob, FollowsThePositionAndStopsAtTheTrackEnd)
{
    const KnobCase c = GetParam();
    program.State.MovieFileName = "driven";
    program.State.FramesPerPixel = c.length / 157;
    FindControl<PositionSlider>(panel(), "PositionSlider1")->MoviePosition = [&] { return c.position; };
    parts->Clock().PositionChanged(); // as the engine reports a move
    EXPECT_EQ(FindControl<QLabel>(panel(), "Image2")->x(), c.knobLeft);
    EXPECT_EQ(program.State.FramesPerPixel, c.framesPerPixel);
    EXPECT_EQ(FindControl<QLabel>(panel(), "Label8")->text(), QString::number(c.position));
}

// With length 1000 the scale is 1000 / 157 = 6. Position 1000 gives 32 + 166 = 198, and 995 gives
// 32 + 165 = 197, so both stop at 189. With length 100, position 100 gives 32 + 100 = 132, short
// of the end.
INSTANTIATE_TEST_SUITE_P(Lengths, PositionKnob,
                         ::testing::Values(KnobCase{1000, 1000, 189, 6}, KnobCase{1000, 0, 32, 6},
                                           KnobCase{1000, 995, 189, 6}, KnobCase{300, 300, 189, 1},
                                           KnobCase{100, 100, 132, 1})); // shorter than the travel

TEST_F(ControlPanel, KnobDragShowsTheTargetAndTheReleaseSeeksAndRewindsOnlyBackwards)
{
    Open(movie, subtitles);
    ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    // The knob follows the playing movie: 100 frames are shorter than the travel, one pixel a frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.State.FramesPerPixel == 1; }, 20000));
    PositionSlider& slider = *FindControl<PositionSlider>(panel(), "PositionSlider1");
    QLabel& knob = *FindControl<QLabel>(panel(), "Image2");

    // Past both ends: the knob stops at 189 and 32.
    slider.Image2MouseDown({10, 5});
    slider.Image2MouseMove({10 + 500, 5});
    EXPECT_EQ(knob.x(), 189);
    EXPECT_EQ(FindControl<QLabel>(panel(), "Label8")->text(), "0:06 · 157") << "the time, then the frame";
    slider.Image2MouseMove({10 - 500, 5});
    EXPECT_EQ(knob.x(), 32);
    EXPECT_EQ(FindControl<QLabel>(panel(), "Label8")->text(), "0:00 · 0");

    // Forward to frame 60: a seek, playing, no rewind of the subtitles.
    slider.Image2MouseMove({10 + 60, 5});
    slider.Image2MouseUp({10, 5});
    EXPECT_FALSE(program.State.Dragging);
    EXPECT_FALSE(program.State.Seeking);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return program.MediaPlayer1->GetMode() == TMediaPlayer::Mode::Playing; }));
    EXPECT_GE(program.MediaPlayer1->Position(), 60);
    // The band follows the sought position: both lines are passed over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.Subtitles->LineInHand().empty(); }, 20000));

    // Back to frame 5: the subtitles start again at their first line.
    knob.move(32 + 5, knob.y());
    slider.Image2MouseDown({10, 5});
    slider.Image2MouseUp({10, 5});
    EXPECT_EQ(program.Subtitles->LineInHand(), "{10}{20}first");
}

// A click on the position slider's track, where the user clicks it on the panel: the knob comes
// centred under the pointer and the movie goes to the frame the knob stands for; a movie that
// played plays on, one that did not stands there. The knob lies over the track and keeps its drag.
TEST_F(ControlPanel, AClickOnTheTrackGoesThere)
{
    Open(movie, "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.State.FramesPerPixel == 1; }, 20000));
    Click(FindControl<TPicShow>(panel(), "Pausebutton"));
    TMediaPlayer& player = *program.MediaPlayer1;
    QLabel& knob = *FindControl<QLabel>(panel(), "Image2");
    const auto clickPanelAt = [&](QPoint place) {
        QWidget* hit = panel().childAt(place);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->objectName(), "Image14") << "the track is what the pointer is over";
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&panel(), place));
    };
    const auto shown = [&] {
        if (!QTest::qWaitFor([&] { return !player.IsSeeking(); }, 20000))
            return -2;
        const QImage picture = player.LastPicture();
        return ReadFrameNumber(picture, picture.rect());
    };

    // One pixel a frame: the knob's middle under x 109 puts its left at 92, frame 60.
    clickPanelAt(QPoint(109, 170));
    EXPECT_EQ(knob.x(), 92);
    EXPECT_EQ(shown(), 60);
    EXPECT_NE(player.GetMode(), TMediaPlayer::Mode::Playing) << "a paused movie stands there";
    EXPECT_EQ(FindControl<QLabel>(panel(), "Label8")->text(), QString::fromUtf8("0:02 · 60"));
    clickPanelAt(QPoint(14, 170)); // left of the knob's travel: the first frame
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(knob.x(), 32);

    Click(FindControl<TPicShow>(panel(), "Playbutton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.GetMode() == TMediaPlayer::Mode::Playing; }, 20000));
    clickPanelAt(QPoint(75, 170));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.IsSeeking(); }, 20000));
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Playing) << "a playing movie plays on";
    EXPECT_GE(player.Position(), 26);
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

} // namespace

namespace {

// A drag of the title strip as a fast pointer makes it: every event's position in the strip was
// taken before the window system had moved the window for the previous one, so only the global
// positions are true.
void SendStale(QWidget* strip, QEvent::Type type, QPoint global, QPoint windowAtPress)
{
    // The window's place at the press is used for each event of a drag, even after the panel has
    // moved, which is what makes the local position out of date.
    const QPointF local = global - windowAtPress;
    // Qt's convention for mouse events: a move names no button of its own but lists those held,
    // while a release names its button and no longer lists it as held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(strip, &event);
}

TEST_F(ControlPanel, AQuickDragOfTheTitleStripFollowsThePointerAndKeepsTheStripOnTheScreen)
{
    const QRect screen = panel().screen()->geometry();
    panel().move(screen.topLeft() + QPoint(300, 200));
    const QPoint start = panel().pos();
    const QPoint grab = start + QPoint(10, 5);
    SendStale(FindControl<QLabel>(panel(), "Image6"), QEvent::MouseButtonPress, grab, start);
    // The pointer goes 25, 50, 75 and 100 pixels to the right of the grab point, with the same
    // start each time. A drag that added each stale offset to the window's current place would
    // move it 25 + 50 + 75 + 100 = 250 pixels.
    for (int step = 1; step <= 4; ++step)
        SendStale(FindControl<QLabel>(panel(), "Image6"), QEvent::MouseMove,
                  grab + QPoint(25 * step, 10 * step), start);
    SendStale(FindControl<QLabel>(panel(), "Image6"), QEvent::MouseButtonRelease, grab + QPoint(100, 40),
              start);
    EXPECT_EQ(panel().pos(), start + QPoint(100, 40)) << "moved as far as the pointer, not twice as far";
    EXPECT_FALSE(program.State.Dragging);

    // Thrown far past the screen's bottom-right corner: the drag handle stays on the screen.
    const QPoint from = panel().pos() + QPoint(10, 5);
    SendStale(FindControl<QLabel>(panel(), "Image6"), QEvent::MouseButtonPress, from, panel().pos());
    SendStale(FindControl<QLabel>(panel(), "Image6"), QEvent::MouseButtonRelease, from + QPoint(50000, 50000),
              panel().pos());
    // The strip is taken to sit at the panel's top-left corner, so the panel's position and the
    // strip's size give its rectangle. The whole rectangle must lie on the screen, not just touch
    // it.
    const QRect handle(panel().pos(), FindControl<QLabel>(panel(), "Image6")->size());
    EXPECT_TRUE(screen.contains(handle)) << "handle at " << handle.x() << "," << handle.y();
}

// A window system that ignores the program's moves, as a Wayland compositor does, and moves a
// window itself when asked, or refuses (it knows of no press).
class CompositorWindows : public WindowSystem
{
public:
    bool PlacesWindowsAsAsked() const override { return false; }
    // Records the request before answering, so refused requests are in Moved as well. The pointers
    // are only compared, never owned.
    bool StartMove(QWidget& window) override
    {
        Moved.push_back(&window);
        return Agrees;
    }
    bool Agrees = true;
    std::vector<QWidget*> Moved;
};

TEST_F(ControlPanel, WhereTheProgramsMovesAreIgnoredTheTitleStripHandsTheDragToTheWindowSystem)
{
    // This local hides the fixture's member of the same name and ends with the test body, while
    // the panel lives on until the fixture is destroyed.
    CompositorWindows windows;
    panel().UseWindowSystem(windows);
    QLabel* strip = FindControl<QLabel>(panel(), "Image6");
    const QPoint start = panel().pos();
    SendStale(strip, QEvent::MouseButtonPress, start + QPoint(10, 5), start);
    // Exactly one request, and for the panel as a whole, not for the strip that received the
    // press.
    EXPECT_EQ(windows.Moved, std::vector<QWidget*>{&panel()});
    EXPECT_FALSE(program.State.Dragging) << "the release never comes: no drag of ours may wait for it";
    SendStale(strip, QEvent::MouseMove, start + QPoint(60, 45), start);
    EXPECT_EQ(panel().pos(), start) << "the window system moves the panel, not the program";

    // Refused: the program's own drag, which the window system may still honour.
    windows.Agrees = false;
    SendStale(strip, QEvent::MouseButtonPress, start + QPoint(10, 5), start);
    EXPECT_TRUE(program.State.Dragging);
    SendStale(strip, QEvent::MouseButtonRelease, start + QPoint(30, 25), start);
    EXPECT_FALSE(program.State.Dragging);
    // The release alone moves the panel, with no move event before it: (30, 25) less the grab
    // point (10, 5) is (20, 20).
    EXPECT_EQ(panel().pos(), start + QPoint(20, 20));
    // Puts the platform's window system back before the local one goes out of scope. The checks
    // above are EXPECTs, which do not leave the body on failure, so this line is reached even
    // then.
    panel().UseWindowSystem(PlatformWindowSystem());
}

} // namespace
