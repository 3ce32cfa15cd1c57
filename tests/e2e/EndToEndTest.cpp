// The real zarvio on the X server of the test script ($DISPLAY), driven with xdotool like a user,
// and checked on screenshots of the whole screen.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "core/PanelGeometry.h"
#include "core/Version.h"
#include "tests/e2e/XSession.h"
#include "tests/support/PixelCounts.h"
#include "tests/support/TalkMovie.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"

namespace {

const QString PanelTitle = QStringLiteral("Zarvio V") + QLatin1String(ZarvioVersion);

int BlackShare(const QImage& shot, const QRect& area)
{
    int black = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            black += qGray(shot.pixel(x, y)) < 16 ? 1 : 0;
    return 100 * black / (area.width() * area.height());
}

// Watches a playing movie: screenshots taken back to back for at most 20 s, until `enough` holds,
// each handing `look` the frame on screen and the white pixels in the band at the same moment.
template <class Look, class Enough>
void WatchBand(const QRect& picture, const QRect& band, Look look, Enough enough)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && !enough()) {
        const QImage screen = Screenshot();
        const int frame = ReadFrameNumber(screen, picture);
        if (frame >= 0)
            look(frame, WhitePixels(screen, band));
    }
}

// A note lies on the picture's top-left corner: its dark box dims the white of the test movie's
// first block (the frame number's lowest bit, white on every other frame) to a grey, where the
// picture alone is black or white. Looked at in the box's margin, left of its letters.
bool NoteOnPicture(const QImage& screen, const QRect& picture)
{
    int dimmed = 0, all = 0;
    for (int y = picture.top() + 14; y <= picture.top() + 22; ++y)
        for (int x = picture.left() + 10; x <= picture.left() + 12; ++x, ++all) {
            const int grey = qGray(screen.pixel(x, y));
            dimmed += grey > 30 && grey < 140 ? 1 : 0;
        }
    return dimmed * 10 >= all * 7;
}

// Navy text on the light glass of the control panel's information area.
int NavyPixels(const QImage& panel)
{
    int count = 0;
    for (int y = 56; y < 133; ++y)
        for (int x = 72; x < 217; ++x) {
            const QColor c = panel.pixelColor(x, y);
            count += c.blue() > 80 && c.red() < 90 && c.green() < 90 ? 1 : 0;
        }
    return count;
}

class EndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        movie = MakeTestMovie(folder->Path(), "e2e.avi", "avi", "320x240", "25", 750);
        subtitles = folder->Write("e2e.sub", "{0}{100000}WWWWWW\r\n"); // one subtitle from the first frame on
        lateSubtitles =
            folder->Write("late.sub", "{40}{100000}WWWWWW\n"); // shown after frame 40, with a Unix line end
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs the X server the test script starts";
    }

    void Start(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        zarvio.setProcessEnvironment(environment);
        zarvio.start(ZARVIO_BINARY, arguments);
        ASSERT_TRUE(zarvio.waitForStarted());
    }

    void TearDown() override { EndProgram(zarvio); }

    // Clicks the cover of the panel at `panel` and waits until the intro has shown the buttons.
    void OpenCover(const QRect& panel)
    {
        const QRect ejectButton = PanelGeometry::EjectButton;
        const QImage closed = Screenshot().copy(panel);
        Click(panel.topLeft() + PanelGeometry::Door.center());
        ASSERT_TRUE(WaitUntil(
            [&] { return Screenshot().copy(panel).copy(ejectButton) != closed.copy(ejectButton); }));
        QImage opened = Screenshot().copy(panel);
        WaitUntil([&] { // the intro's last steps
            const QImage now = Screenshot().copy(panel);
            return std::exchange(opened, now) == now;
        });
    }

    // Answers an open-file dialog with a path.
    static void Answer(const QString& title, const QString& path)
    {
        ASSERT_TRUE(WaitForWindow(title).isValid()) << title.toStdString();
        // A dialog may be shown a while before it has the keyboard (a slow, sanitized build): keys
        // typed before then would reach the panel, where letters are commands.
        ASSERT_TRUE(WaitUntil([&] {
            return RunTool("xdotool", {"getwindowfocus", "getwindowname"}) == title;
        })) << title.toStdString()
            << " never had the keyboard";
        RunTool("xdotool", {"type", "--delay", "5", path});
        // The file name's completer may take the first Return (it then only goes to the folder
        // and leaves the name typed): Return again while this dialog still has the keyboard.
        for (int tries = 0; tries < 3; ++tries) {
            RunTool("xdotool", {"key", "Return"});
            if (WaitUntil([&] { return !WindowVisible(title); }, 2000))
                return;
            if (RunTool("xdotool", {"getwindowfocus", "getwindowname"}) != title)
                return;
        }
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline QString movie;
    static inline QString subtitles;
    static inline QString lateSubtitles;
    QProcess zarvio;
};

