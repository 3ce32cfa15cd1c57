// The keys, the wheel and dropped files on the real windows with a real movie: each reaches the
// same operations as the panel's buttons, the options window and the sliders, whose looks follow.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "core/CommandLine.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/GoToTimeBox.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "panel/PicShow.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"
#include "subtitles/SubtitleEngine.h"
#include "tests/support/EngineRequests.h"
#include "tests/support/FindControl.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

class PlayerKeys : public ProgramPartsTest
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        movie = MakeTestMovie(folder->Path(), "keys.avi", "avi", "320x240", "25", 500);
        subtitles = folder->Write("keys.sub", "{10}{20}first\n{300}{400}second\n");
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        MakeParts();
        program.Form1->show();
        QCoreApplication::processEvents(); // the first showing handles the (empty) command line
    }

    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(program.Form2, static_cast<Qt::Key>(key), modifiers);
    }
    TMediaPlayer& player() { return *program.MediaPlayer1; }

    static inline TemporaryFolder* folder = nullptr;
    static inline QString movie;
    static inline QString subtitles;
};

TEST_F(PlayerKeys, SpacePausesAndPlaysWithTheButtonsLooksFollowing)
{
    prompts.Files = {movie, ""};
    Press(Qt::Key_O); // the open sequence, as Eject
    ASSERT_TRUE(OpeningDone(*program.Movies));
    ASSERT_EQ(player().GetMode(), TMediaPlayer::Mode::Playing);
    Press(Qt::Key_Space);
    EXPECT_EQ(player().GetMode(), TMediaPlayer::Mode::Paused);
    EXPECT_EQ(FindControl<TPicShow>(*program.Form1, "Pausebutton")->Progress(), 100);
    EXPECT_EQ(FindControl<TPicShow>(*program.Form1, "Playbutton")->Progress(), 0);
    Press(Qt::Key_P);
    EXPECT_EQ(player().GetMode(), TMediaPlayer::Mode::Playing);
    EXPECT_EQ(FindControl<TPicShow>(*program.Form1, "Playbutton")->Progress(), 100);
    EXPECT_EQ(FindControl<TPicShow>(*program.Form1, "Pausebutton")->Progress(), 0);
}

TEST_F(PlayerKeys, ArrowsJumpFiveSecondsAndGoingBackRewindsTheSubtitles)
{
    prompts.Files = {movie, subtitles};
    Press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    Press(Qt::Key_Space); // paused, so the positions are exact
    player().Seek(200);
    Press(Qt::Key_Right);
    EXPECT_EQ(player().Position(), 325) << "5 s at 25 frames a second";
    // The band follows the jump: the first line is passed over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.Subtitles->LineInHand() != "{10}{20}first"; }, 20000));
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    EXPECT_EQ(player().Position(), 75);
    EXPECT_EQ(program.Subtitles->LineInHand(), "{10}{20}first") << "the subtitles start again";
    Press(Qt::Key_Left);
    EXPECT_EQ(player().Position(), 0) << "not before the first frame";

    // One frame at a time while the movie does not play.
    Press(Qt::Key_Period);
    Press(Qt::Key_Period);
    Press(Qt::Key_Comma);
    EXPECT_EQ(player().Position(), 1);
}

// The subtitle file is deleted while it plays: going back, which reads it again from its start,
// says so in the error box, and the movie plays on.
TEST_F(PlayerKeys, GoingBackOverADeletedSubtitleFileSaysItWasDeleted)
{
    const QString deleted = folder->Write("deleted.sub", "{10}{20}first\n{300}{400}second\n");
    prompts.Files = {movie, deleted};
    Press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    Press(Qt::Key_Space);
    player().Seek(200);
    ASSERT_TRUE(QFile::remove(deleted));
    Press(Qt::Key_Left);
    EXPECT_EQ(prompts.Errors, QStringList(QStringLiteral("deleted.sub was deleted or moved away.")));
    EXPECT_EQ(player().Position(), 75);
    EXPECT_TRUE(player().IsOpen());
}

