// The chapters and the A-B loop on the real windows with real movies, through the keys and the movie
// window's menu, judged from the frame numbers the movies show.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "panel/ControlPanel.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackLoop.h"
#include "tests/support/FindControl.h"
#include "tests/support/MenuEntries.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

class ChaptersAndLoop : public ProgramPartsTest
{
protected:
    // 20 s at 25 frames a second; the chapters begin at frames 0 ("Opening"), 200 ("Middle") and
    // 350 (no title). The plain movies have none; keyframes come every 25 frames in all of them.
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        chaptered = MakeTestMovie(folder->Path(), "chapters.mkv", "mkv-chapters", "320x240", "25", 500);
        before = MakeTestMovie(folder->Path(), "before.avi", "avi", "320x240", "25", 50);
        after = MakeTestMovie(folder->Path(), "after.avi", "avi", "320x240", "25", 50);
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        MakeParts();
        program.Form1->show();
        QCoreApplication::processEvents(); // the first showing handles the (empty) command line
    }

    // Opened as Eject does, then paused, so that every position stands still until it is moved.
    void OpenPaused(const QString& movie)
    {
        prompts.Files = {movie, ""};
        Press(Qt::Key_O);
        ASSERT_TRUE(OpeningDone(*program.Movies));
        ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
        Pause();
    }
    void Pause()
    {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return player().GetMode() == TMediaPlayer::Mode::Playing; }, 20000));
        Press(Qt::Key_Space);
    }
    void Press(Qt::Key key) { QTest::keyClick(program.Form2, key); }
    // Waits for the seek a key asked for to land.
    [[nodiscard]] bool Landed()
    {
        return QTest::qWaitFor([&] { return !player().IsSeeking(); }, 20000);
    }
    [[nodiscard]] bool StandAt(int32_t frame)
    {
        player().Seek(frame);
        return Landed();
    }
    int ShownFrame() const
    {
        const QImage picture = program.MediaPlayer1->LastPicture();
        return ReadFrameNumber(picture, picture.rect());
    }
    TMediaPlayer& player() { return *program.MediaPlayer1; }
    QMenu& chapterMenu() { return *program.Form2->ChapterMenu; }

    static inline TemporaryFolder* folder = nullptr;
    static inline QString chaptered;
    static inline QString before;
    static inline QString after;
};

// Page Down goes to the next chapter's first frame; Page Up to the start of the chapter that plays,
// or, within its first three seconds (75 frames), to the one before. Each jump is said in a note,
// and the menu checks the chapter it went to.
TEST_F(ChaptersAndLoop, PageKeysGoToTheChaptersFirstFrames)
{
    OpenPaused(chaptered);
    EXPECT_EQ(Entries(chapterMenu()), QStringList({"Opening\t0:00*", "Middle\t0:08", "Chapter 3\t0:14"}));
    EXPECT_TRUE(chapterMenu().menuAction()->isVisible());

    struct Case
    {
        int32_t from;
        Qt::Key key;
        int32_t shown;
        const char* note;
        const char* checked;
    };
    const Case cases[] = {
        {0, Qt::Key_PageDown, 200, "Chapter 2/3: Middle", "Middle\t0:08*"},
        {120, Qt::Key_PageDown, 200, "Chapter 2/3: Middle", "Middle\t0:08*"},
        {200, Qt::Key_PageDown, 350, "Chapter 3/3", "Chapter 3\t0:14*"},
        {300, Qt::Key_PageUp, 200, "Chapter 2/3: Middle", "Middle\t0:08*"}, // 4 s in: its start
        {275, Qt::Key_PageUp, 200, "Chapter 2/3: Middle", "Middle\t0:08*"}, // 3 s in: still its start
        {274, Qt::Key_PageUp, 0, "Chapter 1/3: Opening", "Opening\t0:00*"}, // within 3 s: the one before
        {350, Qt::Key_PageUp, 200, "Chapter 2/3: Middle", "Middle\t0:08*"},
        {499, Qt::Key_PageUp, 350, "Chapter 3/3", "Chapter 3\t0:14*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from);
        ASSERT_TRUE(StandAt(c.from));
        Press(c.key);
        ASSERT_TRUE(Landed());
        EXPECT_EQ(ShownFrame(), c.shown);
        EXPECT_EQ(player().Position(), c.shown);
        EXPECT_EQ(program.Form2->NoteText(), c.note);
        EXPECT_TRUE(Entries(chapterMenu()).contains(c.checked))
            << Entries(chapterMenu()).join(", ").toStdString();
        EXPECT_EQ(player().GetMode(), TMediaPlayer::Mode::Stopped) << "a paused movie stays still";
    }

    // Two presses before the first jump has landed go on from where it goes: two chapters on.
    ASSERT_TRUE(StandAt(10));
    Press(Qt::Key_PageDown);
    Press(Qt::Key_PageDown);
    ASSERT_TRUE(Landed());
    EXPECT_EQ(ShownFrame(), 350);

    // Chosen from the menu; and while the movie plays, the check follows it into the next chapter.
    chapterMenu().actions()[1]->trigger();
    ASSERT_TRUE(Landed());
    EXPECT_EQ(ShownFrame(), 200);
    ASSERT_TRUE(StandAt(340));
    player().Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player().Position() > 355; }, 20000));
    EXPECT_TRUE(Entries(chapterMenu()).contains("Chapter 3\t0:14*"))
        << Entries(chapterMenu()).join(", ").toStdString();
}