TEST_F(EndToEnd, WindowedShowsThePictureAtItsSizeAndTheSubtitleBelow)
{
    Start({"windowed", movie, subtitles});
    const QRect window = WaitForWindow("Zarvio - e2e.avi");
    ASSERT_EQ(window.size(), QSize(320, 240 + 73));
    const QRect screenArea(QPoint(0, 0), Screenshot().size());
    EXPECT_LE((window.center() - screenArea.center()).manhattanLength(), 40)
        << "first shown centred at its own size";
    const QRect picture(window.topLeft(), QSize(320, 240));
    const QRect band(window.left(), window.top() + 240, 320, 73);
    QImage shot;
    EXPECT_TRUE(WaitUntil([&] {
        shot = Screenshot();
        return ReadFrameNumber(shot, picture) > 0 && WhitePixels(shot, band) > 30;
    })) << "the movie plays in the window and the subtitle shows in the band";
    EXPECT_GT(BlackShare(shot, band), 80);

    // Two seconds after a start with a movie the control panel hides itself.
    EXPECT_TRUE(WaitUntil([] { return !WindowVisible(PanelTitle); }));
    Click(window.topLeft() + QPoint(160, 120)); // a click on the picture brings it back
    EXPECT_TRUE(WaitForWindow(PanelTitle, 5000).isValid());
}

// Where fullscreen shows a movie: full width and centred when that leaves the 73-pixel band room
// under it, otherwise as tall as the rows above the band, centred across.
QRect FullscreenPicture(QSize screen, QSize movie)
{
    const int fullWidthHeight = qRound(double(movie.height()) * screen.width() / movie.width());
    const int top = (screen.height() - fullWidthHeight) / 2;
    if (screen.height() - (top + fullWidthHeight) >= 73)
        return QRect(0, top, screen.width(), fullWidthHeight);
    const int above = screen.height() - 73;
    const int width = qRound(double(movie.width()) * above / movie.height());
    return QRect((screen.width() - width) / 2, 0, width, above);
}

// The bottom eighth of a picture as ReadFrameNumber reads it: the movies of kind avi-rows show the
// frame number there as well.
QRect BottomRow(const QRect& picture)
{
    return picture.translated(0, picture.height() * 7 / 8);
}

TEST_F(EndToEnd, FullscreenLetterboxesThePictureWithTheBandBelow)
{
    const QString rows = MakeTestMovie(folder->Path(), "rows43.avi", "avi-rows", "320x240", "25", 750);
    Start({"fullscreen", rows, subtitles});
    const QRect window = WaitForWindow("Zarvio - rows43.avi");
    const QImage first = Screenshot();
    ASSERT_EQ(window, QRect(QPoint(0, 0), first.size()));
    // In the window system's fullscreen state, which window managers and desktop panels honour.
    EXPECT_TRUE(RunTool("xprop", {"-name", "Zarvio - rows43.avi", "_NET_WM_STATE"})
                    .contains("_NET_WM_STATE_FULLSCREEN"));
    const QRect picture = FullscreenPicture(first.size(), QSize(320, 240));
    const QRect band(0, first.height() - 73, first.width(), 73);
    QImage shot;
    EXPECT_TRUE(WaitUntil([&] {
        shot = Screenshot();
        const int frame = ReadFrameNumber(shot, picture);
        return frame > 0 && ReadFrameNumber(shot, BottomRow(picture)) == frame &&
               WhitePixels(shot, band) > 50;
    })) << "the whole picture plays above the band, with the subtitle in the band";
    if (picture.top() > 2) {
        EXPECT_EQ(BlackShare(shot, QRect(0, 0, first.width(), picture.top() - 2)), 100);
    }
    if (picture.left() > 2) {
        EXPECT_EQ(BlackShare(shot, QRect(0, 0, picture.left() - 2, first.height())), 100);
    }
}