// Right within the last five seconds of a playing movie stands at its last frame, as it does paused;
// it never starts the movie again from its beginning.
TEST_F(PlayerKeys, RightNearTheEndStandsAtTheLastFrame)
{
    prompts.Files = {movie, ""};
    Press(Qt::Key_O);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    ASSERT_TRUE(SeekAndWait(player(), 440)); // two and a half seconds before the end
    player().Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player().GetMode() == TMediaPlayer::Mode::Playing; }, 20000));
    Press(Qt::Key_Right);
    Press(Qt::Key_Right); // a second press while the first is on its way
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player().IsSeeking(); }, 20000));
    QTest::qWait(300);
    EXPECT_EQ(player().Position(), player().Length());
    EXPECT_EQ(player().GetMode(), TMediaPlayer::Mode::Stopped);
}

// The frame the movie window shows once the seek asked for has landed.
int ShownFrame(TMediaPlayer& player)
{
    if (!QTest::qWaitFor([&] { return !player.IsSeeking(); }, 20000))
        return -2;
    const QImage picture = player.LastPicture();
    return ReadFrameNumber(picture, picture.rect());
}

// Ctrl+T asks for a time in a box of its own; the movie goes to that time's frame and the note
// says where it went. Text that is no time is said in the box, which stays, and nothing moves.
TEST_F(PlayerKeys, CtrlTGoesToATypedTimeAndRefusesTextThatIsNoTime)
{
    prompts.Files = {movie, ""};
    Press(Qt::Key_O);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    Press(Qt::Key_Space); // paused: the frame stands where the time sent it
    GoToTimeBox& box = *program.GoToTime;
    ASSERT_FALSE(box.isVisible());

    const struct
    {
        const char* typed;
        int32_t frame; // of the 500, at 25 frames a second
        const char* note;
    } table[] = {
        {"0:12", 300, "0:12 / 0:20"},    {"7", 175, "0:07 / 0:20"}, {" 0:00:03.04 ", 76, "0:03 / 0:20"},
        {"1:00:00", 500, "0:20 / 0:20"}, // beyond the end: the last frame
        {"0", 0, "0:00 / 0:20"},
    };
    for (const auto& row : table) {
        Press(Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(box.isVisible()) << row.typed;
        QTest::keyClick(box.Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box.Edit1, QString::fromLatin1(row.typed));
        QTest::keyClick(box.Edit1, Qt::Key_Return);
        EXPECT_FALSE(box.isVisible()) << row.typed;
        EXPECT_EQ(ShownFrame(player()), std::min(row.frame, player().Length() - 1)) << row.typed;
        EXPECT_EQ(player().Position(), row.frame) << row.typed;
        EXPECT_EQ(program.Form2->NoteText(), QString::fromLatin1(row.note)) << row.typed;
    }

    // The box opens with the time shown now; what is typed replaces it.
    Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(box.Edit1->text(), "0:00");
    for (const char* wrong : {"1:75", "ten", ""}) {
        box.Edit1->setText(QString::fromLatin1(wrong));
        QTest::keyClick(box.Edit1, Qt::Key_Return);
        EXPECT_TRUE(box.isVisible()) << wrong;
        EXPECT_TRUE(box.Label2->isVisible()) << wrong;
        EXPECT_TRUE(box.Label2->text().startsWith(QStringLiteral("\"%1\" is not a time").arg(wrong)))
            << box.Label2->text().toStdString();
    }
    EXPECT_EQ(player().Position(), 0) << "nothing moved";
    QTest::keyClick(box.Edit1, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(prompts.Messages.isEmpty() && prompts.Errors.isEmpty()) << "no box over the picture";

    // The movie window's menu opens the same box, without its message of before, beside the window.
    program.Form2->GoToTime->trigger();
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.Label2->isVisible());
    EXPECT_FALSE(box.frameGeometry().intersects(program.Form2->frameGeometry()));
    program.Form2->close();
    EXPECT_FALSE(box.isVisible()) << "no movie, no time to go to";
}

// Ctrl+Right and Ctrl+Left jump a minute, each jump named in the note; Ctrl with any other key
// stays the desktop's, and Ctrl+O still opens.
TEST_F(PlayerKeys, CtrlArrowsJumpAMinuteAndSayWhereTo)
{
    const QString minutes = MakeTestMovie(folder->Path(), "minutes.avi", "avi", "160x120", "10", 900);
    prompts.Files = {minutes, ""};
    Press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    Press(Qt::Key_Space);
    ASSERT_TRUE(SeekAndWait(player(), 100));
    Press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(ShownFrame(player()), 700) << "60 s at 10 frames a second";
    EXPECT_EQ(program.Form2->NoteText(), "1:10 / 1:30");
    Press(Qt::Key_Left, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(ShownFrame(player()), 100);
    Press(Qt::Key_Right); // the plain arrows say where they went too
    EXPECT_EQ(ShownFrame(player()), 150);
    EXPECT_EQ(program.Form2->NoteText(), "0:15 / 1:30");
    Press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(ShownFrame(player()), 0);

    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(program.Settings->SubtitlesShown()) << "Ctrl+S is not S";
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(player().Position(), 0) << "Alt+Right is not Right";
}

TEST_F(PlayerKeys, FullscreenKeysAndTheDoubleClickSwitchTheLayout)
{
    prompts.Files = {movie, ""};
    Press(Qt::Key_O);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    Press(Qt::Key_F);
    EXPECT_TRUE(program.State.IsFullscreen);
    EXPECT_EQ(FindControl<TPicShow>(*program.Form1, "fullscreenbutton")->Progress(), 100);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(program.State.IsFullscreen);
    EXPECT_EQ(FindControl<TPicShow>(*program.Form1, "fullscreenbutton")->Progress(), 0);
    Press(Qt::Key_Escape); // windowed already: nothing
    EXPECT_FALSE(program.State.IsFullscreen);
    QTest::mouseDClick(program.Form2, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(program.State.IsFullscreen);
    Press(Qt::Key_Return);
    EXPECT_FALSE(program.State.IsFullscreen);
}

// The buttons without a key of their own before: Stop, Hide, Info and Options, from either window.
TEST_F(PlayerKeys, XStopsHHidesThePanelIAndCShowTheAboutAndTheOptionsWindow)
{
    QTest::keyClick(program.Form1, Qt::Key_H); // no movie: the panel says why it stays
    EXPECT_EQ(prompts.Messages, QStringList{"I cannot hide myself when there is no movie loaded."});
    EXPECT_TRUE(program.Form1->isVisible());
    QTest::keyClick(program.Form1, Qt::Key_I);
    EXPECT_TRUE(program.Form3->isVisible());
    Press(Qt::Key_C);
    EXPECT_TRUE(program.Form4->isVisible());

    prompts.Files = {movie, ""};
    Press(Qt::Key_O);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    QTest::keyClick(program.Form1, Qt::Key_X);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player().GetMode() == TMediaPlayer::Mode::Stopped; }, 5000));
    EXPECT_EQ(FindControl<TPicShow>(*program.Form1, "Playbutton")->Progress(), 0);
    Press(Qt::Key_H);
    EXPECT_FALSE(program.Form1->isVisible());
    EXPECT_EQ(prompts.Messages.size(), 1);
}

