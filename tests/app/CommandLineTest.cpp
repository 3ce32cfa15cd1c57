// The command line, handled by start-up once the control panel is shown, with real movies.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "core/CommandLine.h"
#include "panel/ControlPanel.h"
#include "panel/PicShow.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "tests/support/EngineRequests.h"
#include "tests/support/FindControl.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

// Drives start-up with a scripted command line and real movie files, then reads the outcome from
// the program's state, its two main windows and the recorded prompts. The folder and its first
// movie are shared by the whole suite, so a file that one test writes there still lies beside the
// movie for the tests after it. A test sets the parameters first and starts the parts afterwards,
// because start-up itself handles the line. Tests that need several starts either reset the
// fixture's parts and state between them or build a local program with its own prompts.
class CommandLine : public ProgramPartsTest
{
protected:
    // Runs once, before the first test of the suite. GoogleTest makes a new fixture object for
    // each test, so only static members can carry the movie from one test to the next.
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        movie = MakeTestMovie(folder->Path(), QStringLiteral("a movie.avi")).toStdString();
    }
    static void TearDownTestSuite() { delete folder; }

    // The line must be in the program before the parts start, as start-up reads it. A failed
    // ASSERT in here ends only this helper, not the test that called it. Many tests check their
    // results right after it without waiting, so they count on the opening being over when
    // parts->Start returns.
    void Start(std::vector<std::string> params)
    {
        program.Line = ParseCommandLine(params);
        MakeParts();
        ASSERT_TRUE(parts->Start(program));
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline std::string movie;
};

TEST_F(CommandLine, NoParametersOpensNothingAndNeverAutoHides)
{
    Start({});
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_TRUE(prompts.Errors.isEmpty());
    EXPECT_TRUE(program.State.StartupDone);
    EXPECT_FALSE(program.Form2->isVisible());

    // A movie opened with Eject before the first tick, as a quick user can: the panel stays.
    ASSERT_TRUE(program.Movies->OpenFiles(movie, ""));
    // An opening is not finished when OpenFiles returns, so the state may be checked only after
    // this wait.
    ASSERT_TRUE(OpeningDone(*program.Movies));
    ASSERT_EQ(program.State.MovieFileName, movie);
    // The tick is used up even though it hides nothing: AutoHideDone becomes true while the panel
    // stays. An open movie alone is therefore not enough to hide the panel; it has to come from
    // the command line.
    AutoHideTick(program);
    EXPECT_TRUE(program.State.AutoHideDone);
    EXPECT_TRUE(program.Form1->isVisible());
}

TEST_F(CommandLine, AMovieOpensWindowedWithTheDesignBandAndThePanelHides)
{
    Start({"windowed", movie});
    ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    TForm2& window = *program.Form2;
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.BandHeight(), 73);
    // The band is added below the picture and takes nothing from it: a 320 x 240 movie gives a
    // window 320 wide and 240 + 73 = 313 high.
    EXPECT_EQ(window.size(), QSize(320, 240 + 73));
    EXPECT_EQ(window.windowTitle(), "Zarvio - a movie.avi");
    EXPECT_EQ(window.SubtitleFontSize(), 14);
    EXPECT_EQ(FindControl<QLabel>(*program.Form1, "Label1")->text(), "a movie.avi");
    EXPECT_EQ(FindControl<QLabel>(*program.Form1, "Label6")->text(), "320 x 240 pixels");
    EXPECT_EQ(FindControl<QLabel>(*program.Form1, "Label4")->text(), "0:02 · 50 frames");
    EXPECT_EQ(program.State.FramesPerPixel, 0);
    EXPECT_FALSE(program.State.IsFullscreen);
    // The labels already carry the movie's texts while they are hidden, so text and visibility
    // have to be checked separately.
    EXPECT_FALSE(FindControl<QLabel>(*program.Form1, "Label1")->isVisible())
        << "the information area stays hidden";
    EXPECT_EQ(FindControl<TPicShow>(*program.Form1, "Playbutton")->Progress(), 100)
        << "the movie plays: Play is lit";

    AutoHideTick(program);
    EXPECT_FALSE(program.Form1->isVisible());
    HandleCommandLine(program); // the command line is never handled again
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(CommandLine, FullscreenOpensTheLetterboxLayoutButOnlyWhenSpelledExactly)
{
    Start({"fullscreen", movie});
    EXPECT_TRUE(program.State.IsFullscreen);
    EXPECT_EQ(program.Form2->SubtitleFontSize(), 23);
    EXPECT_EQ(program.Form2->size(), QSize(program.State.ScreenWidth, program.State.ScreenHeight));
    EXPECT_EQ(program.Form2->PopupMenu, program.Form2->PopupMenu1);

    // The first set of windows goes before the second program is built, so that the two never
    // stand side by side.
    parts.reset();
    Program other;
    other.Prompts = &prompts;
    // The capital F is the whole point: the word no longer selects fullscreen, yet the movie named
    // after it still opens, in the windowed layout.
    other.Line = ParseCommandLine({"Fullscreen", movie});
    // Declared after the program it works on, so it is destroyed first, while that program still
    // exists.
    TestParts otherWindows(other);
    ASSERT_TRUE(otherWindows.Start(other));
    EXPECT_FALSE(other.State.IsFullscreen);
    EXPECT_TRUE(other.Form2->isVisible());
}