// An X server of the given size of the test's own, made the test's display while it lives.
class PrivateScreen
{
public:
    explicit PrivateScreen(QSize size) : before_(qgetenv("DISPLAY"))
    {
        int number = 150;
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
               QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            ++number;
        display_ = QStringLiteral(":%1").arg(number);
        server_.start("Xvfb",
                      {display_, "-screen", "0",
                       QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), "-nolisten", "tcp"});
        WaitUntil([&] { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)); }, 10000);
        qputenv("DISPLAY", display_.toLatin1());
    }
    ~PrivateScreen()
    {
        qputenv("DISPLAY", before_);
        EndProgram(server_);
    }
    PrivateScreen(const PrivateScreen&) = delete;
    PrivateScreen& operator=(const PrivateScreen&) = delete;

private:
    QByteArray before_;
    QString display_;
    QProcess server_;
};

TEST_F(EndToEnd, OnWideScreensFullscreenShowsThePicturesBottomRowAboveTheBand)
{
    const QString wide = MakeTestMovie(folder->Path(), "rows169.avi", "avi-rows", "640x360", "25", 750);
    for (const QSize screen : {QSize(1920, 1080), QSize(1366, 768)}) {
        SCOPED_TRACE(screen.width());
        PrivateScreen display(screen);
        Start({"fullscreen", wide, subtitles});
        ASSERT_EQ(WaitForWindow("Zarvio - rows169.avi"), QRect(QPoint(0, 0), screen));
        const QRect picture = FullscreenPicture(screen, QSize(640, 360));
        EXPECT_EQ(picture.bottom(), screen.height() - 74);
        const QRect band(0, screen.height() - 73, screen.width(), 73);
        EXPECT_TRUE(WaitUntil([&] {
            const QImage shot = Screenshot();
            const int frame = ReadFrameNumber(shot, picture);
            return frame > 0 && ReadFrameNumber(shot, BottomRow(picture)) == frame &&
                   WhitePixels(shot, band) > 50;
        })) << "the picture's bottom row of blocks shows above the band, the subtitle in the band";
        EndProgram(zarvio);
    }
}

TEST_F(EndToEnd, TheSubtitleAppearsOnlyAfterItsStartFrame)
{
    Start({"windowed", movie, lateSubtitles});
    const QRect window = WaitForWindow("Zarvio - e2e.avi");
    ASSERT_TRUE(window.isValid());
    const QRect picture(window.topLeft(), QSize(320, 240));
    const QRect band(window.left(), window.top() + 240, 320, 73);
    bool sawBefore = false;
    bool sawAfter = false;
    // The movie plays at 25 frames per second: frame 40 comes after 1.6 s.
    WatchBand(
        picture, band,
        [&](int frame, int white) {
            if (frame < 38) {
                sawBefore = true;
                EXPECT_EQ(white, 0) << "frame " << frame;
            } else if (frame > 44) {
                sawAfter = true;
                EXPECT_GT(white, 30) << "frame " << frame;
            }
        },
        [&] { return sawBefore && sawAfter; });
    EXPECT_TRUE(sawBefore);
    EXPECT_TRUE(sawAfter);
}

TEST_F(EndToEnd, TheCoverOpensIntoButtonsAndEjectOpensAMovieAndItsSubtitles)
{
    Start({});
    const QRect panel = WaitForWindow(PanelTitle);
    ASSERT_EQ(panel.size(), QSize(400, 190));
    QImage cover;
    ASSERT_TRUE(WaitUntil([&] {
        cover = Screenshot().copy(panel);
        return BlackShare(cover, cover.rect()) < 50;
    })) << "the skin is painted";

    Click(panel.topLeft() + PanelGeometry::Door.center()); // the cover
    const QRect ejectButton = PanelGeometry::EjectButton;
    QImage opened;
    EXPECT_TRUE(WaitUntil([&] {
        opened = Screenshot().copy(panel);
        return opened.copy(ejectButton) != cover.copy(ejectButton);
    })) << "the buttons are there after the intro";
    // The intro's last steps and the volume knob come right after the button: let it settle.
    EXPECT_TRUE(WaitUntil([&] {
        const QImage now = Screenshot().copy(panel);
        const bool settled = now == opened;
        opened = now;
        return settled;
    }));

    Click(panel.topLeft() + ejectButton.center());
    Answer("Zarvio - Open movie...", movie);
    Answer("Zarvio - Open subtitle...", subtitles);

    const QRect window = WaitForWindow("Zarvio - e2e.avi");
    ASSERT_EQ(window.size(), QSize(320, 240 + 73)) << "the subtitles give the movie its band";
    QImage screen;
    EXPECT_TRUE(WaitUntil([&] {
        screen = Screenshot();
        return ReadFrameNumber(screen, QRect(window.topLeft(), QSize(320, 240))) > 0 &&
               WhitePixels(screen, QRect(window.left(), window.top() + 240, 320, 73)) > 30;
    }));

    // The information area is revealed: navy text on the light glass where it was empty before.
    const QImage info = screen.copy(panel);
    EXPECT_GT(NavyPixels(info), NavyPixels(opened) + 100);

    Click(panel.topLeft() + PanelGeometry::QuitButton.center()); // Quit: the outro, then the program ends
    EXPECT_TRUE(zarvio.waitForFinished(10000));
    EXPECT_EQ(zarvio.exitCode(), 0);
}