TEST_F(PlayerKeys, SubtitleAndVolumeKeysMoveTheirControls)
{
    TForm4& options = *program.Form4;
    PlaybackSettings& settings = *program.Settings;
    Press(Qt::Key_S);
    EXPECT_FALSE(settings.SubtitlesShown());
    EXPECT_FALSE(options.CheckBox1->isChecked());
    EXPECT_FALSE(program.Form2->Label1->isVisibleTo(program.Form2));
    Press(Qt::Key_S);
    EXPECT_TRUE(options.CheckBox1->isChecked());

    Press(Qt::Key_Plus);
    Press(Qt::Key_Plus);
    Press(Qt::Key_Minus);
    EXPECT_EQ(settings.Delay(), 1);
    EXPECT_EQ(options.Edit1->text(), "1");
    EXPECT_TRUE(options.CheckBox2->isChecked()) << "the delay applies";
    // Typed in the window, the delay is the owner's, and the next key counts from it.
    options.Edit1->setText(QStringLiteral("$10"));
    EXPECT_EQ(settings.Delay(), 16);
    Press(Qt::Key_Plus);
    EXPECT_EQ(options.Edit1->text(), "17");

    // From the right end, where the full volume puts the knob, a step down is 5% of the full
    // volume, and the knob stands at the place of 95%.
    QWidget& knob = *FindControl<QLabel>(*program.Form1, "Image3");
    ASSERT_EQ(knob.x(), 325);
    Press(Qt::Key_Down);
    EXPECT_EQ(knob.x(), 308);
    EXPECT_EQ(settings.Volume(), 62258u) << "95% of 65535";
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(program.Form2, &up);
    EXPECT_EQ(knob.x(), 325) << "two notches up reach the full volume again";
    EXPECT_EQ(settings.Volume(), 65535u);
    // The desktop's volume keys step alike; between two steps, a step goes to the next whole 5%.
    settings.SetVolume(33600); // 51%
    Press(Qt::Key_VolumeDown);
    EXPECT_EQ(settings.Volume(), 32768u) << "50%";
    Press(Qt::Key_VolumeUp);
    Press(Qt::Key_VolumeUp);
    EXPECT_EQ(settings.Volume(), 39321u) << "60%";

    // A volume set elsewhere (the desktop's bus, a stored one) moves the knob.
    settings.SetVolume(33600);
    EXPECT_EQ(knob.x(), 290);
}