TEST_F(CommandLine, MissingMoviesAndFoldersAreReportedAndNothingOpens)
{
    // One path does not exist and the other exists but is a folder. Both must give the same
    // message, so a test for mere existence would not do.
    for (const std::string& path : {std::string("/no/such/movie.avi"), folder->Path().toStdString()}) {
        // Fresh prompts for each path let the whole list be compared below, which also proves that
        // there was exactly one message.
        ScriptedPrompts answers;
        Program run;
        run.Prompts = &answers;
        run.Line = ParseCommandLine({"windowed", path});
        TestParts runWindows(run);
        ASSERT_TRUE(runWindows.Start(run));
        EXPECT_EQ(answers.Messages,
                  QStringList{QString::fromStdString(path) + " does not exist as a movie file!"});
        EXPECT_TRUE(run.State.MovieFileName.empty());
        EXPECT_FALSE(run.Form2->isVisible());
    }
}

TEST_F(CommandLine, FullscreenAloneReportsThatThereIsNoMovie)
{
    Start({"fullscreen"});
    EXPECT_TRUE(prompts.Messages.isEmpty());
    // This goes to Errors, whereas a path that does not exist goes to Messages. Start-up still
    // counts as done, and the fullscreen state is not left set without a movie.
    ASSERT_EQ(prompts.Errors.size(), 1);
    EXPECT_TRUE(prompts.Errors[0].contains("no movie")) << prompts.Errors[0].toStdString();
    EXPECT_TRUE(program.State.StartupDone);
    EXPECT_FALSE(program.State.IsFullscreen);
}

TEST_F(CommandLine, AMovieThatCannotBePlayedIsForgottenSoThePanelStays)
{
    // The file exists, so it passes the check that turns away missing paths and fails only when it
    // is opened as a movie.
    const QString broken = folder->Write("broken.avi", "this is not a movie\n");

    Start({"windowed", broken.toStdString()});
    EXPECT_EQ(prompts.Errors.size(), 1);
    // The name has to be empty again after the failure. Otherwise the state would claim a movie
    // that is not there when the auto-hide tick comes.
    EXPECT_TRUE(program.State.MovieFileName.empty());
    EXPECT_TRUE(program.State.StartupDone);
    AutoHideTick(program);
    EXPECT_TRUE(program.Form1->isVisible());
}

TEST_F(CommandLine, ASubtitleFileThatCannotBeReadLeavesTheMovieToPlay)
{
    // A named pipe exists and may be read by its owner, but a plain blocking open for reading
    // waits until some process opens it for writing, and none does here. A loader that opened it
    // that way would hang the test instead of failing it.
    const std::string fifo = folder->FilePath("pipe.sub").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const QString broken = folder->Write("broken.sub", "{$zz}{20}not a frame\n");

    for (const std::string& subtitles : {fifo, broken.toStdString()}) {
        SCOPED_TRACE(subtitles);
        ScriptedPrompts answers;
        Program run;
        run.Prompts = &answers;
        run.Line = ParseCommandLine({"windowed", movie, subtitles});
        // This local hides the fixture's member of the same name, so each pass has its own
        // windows, gone before the next pass begins.
        TestParts parts(run);
        ASSERT_TRUE(parts.Start(run));
        EXPECT_EQ(answers.Errors.size(), 1) << "the file's error is shown";
        EXPECT_EQ(run.State.MovieFileName, movie);
        EXPECT_TRUE(run.Form2->isVisible()) << "and the movie plays without subtitles";
        EXPECT_FALSE(run.State.SubtitlesLoaded);
        EXPECT_EQ(run.Form2->BandHeight(), 73);
    }
}