TEST_F(EndToEnd, AMovieLargerThanTheScreenIsScaledDownIntoIt)
{
    const QString large = MakeTestMovie(folder->Path(), "large.avi", "avi", "1600x1200", "25", 250);
    Start({"windowed", large});
    const QRect window = WaitForWindow("Zarvio - large.avi");
    const QRect screen(QPoint(0, 0), Screenshot().size());
    ASSERT_TRUE(window.isValid());
    EXPECT_TRUE(screen.contains(window))
        << "client " << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
    const QSize picture(window.width(), window.height() - 73);
    EXPECT_NEAR(picture.width() * 3.0 / (picture.height() * 4.0), 1.0, 0.01) << "the aspect is kept";
    EXPECT_TRUE(WaitUntil([&] {
        return ReadFrameNumber(Screenshot(), QRect(window.topLeft(), picture)) > 0;
    })) << "the scaled picture plays";
}

TEST_F(EndToEnd, APhoneVideoStoredTurnedPlaysUprightInAPortraitWindow)
{
    for (const char* kind : {"mp4-rot90", "mp4-rot180", "mp4-rot270"}) {
        SCOPED_TRACE(kind);
        const QString name = QStringLiteral("%1.mp4").arg(QLatin1String(kind));
        const QString phone = MakeTestMovie(folder->Path(), name, kind, "360x480", "25", 250);
        Start({phone});
        const QRect window = WaitForWindow("Zarvio - " + name);
        EXPECT_EQ(window.size(), QSize(360, 480 + 73));
        const QRect picture(window.topLeft(), QSize(360, 480));
        EXPECT_TRUE(WaitUntil([&] { return ReadFrameNumber(Screenshot(), picture) > 0; }))
            << "the row of blocks plays on top, read left to right";
        EXPECT_EQ(zarvio.state(), QProcess::Running);
        EndProgram(zarvio);
    }
}

TEST_F(EndToEnd, CancellingEjectLeavesThePlayingMovieInTheUsersHands)
{
    Start({});
    const QRect panel = WaitForWindow(PanelTitle);
    ASSERT_TRUE(panel.isValid());
    WaitUntil([&] { return BlackShare(Screenshot().copy(panel), QRect(0, 0, 400, 190)) < 50; });
    OpenCover(panel);
    const QRect ejectButton = PanelGeometry::EjectButton;
    Click(panel.topLeft() + ejectButton.center());
    Answer("Zarvio - Open movie...", movie);
    Answer("Zarvio - Open subtitle...", subtitles);
    const QRect window = WaitForWindow("Zarvio - e2e.avi");
    ASSERT_TRUE(window.isValid());
    const QRect picture(window.topLeft(), QSize(320, 240));
    const QRect band(window.left(), window.top() + 240, 320, 73);

    Click(panel.topLeft() + ejectButton.center());
    ASSERT_TRUE(WaitForWindow("Zarvio - Open movie...").isValid());
    RunTool("xdotool", {"key", "Escape"});
    ASSERT_TRUE(WaitUntil([] { return !WindowVisible("Zarvio - Open movie..."); }));

    // The movie goes on with its subtitles, and Pause still stops it.
    int frame = -1;
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shot = Screenshot();
        const int now = ReadFrameNumber(shot, picture);
        const bool advanced = frame >= 0 && now > frame && WhitePixels(shot, band) > 30;
        frame = now;
        return advanced;
    })) << "the movie plays on with its subtitle";
    Click(panel.topLeft() + PanelGeometry::PauseButton.center()); // Pause
    int paused = -1;
    EXPECT_TRUE(WaitUntil([&] {
        const int now = ReadFrameNumber(Screenshot(), picture);
        QThread::msleep(300); // two looks 0.3 s apart: at 25 frames a second a playing movie moves on
        const bool still = now >= 0 && now == ReadFrameNumber(Screenshot(), picture);
        paused = now;
        return still;
    })) << "Pause stops the movie, last frame "
        << paused;
}