// Files dropped on a window as the window system brings them: the drag enters, then it is dropped.
void Drop(QWidget& window, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

TEST_F(PlayerKeys, DroppedFilesOpenAMovieAndItsSubtitles)
{
    auto drop = [&](const QStringList& paths) {
        Drop(*program.Form1, paths);
        ASSERT_TRUE(OpeningDone(*program.Movies));
    };
    drop({subtitles});
    EXPECT_EQ(prompts.Messages.size(), 1) << "subtitles alone need a movie";
    drop({subtitles, movie}); // both at once, in any order
    ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    EXPECT_EQ(program.State.MovieFileName, movie.toStdString());
    EXPECT_TRUE(program.State.SubtitlesLoaded);
    EXPECT_EQ(program.Form2->size(), QSize(320, 240 + 73));
    EXPECT_TRUE(FindControl<QLabel>(*program.Form1, "Label1")->isVisible())
        << "the information area as after Eject";
    EXPECT_EQ(FindControl<TPicShow>(*program.Form1, "Playbutton")->Progress(), 100);

    drop({movie}); // alone: keys.sub beside it comes along
    EXPECT_EQ(program.State.SubtitleFileName, subtitles.toStdString());
    EXPECT_TRUE(program.State.SubtitlesLoaded);
}

// A subtitle file known by its text (a MicroDVD file named .txt) loads for the movie that plays,
// which plays on; several movies dropped together play one after the other.
TEST_F(PlayerKeys, DroppedTextSubtitlesJoinTheMovieAndSeveralMoviesAreAPlayList)
{
    const QString text = folder->Write("polish.txt", "{0}{100000}napisy\n");
    Drop(*program.Form1, {movie});
    ASSERT_TRUE(OpeningDone(*program.Movies));
    Drop(*program.Form2, {text});
    ASSERT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join("; ").toStdString();
    ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    EXPECT_EQ(program.State.MovieFileName, movie.toStdString()) << "the movie stays";
    EXPECT_TRUE(player().IsOpen());
    EXPECT_EQ(program.State.SubtitleFileName, text.toStdString());

    const QString second = MakeTestMovie(folder->Path(), "second.avi", "avi", "320x240", "25", 25);
    const QString third = MakeTestMovie(folder->Path(), "third.avi", "avi", "320x240", "25", 25);
    Drop(*program.Form2, {third, movie, second}); // in the order given, not the folder's
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(program.State.MovieFileName, third.toStdString());
    Press(Qt::Key_PageDown);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(program.State.MovieFileName, movie.toStdString());
}

// The media keys say what they want: pause and play are no toggles, a second press changes nothing.
TEST_F(PlayerKeys, MediaKeysPlayPauseStopAndStepThroughThePlayList)
{
    const QString second = MakeTestMovie(folder->Path(), "second.avi", "avi", "320x240", "25", 25);
    Drop(*program.Form1, {movie, second});
    ASSERT_TRUE(OpeningDone(*program.Movies));
    ASSERT_EQ(player().GetMode(), TMediaPlayer::Mode::Playing);
    using Mode = TMediaPlayer::Mode;
    const struct
    {
        Qt::Key key;
        Mode mode;
    } presses[] = {
        {Qt::Key_MediaPause, Mode::Paused},           {Qt::Key_MediaPause, Mode::Paused},
        {Qt::Key_MediaPlay, Mode::Playing},           {Qt::Key_MediaPlay, Mode::Playing},
        {Qt::Key_MediaTogglePlayPause, Mode::Paused}, {Qt::Key_MediaTogglePlayPause, Mode::Playing},
        {Qt::Key_MediaStop, Mode::Stopped},           {Qt::Key_MediaPlay, Mode::Playing},
    };
    // A key event as the window gets it: QTest's key clicks know only keys that type something.
    const auto mediaKey = [this](Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(program.Form2, &press);
    };
    int step = 0;
    for (const auto& press : presses) {
        mediaKey(press.key);
        EXPECT_EQ(player().GetMode(), press.mode) << "press " << step;
        const bool playing = press.mode == Mode::Playing;
        EXPECT_EQ(FindControl<TPicShow>(*program.Form1, "Playbutton")->Progress(), playing ? 100 : 0)
            << "press " << step;
        EXPECT_EQ(FindControl<TPicShow>(*program.Form1, "Pausebutton")->Progress(),
                  press.mode == Mode::Paused ? 100 : 0)
            << "press " << step;
        ++step;
    }

    mediaKey(Qt::Key_MediaNext);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(program.State.MovieFileName, second.toStdString());
    mediaKey(Qt::Key_MediaNext); // the list's end: it stays
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(program.State.MovieFileName, second.toStdString());
    mediaKey(Qt::Key_MediaPrevious);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(program.State.MovieFileName, movie.toStdString());
}

TEST(CommandLineForms, AnExistingFileFirstMeansAFileList)
{
    TemporaryFolder folder;
    const std::string movie = folder.Write("movie.avi", "").toStdString();
    using Params = std::vector<std::string>;
    const std::pair<Params, bool> table[] = {
        {{movie}, true},
        {{movie, "movie.sub"}, true},
        {{movie, "a.sub", "more"}, true}, // any number of files
        {{"windowed", movie}, false},     // the designed form
        {{"fullscreen"}, false},
        {{"/no/such.avi"}, false},              // not a file: as designed
        {{folder.Path().toStdString()}, false}, // a folder is no movie
        {{}, false},
    };
    for (const auto& [given, isList] : table)
        EXPECT_EQ(IsFileList(given), isList) << (given.empty() ? "" : given.back());
}

} // namespace