TEST_F(CommandLine, TheRecalledPanelShowsTheInformationOfTheCommandLinesMovie)
{
    Start({"windowed", movie});
    ASSERT_FALSE(FindControl<QLabel>(*program.Form1, "Label1")->isVisible());
    QTest::mouseClick(FindControl<TPicShow>(*program.Form1, "PicShow1"),
                      Qt::LeftButton); // the cover opens into the buttons
    // The cover needs time to open, so the information is checked only once a button can be seen.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return FindControl<TPicShow>(*program.Form1, "Playbutton")->isVisible(); }, 5000));
    for (QWidget* revealed : {static_cast<QWidget*>(FindControl<QLabel>(*program.Form1, "Label1")),
                              static_cast<QWidget*>(FindControl<QLabel>(*program.Form1, "Label8")),
                              static_cast<QWidget*>(FindControl<QLabel>(*program.Form1, "Image2"))})
        EXPECT_TRUE(revealed->isVisible()) << revealed->objectName().toStdString();
}

// After the auto-hide of a command-line start the panel was never opened. A click on the movie
// brings it back where it was and open, so one click on Pause pauses; a double click on the movie
// only switches fullscreen, its second click never caught by a panel that the first brought up.
TEST_F(CommandLine, AClickAfterTheAutoHideBringsThePanelBackOpenADoubleClickDoesNot)
{
    Start({"windowed", movie});
    // Noted before the panel hides, to be compared with where it comes back.
    const QPoint place = program.Form1->pos();
    AutoHideTick(program);
    ASSERT_FALSE(program.Form1->isVisible());

    QTest::mouseDClick(program.Form2, Qt::LeftButton, {}, QPoint(20, 20));
    // Waits 200 ms beyond the double-click interval, so that anything the first click had put off
    // until it was known to be single would have happened by now. Checking sooner could pass
    // merely because the panel had not come up yet.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_FALSE(program.Form1->isVisible()) << "a double click brings back nothing";
    EXPECT_TRUE(program.State.IsFullscreen);

    QTest::mouseClick(program.Form2, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.Form1->isVisible(); }, 5000));
    EXPECT_EQ(program.Form1->pos(), place);
    auto* pause = FindControl<TPicShow>(*program.Form1, "Pausebutton");
    // Nothing clicks the cover here, so the button can show only if the panel came back already
    // open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pause->isVisible(); }, 2000)) << "the panel came back open";
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_EQ(program.MediaPlayer1->GetMode(), TMediaPlayer::Mode::Paused);
}