TEST_F(EndToEnd, TheRecalledPanelOfACommandLineMovieComesBackOpenWithItsInformation)
{
    Start({"windowed", movie, subtitles});
    const QRect window = WaitForWindow("Zarvio - e2e.avi");
    ASSERT_TRUE(window.isValid());
    ASSERT_TRUE(WaitUntil([] { return !WindowVisible(PanelTitle); })) << "the panel hides itself";
    Click(window.topLeft() + QPoint(160, 120));
    const QRect panel = WaitForWindow(PanelTitle, 5000);
    ASSERT_TRUE(panel.isValid());
    // It comes back open, with no second click on its cover.
    EXPECT_TRUE(WaitUntil([&] { return NavyPixels(Screenshot().copy(panel)) > 100; }))
        << "the movie's name, size, length and position are shown";
}

TEST_F(EndToEnd, AFileAloneOnTheCommandLinePlaysAndTheKeysDriveIt)
{
    Start({movie}); // what a file manager runs
    const QRect window = WaitForWindow("Zarvio - e2e.avi");
    ASSERT_EQ(window.size(), QSize(320, 240 + 73)) << "windowed, with the design band";
    const QRect picture(window.topLeft(), QSize(320, 240));
    auto frameNow = [&] { return ReadFrameNumber(Screenshot(), picture); };
    ASSERT_TRUE(WaitUntil([&] { return frameNow() > 0; })) << "it plays";
    ASSERT_TRUE(WaitUntil([] { return !WindowVisible(PanelTitle); })) << "the panel hides itself";
    RunTool("xdotool",
            {"mousemove", QString::number(window.center().x()), QString::number(window.center().y())});
    auto key = [&](const QString& name) {
        const QString id = RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Zarvio - e2e\\.avi$"});
        RunTool("xdotool", {"key", "--window", id.split('\n').constFirst(), name});
    };
    RunTool("xdotool",
            {"search", "--onlyvisible", "--name", "^Zarvio - e2e\\.avi$", "windowfocus", "--sync"});

    // Space pauses: two looks a third of a second apart show the same frame.
    key("space");
    int paused = -1;
    ASSERT_TRUE(WaitUntil([&] {
        const int first = frameNow();
        QThread::msleep(300);
        paused = frameNow();
        return first >= 0 && first == paused;
    })) << "Space pauses";

    // Right jumps 5 s (125 frames at 25 a second) and stays paused.
    key("Right");
    EXPECT_TRUE(WaitUntil([&] { return frameNow() == paused + 125; })) << "from frame " << paused;

    // Space plays again.
    key("space");
    EXPECT_TRUE(WaitUntil([&] { return frameNow() > paused + 130; })) << "Space plays on";

    // F goes fullscreen, Escape comes back to the window at its size.
    key("f");
    const QSize screen = Screenshot().size();
    EXPECT_TRUE(WaitUntil([&] { return WaitForWindow("Zarvio - e2e.avi", 2000).size() == screen; }));
    key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return WaitForWindow("Zarvio - e2e.avi", 2000).size() == QSize(320, 313); }));
}

// Drawn through OpenGL (Mesa's llvmpipe draws under Xvfb), the movie plays in its window with its
// subtitle in the band, as drawn by the software renderer.
TEST_F(EndToEnd, WithOpenGlAskedForTheWindowShowsTheFramesAsTheyPlay)
{
    Start({"--picture=opengl", "windowed", movie, subtitles});
    const QRect window = WaitForWindow("Zarvio - e2e.avi");
    ASSERT_EQ(window.size(), QSize(320, 240 + 73));
    const QRect picture(window.topLeft(), QSize(320, 240));
    const QRect band(window.left(), window.top() + 240, 320, 73);
    int first = -1;
    int last = -1;
    ASSERT_TRUE(WaitUntil([&] {
        last = ReadFrameNumber(Screenshot(), picture);
        if (first < 0)
            first = last;
        return first >= 0 && last > first + 10;
    })) << "frames "
        << first << " to " << last;
    EXPECT_GT(WhitePixels(Screenshot(), band), 30);
    EndProgram(zarvio);
    const QString said = QString::fromUtf8(zarvio.readAllStandardError());
    EXPECT_FALSE(said.contains(QStringLiteral("software renderer"))) << said.toStdString();
}