// Within the first chapter's first seconds and in the last chapter, the keys go to the play list's
// previous and next movie, as they do for a movie without chapters, whose menu has no
// chapters to offer.
TEST_F(ChaptersAndLoop, PastTheFirstAndLastChaptersThePageKeysChangeTheMovie)
{
    ASSERT_TRUE(
        OpenFileList(program, {before.toStdString(), chaptered.toStdString(), after.toStdString()}, {}));
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_FALSE(chapterMenu().menuAction()->isVisible());
    Press(Qt::Key_PageDown);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    ASSERT_EQ(program.State.MovieFileName, chaptered.toStdString());
    Pause();

    ASSERT_TRUE(StandAt(30)); // a second into the first chapter
    Press(Qt::Key_PageUp);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(program.State.MovieFileName, before.toStdString());

    Press(Qt::Key_PageDown);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    ASSERT_EQ(program.State.MovieFileName, chaptered.toStdString());
    Pause();
    ASSERT_TRUE(StandAt(400)); // in the last chapter
    Press(Qt::Key_PageDown);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(program.State.MovieFileName, after.toStdString());
    EXPECT_FALSE(chapterMenu().menuAction()->isVisible()) << "the chapters went with their movie";
}

// Amber ticks in the track's groove, one where the knob's middle stands at each chapter's first frame.
TEST_F(ChaptersAndLoop, TheSliderMarksWhereTheChaptersBegin)
{
    OpenPaused(chaptered);
    QWidget& knob = *FindControl<QLabel>(*program.Form1, "Image2");
    const QWidget& track = *FindControl<QLabel>(*program.Form1, "Image14");
    const auto knobMiddleAt = [&](int32_t frame) {
        EXPECT_TRUE(StandAt(frame));
        program.Form1->Timer1Timer();
        return knob.x() + knob.width() / 2;
    };
    const std::vector<int> middles = {knobMiddleAt(0), knobMiddleAt(200), knobMiddleAt(350)};

    knobMiddleAt(499); // the knob out of the way, at the track's end
    const auto amberAt = [&](const QImage& panel, int x) {
        const QColor colour = panel.pixelColor(x, track.y() + 10); // through the groove
        return colour.red() > 200 && colour.green() > 140 && colour.blue() < 120;
    };
    const QImage panel = program.Form1->grab().toImage();
    std::vector<int> amber;
    for (int x = track.x(); x < knob.x(); ++x)
        if (amberAt(panel, x))
            amber.push_back(x);
    for (const int middle : middles)
        EXPECT_TRUE(std::any_of(amber.begin(), amber.end(), [&](int x) { return std::abs(x - middle) <= 1; }))
            << "no tick at " << middle;
    EXPECT_LE(amber.size(), 3 * 3u) << "nothing but the three ticks";

    OpenPaused(before); // no chapters, no ticks
    const QImage plain = program.Form1->grab().toImage();
    for (const int middle : middles)
        EXPECT_FALSE(amberAt(plain, middle)) << middle;
}