// A movie handed by a second start shows its name, length and slider on the panel, as one
// dropped or opened with Eject does.
TEST_F(CommandLine, AHandedMovieShowsItsInformationOnThePanel)
{
    Start({});
    // The movie opens after this call has returned, which is why the label's text is waited for.
    OpenHandedParameters(program, {movie});
    const QLabel* name = FindControl<QLabel>(*program.Form1, "Label1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->text() == "a movie.avi"; }, 10000));
    // isVisibleTo asks whether the label would show if the panel were shown, so the result does
    // not depend on the panel itself being on the screen.
    EXPECT_TRUE(name->isVisibleTo(program.Form1));
    EXPECT_TRUE(FindControl<QLabel>(*program.Form1, "Image2")->isVisibleTo(program.Form1)) << "the slider";
}

TEST_F(CommandLine, AMovieWithoutAPictureGetsAUsableBlackWindow)
{
    const std::string sound = MakeTestMovie(folder->Path(), QStringLiteral("sound.wav"), "wav").toStdString();
    Start({"windowed", sound});
    ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    EXPECT_EQ(program.Form2->size(), QSize(320, 240 + 73)) << "black above the band, big enough to click";
    EXPECT_EQ(FindControl<QLabel>(*program.Form1, "Label6")->text(), "no picture");
    // Two seconds of sound: its name, how far it played and its length stand on the black.
    EXPECT_TRUE(
        QRegularExpression("^sound\\.wav\n0:0[0-2] / 0:02$").match(program.Form2->SoundOnlyText()).hasMatch())
        << program.Form2->SoundOnlyText().toStdString();
    const QImage shown = program.Form2->grab().toImage();
    int white = 0;
    // Only the 240 rows above the band are counted, so bright pixels in the band cannot stand in
    // for missing text.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            white += qGray(shown.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(white, 50) << "the text is drawn";

    // A movie with a picture shows no such text.
    program.Movies->StartMovie(movie);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_TRUE(program.Form2->SoundOnlyText().isEmpty());
}

TEST_F(CommandLine, ASoundFileWithACoverShowsTheCover)
{
    const QString cover = folder->FilePath(QStringLiteral("cover.mp3"));
    QProcess ffmpeg;
    // Needs ffmpeg on the path. Input 0 is two seconds of tone and input 1 is red: 0.04 seconds at
    // the colour source's default 25 frames a second is a single frame. Both are mapped into the
    // file, and attached_pic marks the picture as a cover instead of a video track.
    ffmpeg.start("ffmpeg", {"-nostdin",
                            "-loglevel",
                            "error",
                            "-y",
                            "-f",
                            "lavfi",
                            "-i",
                            "sine=duration=2",
                            "-f",
                            "lavfi",
                            "-i",
                            "color=c=red:size=200x160:d=0.04",
                            "-map",
                            "0",
                            "-map",
                            "1",
                            "-c:a",
                            "libmp3lame",
                            "-c:v",
                            "mjpeg",
                            "-disposition:v",
                            "attached_pic",
                            cover});
    // The exit code is looked at only after the process has finished; a missing program or a
    // timeout already makes the first half false.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    Start({"windowed", cover.toStdString()});
    ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    EXPECT_EQ(FindControl<QLabel>(*program.Form1, "Label6")->text(), "200 x 160 pixels");
    EXPECT_TRUE(program.Form2->SoundOnlyText().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The point (160, 80) lies inside a 200 x 160 cover whether it is drawn from the top
            // left corner or centred in 320 x 240. The limits on red and green leave room for the
            // slight colour changes of JPEG.
            const QColor shown = program.Form2->grab().toImage().pixelColor(160, 80);
            return shown.red() > 200 && shown.green() < 60;
        },
        10000))
        << "the red cover is shown";
}

// A music file shows what its tags say of it, its file name in place of a missing title, and a
// time that runs with the playback and follows a seek.
TEST_F(CommandLine, ASoundFileShowsItsTagsAndATimeThatRuns)
{
    // Each case gives the file to make, the ffmpeg arguments that choose its codec and tags, and
    // the text expected above the time. A missing tag leaves no empty line: without an album, the
    // last case has two lines instead of three.
    const struct
    {
        const char* name;
        QStringList codecAndTags;
        QString lines; // above the time
    } cases[] = {
        {"song.mp3",
         {"-c:a", "libmp3lame", "-metadata", "title=Blue Moon", "-metadata", "artist=The Testers",
          "-metadata", "album=Tones"},
         "Blue Moon\nThe Testers\nTones"},
        // Vorbis comments are the stream's tags, in capitals.
        {"song.ogg",
         {"-c:a", "libvorbis", "-metadata:s:a", "TITLE=Grüne Wiese", "-metadata:s:a", "ALBUM=Töne"},
         "Grüne Wiese\nTöne"},
        {"untitled.mp3",
         {"-c:a", "libmp3lame", "-metadata", "artist=The Testers"},
         "untitled.mp3\nThe Testers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder->FilePath(QString::fromLatin1(c.name));
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", QStringList{"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                           "sine=duration=3"} +
                                   c.codecAndTags + QStringList{path});
        ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0)
            << ffmpeg.readAllStandardError().data();
        parts.reset();
        // The program outlives its parts, so the pass before has left StartupDone set and a movie
        // name in the state. Both must be gone for this to be a first start again.
        program.State = PlayerState{};
        Start({"windowed", path.toStdString()});
        ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
        const QString start = program.Form2->SoundOnlyText();
        // Only the start of the time is compared, since the last digit depends on how long the
        // sound has already played.
        EXPECT_TRUE(start.startsWith(c.lines + "\n0:0")) << start.toStdString();
        // Here the time must match exactly, so the text has to change by itself while the sound
        // plays. For the first case it becomes "Blue Moon", "The Testers", "Tones" and "0:02 /
        // 0:03", each on its own line.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return program.Form2->SoundOnlyText() == c.lines + "\n0:02 / 0:03"; }, 10000))
            << "the time runs: " << program.Form2->SoundOnlyText().toStdString();
        ASSERT_TRUE(SeekAndWait(*program.MediaPlayer1, 0));
        EXPECT_EQ(program.Form2->SoundOnlyText(), c.lines + "\n0:00 / 0:03");
    }
}