// With --stats the program says at exit what it drew, dropped and spent.
TEST_F(EndToEnd, WithStatsThePlayersFiguresArePrintedAtExit)
{
    Start({"--stats", "windowed", movie});
    const QRect window = WaitForWindow("Zarvio - e2e.avi");
    const QRect picture(window.topLeft(), QSize(320, 240));
    ASSERT_TRUE(WaitUntil([&] { return ReadFrameNumber(Screenshot(), picture) > 25; })) << "it plays";
    RunTool("xdotool",
            {"search", "--onlyvisible", "--name", "^Zarvio - e2e\\.avi$", "windowfocus", "--sync"});
    RunTool("xdotool", {"key", "q"});
    ASSERT_TRUE(zarvio.waitForFinished(15000)) << "Q quits";
    const QString said = QString::fromUtf8(zarvio.readAllStandardError());
    const QRegularExpression stats(
        QStringLiteral("zarvio: (\\d+) frames drawn, (\\d+) dropped, (\\d+\\.\\d\\d) CPU s\n"));
    const QRegularExpressionMatch match = stats.match(said);
    ASSERT_TRUE(match.hasMatch()) << said.toStdString();
    EXPECT_GT(match.captured(1).toInt(), 25);
    EXPECT_GT(match.captured(3).toDouble(), 0.0);
}

// Ctrl+C in a terminal, the session's end and a closed terminal stop the player as Quit does: in
// order, with its figures printed and a clean exit status.
TEST_F(EndToEnd, AskedToStopByASignalThePlayerLeavesThroughQuit)
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        Start({"--stats", "windowed", movie});
        const QRect window = WaitForWindow("Zarvio - e2e.avi");
        const QRect picture(window.topLeft(), QSize(320, 240));
        ASSERT_TRUE(WaitUntil([&] { return ReadFrameNumber(Screenshot(), picture) > 5; })) << "it plays";
        ::kill(static_cast<pid_t>(zarvio.processId()), signalNumber);
        ASSERT_TRUE(zarvio.waitForFinished(15000)) << signalNumber;
        EXPECT_EQ(zarvio.exitStatus(), QProcess::NormalExit) << signalNumber;
        EXPECT_EQ(zarvio.exitCode(), 0) << signalNumber;
        EXPECT_TRUE(
            QString::fromUtf8(zarvio.readAllStandardError()).contains(QStringLiteral(" frames drawn, ")))
            << signalNumber;
    }
}

// Standard output and error into a pipe whose reader has gone (`zarvio --stats 2>&1 | head -c1`,
// once head has its byte): what the player writes there is lost, and the player plays and ends
// as it would, never by SIGPIPE.
TEST_F(EndToEnd, WithItsOutputsReaderGoneThePlayerPlaysAndEndsAsItWould)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const int writeEnd = ends[1];
    ::close(ends[0]);
    zarvio.setChildProcessModifier([writeEnd] {
        ::dup2(writeEnd, STDOUT_FILENO);
        ::dup2(writeEnd, STDERR_FILENO);
    });
    Start({"--stats", "windowed", movie});
    ::close(writeEnd);
    const QRect window = WaitForWindow("Zarvio - e2e.avi");
    const QRect picture(window.topLeft(), QSize(320, 240));
    ASSERT_TRUE(WaitUntil([&] { return ReadFrameNumber(Screenshot(), picture) > 5; })) << "it plays";
    ::kill(static_cast<pid_t>(zarvio.processId()), SIGTERM); // its figures go to the closed pipe
    ASSERT_TRUE(zarvio.waitForFinished(15000));
    EXPECT_EQ(zarvio.exitStatus(), QProcess::NormalExit) << "ended by signal " << zarvio.exitCode();
    EXPECT_EQ(zarvio.exitCode(), 0);
}