// L takes the frame shown as A, again as B, and the movie plays A to B over and over: every time it
// comes back it shows A's own frame (110, between the keyframes at 100 and 125), never one past B.
// A third L ends the loop and the movie plays on.
TEST_F(ChaptersAndLoop, LoopKeyLoopsFrameExactlyFromAToB)
{
    OpenPaused(chaptered);
    QAction& entry = *program.Form2->LoopStep;
    EXPECT_EQ(entry.text(), "Loop: set start A here\tL");
    ASSERT_TRUE(StandAt(110));
    Press(Qt::Key_L);
    EXPECT_EQ(program.Form2->NoteText(), "Loop start A: 0:04 (frame 110)");
    EXPECT_EQ(entry.text(), "Loop: set end B here\tL");
    ASSERT_TRUE(StandAt(140));
    Press(Qt::Key_L);
    EXPECT_EQ(program.Form2->NoteText(), "Loop A-B: 0:04 (frame 110) to 0:05 (frame 140)");
    EXPECT_TRUE(entry.isChecked());
    ASSERT_TRUE(Landed());
    EXPECT_EQ(ShownFrame(), 110) << "B set, the movie goes back to A";

    std::vector<int> shown;
    std::vector<int> comingBack;
    QObject::connect(&player(), &TMediaPlayer::PositionChanged, program.Form2, [&] {
        if (const int frame = ShownFrame(); frame >= 0) // not a picture half drawn
            shown.push_back(frame);
    });
    QObject::connect(&player(), &TMediaPlayer::Sought, program.Form2,
                     [&] { comingBack.push_back(ShownFrame()); });
    Press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return comingBack.size() >= 3; }, 20000)) << "three times round";
    EXPECT_EQ(comingBack, std::vector<int>(comingBack.size(), 110));
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(*std::min_element(shown.begin(), shown.end()), 110);
    EXPECT_LE(*std::max_element(shown.begin(), shown.end()), 141) << "B's frame, at most one more";
    EXPECT_GE(*std::max_element(shown.begin(), shown.end()), 135) << "the loop plays up to B";

    Press(Qt::Key_L);
    EXPECT_EQ(program.Form2->NoteText(), "Loop off");
    EXPECT_FALSE(entry.isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return player().Position() > 160; }, 20000)) << "plays on past B";
    EXPECT_EQ(player().GetMode(), TMediaPlayer::Mode::Playing);
}

// B may be set before A in the movie: the loop is the frames between them. Seeks that land within
// the loop keep it; the first that lands outside ends it, and says so. The menu's entry steps it as
// L does, and another movie ends it.
TEST_F(ChaptersAndLoop, SeeksWithinTheLoopKeepItAndOneOutsideEndsIt)
{
    OpenPaused(chaptered);
    ASSERT_TRUE(StandAt(400));
    program.Form2->LoopStep->trigger();
    ASSERT_TRUE(StandAt(100));
    program.Form2->LoopStep->trigger();
    PlaybackLoop& loop = *program.Loop;
    ASSERT_EQ(loop.GetStage(), PlaybackLoop::Stage::Looping);
    EXPECT_EQ(loop.Start(), 100);
    EXPECT_EQ(loop.End(), 400);
    ASSERT_TRUE(Landed());
    EXPECT_EQ(ShownFrame(), 100);

    Press(Qt::Key_Right); // 225
    ASSERT_TRUE(Landed());
    Press(Qt::Key_PageDown); // the last chapter, at 350
    ASSERT_TRUE(Landed());
    EXPECT_EQ(ShownFrame(), 350);
    EXPECT_EQ(loop.GetStage(), PlaybackLoop::Stage::Looping);
    Press(Qt::Key_Right); // 475
    ASSERT_TRUE(Landed());
    EXPECT_EQ(loop.GetStage(), PlaybackLoop::Stage::Off);
    EXPECT_EQ(program.Form2->NoteText(), "Loop off: the movie left it");
    EXPECT_EQ(ShownFrame(), 475) << "where the user went";

    Press(Qt::Key_L);
    ASSERT_EQ(loop.GetStage(), PlaybackLoop::Stage::StartSet);
    OpenPaused(before);
    EXPECT_EQ(loop.GetStage(), PlaybackLoop::Stage::Off);
    EXPECT_EQ(program.Form2->LoopStep->text(), "Loop: set start A here\tL");
}

// A loop whose B is set at the movie's end (the movie stood there) comes back to A rather than ending
// the movie, which in a play list would go on to the next one.
TEST_F(ChaptersAndLoop, ALoopToTheMoviesEndComesBackToA)
{
    ASSERT_TRUE(OpenFileList(program, {chaptered.toStdString(), after.toStdString()}, {}));
    ASSERT_TRUE(OpeningDone(*program.Movies));
    Pause();
    ASSERT_TRUE(StandAt(460));
    Press(Qt::Key_L);
    ASSERT_TRUE(StandAt(player().Length()));
    Press(Qt::Key_L);
    ASSERT_EQ(program.Loop->End(), 499) << "the last frame";
    ASSERT_TRUE(Landed());
    QSignalSpy sought(&player(), &TMediaPlayer::Sought);
    Press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sought.size() >= 2; }, 20000)) << "twice round";
    QTest::qWait(100); // what an end of the movie would have set off
    EXPECT_EQ(program.State.MovieFileName, chaptered.toStdString());
    EXPECT_EQ(player().GetMode(), TMediaPlayer::Mode::Playing);
    EXPECT_GE(player().Position(), 460);
}

} // namespace