TEST_F(CommandLine, AMovieWhosePictureCannotBeDecodedSaysSoAndKeepsThePanelReachable)
{
    const std::string huge =
        MakeTestMovie(folder->Path(), QStringLiteral("huge.avi"), "avi-huge").toStdString();
    Start({"windowed", huge});
    // The user is told through Messages, not Errors, because the file still opens: it gets a
    // window of the same size as a sound file.
    EXPECT_EQ(prompts.Messages, QStringList{"huge.avi has no picture that can be shown."});
    EXPECT_EQ(program.Form2->size(), QSize(320, 240 + 73)) << "a window big enough to click";
    EXPECT_EQ(FindControl<QLabel>(*program.Form1, "Label6")->text(), "no picture");
}

TEST_F(CommandLine, AFileListSaysWhatItCannotUseAndPlaysItsFirstMovieWithItsSubtitles)
{
    const std::string subtitles = folder->StdWrite("a movie.sub", "{0}{100}Hello\n");
    const std::string extra = folder->StdWrite("extra.srt", "{0}{100}Hello\n");
    // The movie's own subtitle file comes last, behind a path that does not exist, and the other
    // one comes first. The match must therefore be made by name and not by position.
    Start({extra, movie, "/no/such.avi", subtitles});
    // The order counts as well: the missing movie is reported before the subtitle file left over,
    // although that file stands first on the line.
    EXPECT_EQ(prompts.Messages, (QStringList{"/no/such.avi does not exist as a movie file!",
                                             QString::fromStdString(extra) +
                                                 " is left out: each movie takes one subtitle file."}));
    EXPECT_EQ(program.Form2->windowTitle(), "Zarvio - a movie.avi");
    EXPECT_EQ(program.State.SubtitleFileName, subtitles) << "the subtitle file of its name";
}

// Named with a size word and no subtitle file, a movie takes the subtitle file of its name beside it.
TEST_F(CommandLine, AMovieWithASizeWordTakesTheSubtitleFileBesideIt)
{
    const std::string named = MakeTestMovie(folder->Path(), QStringLiteral("beside.avi")).toStdString();
    // Written beside the movie but not named on the line below, so it can be loaded only by being
    // looked for.
    const std::string subtitles = folder->StdWrite("beside.srt", "1\n00:00:00,000 --> 00:00:01,000\nHello\n");
    for (const char* size : {"windowed", "fullscreen"}) {
        parts.reset();
        program.State = PlayerState{};
        Start({size, named});
        EXPECT_TRUE(prompts.Messages.isEmpty()) << size << ": " << prompts.Messages.join("; ").toStdString();
        EXPECT_EQ(program.State.SubtitleFileName, subtitles) << size;
        EXPECT_TRUE(program.State.SubtitlesLoaded) << size;
    }
}