// A stop asked for while a modal box or dialog waits for its answer ends the program too: the box
// goes, and what the program would do after it (open a movie, ask for its subtitles) cannot keep
// it alive.
TEST_F(EndToEnd, AskedToStopByASignalWhileABoxIsUpThePlayerEnds)
{
    const auto stops = [this](int signalNumber, const std::string& named) {
        ::kill(static_cast<pid_t>(zarvio.processId()), signalNumber);
        const bool ended = zarvio.waitForFinished(10000);
        EXPECT_TRUE(ended) << named;
        if (ended) {
            EXPECT_EQ(zarvio.exitStatus(), QProcess::NormalExit) << named;
            EXPECT_EQ(zarvio.exitCode(), 0) << named;
        }
        EndProgram(zarvio);
    };
    const struct
    {
        int signalNumber;
        QStringList arguments;
    } cases[] = {
        {SIGTERM, {"windowed", "/no/such.avi"}},
        {SIGINT, {"windowed", "/no/such.avi"}},
        {SIGTERM, {movie, "/no/such.avi"}}, // the movie opens once the box is answered
        {SIGINT, {movie, "/no/such.avi"}},
    };
    for (const auto& c : cases) {
        const std::string named =
            std::to_string(c.signalNumber) + " on " + c.arguments.join(' ').toStdString();
        Start(c.arguments);
        ASSERT_TRUE(WaitForWindow("Zarvio").isValid()) << named << ": the box says the file is missing";
        stops(c.signalNumber, named);
    }

    // Eject's dialog for the movie, which the one for its subtitles would follow.
    Start({});
    const QRect panel = WaitForWindow(PanelTitle);
    ASSERT_TRUE(panel.isValid());
    WaitUntil([&] { return BlackShare(Screenshot().copy(panel), QRect(0, 0, 400, 190)) < 50; });
    OpenCover(panel);
    Click(panel.topLeft() + PanelGeometry::EjectButton.center());
    ASSERT_TRUE(WaitForWindow("Zarvio - Open movie...").isValid());
    stops(SIGTERM, "15 in the open dialog");
}

TEST_F(EndToEnd, ASubRipFileBesideTheMovieShowsItsCueInsideItsFrameWindow)
{
    // A movie alone on the command line takes the SubRip file of its name: a cue from 1.6 s to
    // 4 s, frames 40 to 100 at 25 a second.
    const QString beside = folder->FilePath("beside.avi");
    QFile::remove(beside);
    ASSERT_TRUE(QFile::copy(movie, beside));
    folder->Write("beside.srt", "1\r\n00:00:01,600 --> 00:00:04,000\r\n<i>WWWWWW</i>\r\n\r\n");

    Start({beside});
    const QRect window = WaitForWindow("Zarvio - beside.avi");
    ASSERT_EQ(window.size(), QSize(320, 240 + 73)) << "the subtitles give the movie its band";
    const QRect picture(window.topLeft(), QSize(320, 240));
    const QRect band(window.left(), window.top() + 240, 320, 73);
    bool sawBefore = false, sawDuring = false, sawAfter = false;
    WatchBand(
        picture, band,
        [&](int frame, int white) {
            if (frame < 38) {
                sawBefore = true;
                EXPECT_EQ(white, 0) << "frame " << frame;
            } else if (frame > 42 && frame < 98) {
                sawDuring = true;
                EXPECT_GT(white, 30) << "frame " << frame;
            } else if (frame > 102) {
                sawAfter = true;
                EXPECT_EQ(white, 0) << "frame " << frame;
            }
        },
        [&] { return sawBefore && sawDuring && sawAfter; });
    EXPECT_TRUE(sawBefore && sawDuring && sawAfter) << sawBefore << sawDuring << sawAfter;
}

// Y while the movie plays: the fit moves the cues of a file made for a release 3.2 s shorter at
// the start onto the frames where their lines are spoken.
TEST_F(EndToEnd, YDuringPlaybackMovesTheCuesOntoTheirSpeech)
{
    const TalkMovie talk = MakeTalkMovie(folder->Path().toStdString(), "talk.mp4");
    ASSERT_FALSE(talk.Path.empty()) << "espeak-ng and ffmpeg make the movie";
    // The talk's sound under a picture that shows its frame numbers, 92 s at 25 frames a second.
    const QString numbers = MakeTestMovie(folder->Path(), "numbers.avi", "avi", "320x240", "25", 2300);
    const QString movie = folder->FilePath("talking.mkv");
    RunTool("ffmpeg", {"-v", "error", "-y", "-i", numbers, "-i", QString::fromStdString(talk.Path), "-map",
                       "0:v", "-map", "1:a", "-c", "copy", movie});
    ASSERT_TRUE(QFile::exists(movie));
    const QString srt = folder->Write(
        "talking.srt", QByteArray::fromStdString(TalkSubRip(talk, 1.0, 3200)).replace("Line ", "WWWW "));

    Start({"windowed", movie, srt});
    const QRect window = WaitForWindow("Zarvio - talking.mkv");
    ASSERT_TRUE(window.isValid());
    const QRect picture(window.topLeft(), QSize(320, 240));
    const QRect band(window.left(), window.top() + 240, 320, 73);
    ASSERT_TRUE(WaitUntil([&] { return ReadFrameNumber(Screenshot(), picture) > 0; })) << "it plays";
    RunTool("xdotool",
            {"search", "--onlyvisible", "--name", "^Zarvio - talking\\.mkv$", "windowfocus", "--sync"});
    RunTool("xdotool", {"key", "y"});
    // What the fit did is said in a note on the picture's corner, and no box opens for it: the
    // movie plays on and nobody has to close anything.
    ASSERT_TRUE(WaitUntil([&] { return NoteOnPicture(Screenshot(), picture); }, 30000)) << "the fit is said";
    EXPECT_FALSE(WindowVisible("Zarvio")) << "said in a box";

    // Inside a line's speech the band shows it; between lines, nothing (three frames of slack, far
    // less than the 80 frames the fit moves the cues by, for a band drawn a little after the
    // picture on a busy machine). The
    // first line is spoken before 3.2 s, so the file has only its end.
    const auto spoken = [&talk](int frame, int slack, int64_t fromMs) {
        return std::any_of(talk.Lines.begin(), talk.Lines.end(), [&](const TimeSpan& line) {
            return line.StartMs >= fromMs && frame >= line.StartMs * 25 / 1000 - slack &&
                   frame <= line.EndMs * 25 / 1000 + slack;
        });
    };
    int inside = 0, between = 0;
    WatchBand(
        picture, band,
        [&](int frame, int white) {
            if (spoken(frame, -3, 3200)) {
                ++inside;
                EXPECT_GT(white, 30) << "frame " << frame << " is spoken";
            } else if (!spoken(frame, 3, 0)) {
                ++between;
                EXPECT_EQ(white, 0) << "frame " << frame << " is between lines";
            }
        },
        [&] { return inside >= 10 && between >= 10; });
    EXPECT_GE(inside, 10);
    EXPECT_GE(between, 10);
}

// What wakes the program while nothing moves: its threads' context switches over a few seconds.
double SwitchesPerSecond(qint64 pid, int seconds)
{
    auto count = [pid] {
        qint64 switches = 0;
        for (const QString& task :
             QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.contains("ctxt_switches:"))
                    switches += line.split(':').last().trimmed().toLongLong();
        }
        return switches;
    };
    const qint64 before = count();
    QThread::sleep(seconds);
    return static_cast<double>(count() - before) / seconds;
}

TEST_F(EndToEnd, NothingWakesTheProgramWithoutAMovieOrWithItsMoviePaused)
{
    Start({});
    ASSERT_FALSE(WaitForWindow(PanelTitle).isEmpty());
    QThread::sleep(3); // past the auto-hide's decision
    EXPECT_LE(SwitchesPerSecond(zarvio.processId(), 4), 5.0) << "with no movie";
    EndProgram(zarvio);

    Start({movie});
    const QRect window = WaitForWindow("Zarvio - e2e.avi");
    const QRect picture(window.topLeft(), QSize(320, 240));
    ASSERT_TRUE(WaitUntil([&] { return ReadFrameNumber(Screenshot(), picture) > 0; })) << "it plays";
    RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Zarvio - e2e\\.avi$", "windowfocus", "--sync",
                        "key", "--window", "%1", "space"});
    int paused = -1;
    ASSERT_TRUE(WaitUntil([&] {
        const int first = ReadFrameNumber(Screenshot(), picture);
        QThread::msleep(300);
        paused = ReadFrameNumber(Screenshot(), picture);
        return first >= 0 && first == paused;
    })) << "Space pauses";
    QThread::sleep(2);
    EXPECT_LE(SwitchesPerSecond(zarvio.processId(), 4), 5.0) << "with the movie paused";
}

} // namespace