// A movie whose name starts with a dash opens after "--", or named by its folder, in either form.
TEST_F(CommandLine, AMovieNamedLikeAnOptionOpensAfterTheEndOfTheOptions)
{
    MakeTestMovie(folder->Path(), QStringLiteral("-dash.avi"));
    // The names below are relative, so the process has to stand in the movie's folder. The working
    // folder belongs to the whole process, so the old one is noted for the tests that follow.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder->Path()));
    const std::vector<std::string> lines[] = {
        {"--", "-dash.avi"}, {"windowed", "--", "-dash.avi"}, {"./-dash.avi"}};
    for (const std::vector<std::string>& line : lines) {
        SCOPED_TRACE(::testing::PrintToString(line));
        ScriptedPrompts answers;
        Program run;
        run.Prompts = &answers;
        run.Line = ParseCommandLine(line);
        // Inside this test CommandLine means the fixture class; the leading colons reach the
        // global type that holds the parsed line. A name taken for an option would ask for
        // something other than playing.
        ASSERT_EQ(run.Line.Asked, ::CommandLine::Request::Play);
        TestParts parts(run);
        ASSERT_TRUE(parts.Start(run));
        ASSERT_TRUE(OpeningDone(*run.Movies));
        EXPECT_TRUE(answers.Messages.isEmpty() && answers.Errors.isEmpty())
            << (answers.Messages + answers.Errors).join("; ").toStdString();
        EXPECT_EQ(run.Form2->windowTitle(), "Zarvio - -dash.avi");
    }
    QDir::setCurrent(previous);
}

TEST_F(CommandLine, NextAndPreviousKeepAFullscreenMovieFullscreen)
{
    const std::string second = MakeTestMovie(folder->Path(), QStringLiteral("b movie.avi")).toStdString();
    // Two movies on the line make the list that StepMovie walks through. Fullscreen is switched on
    // afterwards, so it must survive each change of movie by itself.
    Start({movie, second});
    ASSERT_TRUE(program.Layouts->ToggleFullscreen());
    StepMovie(program, 1);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(program.Form2->windowTitle(), "Zarvio - b movie.avi");
    EXPECT_TRUE(program.State.IsFullscreen);
    EXPECT_EQ(program.Form2->size(), QSize(program.State.ScreenWidth, program.State.ScreenHeight));
    StepMovie(program, 1); // the end of the list: nothing changes
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(program.Form2->windowTitle(), "Zarvio - b movie.avi");
    StepMovie(program, -1);
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(program.Form2->windowTitle(), "Zarvio - a movie.avi");
    EXPECT_TRUE(prompts.Messages.isEmpty() && prompts.Errors.isEmpty());
}

// A file that is no movie is named in the error with the reason, whatever its name says.
TEST_F(CommandLine, AFailedOpenNamesTheFileAndWhatItIs)
{
    QByteArray noise(200000, '\0');
    // The bytes look random but are the same in every run, so a failure can be repeated: byte 1 is
    // 7919 & 0xff = 239. With 200000 bytes the product stays below 1.6 billion and fits a 32-bit
    // int; beyond about 271000 bytes it would overflow.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + i / 13) & 0xff);
    // Names and contents disagree on purpose: subtitles are recognised even in a .txt file, while
    // noise and an empty file get the same reason despite their movie endings.
    const struct
    {
        const char* name;
        QByteArray contents;
        const char* reason;
    } cases[] = {
        {"italic.srt", "1\n00:00:01,000 --> 00:00:02,000\n<i>Hello</i>\n\n",
         " is a subtitle file, not a movie."},
        {"movie.txt", "{0}{25}Hello|world\n", " is a subtitle file, not a movie."},
        {"noise.avi", noise, " has no sound or picture Zarvio can play."},
        {"empty.mpg", "", " has no sound or picture Zarvio can play."},
    };
    for (const auto& c : cases) {
        const QString path = folder->Write(QString::fromLatin1(c.name), c.contents);
        Program other;
        ScriptedPrompts answers;
        other.Prompts = &answers;
        other.Line = ParseCommandLine({"windowed", path.toStdString()});
        TestParts parts(other);
        ASSERT_TRUE(parts.Start(other));
        // Comparing the whole list checks the full path, the reason and that only one error was
        // shown.
        EXPECT_EQ(answers.Errors, QStringList{path + QLatin1String(c.reason)});
        EXPECT_TRUE(other.State.MovieFileName.empty());
        EXPECT_FALSE(other.Form2->isVisible());
    }
}

} // namespace
