// The media player over the real engine: frame-exact seeking per container and rate, the
// transport's modes, the picture's place in the display window, the signals it speaks in, and
// every error it raises. Movies are generated at test time; each frame shows its number as a row
// of 16 blocks. Nothing waits for a fixed time: a test waits for the position, the mode, the end
// or a drawn frame, so a busy machine only makes it slower; only a wait whose point is that
// nothing happens watches the signals for a short while.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "playback/MediaPlayer.h"
#include "playback/SoftwareSurface.h"
#include "playback/VideoSurface.h"
#include "tests/support/EngineRequests.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"

namespace {

int ShownFrame(const TMediaPlayer& player)
{
    const QImage picture = player.LastPicture();
    return ReadFrameNumber(picture, picture.rect());
}

QString MovieFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

QString Movie(const QString& kind, const QString& size, const QString& rate, int frames)
{
    QString extension = kind;
    for (const char* container : {"avi", "mkv", "mp4"})
        if (kind.startsWith(QLatin1String(container)))
            extension = QString::fromLatin1(container);
    const QString name = QStringLiteral("%1-%2-%3-%4.%5").arg(kind, size, rate).arg(frames).arg(extension);
    return MakeTestMovie(MovieFolder(), name, kind, size, rate, frames);
}

std::string Bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool NoSoundExpected()
{
    return qEnvironmentVariable("ZARVIO_TEST_SOUND") == QLatin1String("none");
}

// How long a wait for something the engine does may take at most: generous, so that a busy
// machine only makes the tests slower.
constexpr int EngineTimeoutMs = 20000;
// How long a position must stand before it counts as standing, and how long a test watches that
// nothing is told: many frames at the movies' rates.
constexpr int StillMs = 300;

const char* ModeName(TMediaPlayer::Mode mode)
{
    switch (mode) {
    case TMediaPlayer::Mode::NotReady:
        return "NotReady";
    case TMediaPlayer::Mode::Stopped:
        return "Stopped";
    case TMediaPlayer::Mode::Playing:
        return "Playing";
    case TMediaPlayer::Mode::Paused:
        return "Paused";
    case TMediaPlayer::Mode::Seeking:
        return "Seeking";
    case TMediaPlayer::Mode::Open:
        return "Open";
    }
    return "?";
}

// Owns a player and a display window; fails the test on any engine error line that the test
// did not declare expected.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 255));
        window.setPalette(palette);
        window.show();
        player.SetDisplay(&window);
    }

    void TearDown() override { ExpectNoEngineErrors(); }

    void ExpectNoEngineErrors()
    {
        QStringList unexpected;
        for (const QString& line : player.EngineErrors()) {
            // Without a sound device the engine reports each sound output it tries; playing on
            // silently is the point.
            if ((silent || NoSoundExpected()) && line.startsWith(QLatin1String("[ao")))
                continue;
            if (std::any_of(expected.begin(), expected.end(),
                            [&](const QString& e) { return line.contains(e); }))
                continue;
            unexpected << line;
        }
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QLatin1Char('\n')).toStdString();
    }

    void OpenMovie(const QString& path)
    {
        ASSERT_EQ(OpenAndWait(player, Bytes(path)), QString());
        NoteSoundOutput();
        player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    }

    void NoteSoundOutput() { silent = silent || player.AudioOutput() == QLatin1String("null"); }

    // The playing movie's position has moved past `position`.
    bool WaitForPositionPast(int32_t position)
    {
        return QTest::qWaitFor([&] { return player.Position() > position; }, EngineTimeoutMs);
    }

    // The engine takes a pause or a stop a frame or so after it is asked: waits until no position
    // has been told for StillMs.
    bool WaitUntilStill()
    {
        QSignalSpy moves(&player, &TMediaPlayer::PositionChanged);
        QElapsedTimer clock;
        clock.start();
        while (moves.wait(StillMs))
            if (clock.elapsed() > EngineTimeoutMs)
                return false;
        return true;
    }

    // No position is told for StillMs.
    bool PositionStays()
    {
        QSignalSpy moves(&player, &TMediaPlayer::PositionChanged);
        return !moves.wait(StillMs);
    }

    QWidget window;
    SoftwareSurface pictures;
    TMediaPlayer player{pictures};
    bool silent = false;  // the engine found no sound device and plays silently
    QStringList expected; // engine error lines this test expects, by a part of their text
};

// ---------------------------------------------------------------------------------------------
// Frame exactness per container and rate.

struct FrameCase
{
    const char* kind;
    const char* rate;
    // ASF pads its length with the preroll of its first picture: the length counts one frame
    // more than the picture has, and the last frame reads as that extra one.
    bool exactEnd = true;
};

void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.kind << "@" << c.rate;
}

class FrameExactTest : public EngineTest, public ::testing::WithParamInterface<FrameCase>
{};

TEST_P(FrameExactTest, SeekShowsTheFrameAndPositionNamesIt)
{
    constexpr int Frames = 60;
    const FrameCase& c = GetParam();
    if (QByteArray(c.kind).startsWith("mpg")) {
        // A seek into a program stream lands inside an MPEG audio frame; the decoder says so
        // once and finds the next one.
        expected << QStringLiteral("Header missing") << QStringLiteral("Error decoding audio");
    }
    OpenMovie(
        Movie(QString::fromLatin1(c.kind), QStringLiteral("320x240"), QString::fromLatin1(c.rate), Frames));
    if (c.exactEnd)
        EXPECT_EQ(player.Length(), Frames);
    else
        EXPECT_EQ(player.Length(), Frames + 1);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(ShownFrame(player), 0);

    // Forward and backward, keyframes and the frames between them, the first and the last. Each
    // Seek tells the sought frame once, and none of the places the engine passed on its way.
    std::vector<int32_t> told;
    QObject listener;
    QObject::connect(&player, &TMediaPlayer::PositionChanged, &listener,
                     [&](int32_t position) { told.push_back(position); });
    for (int target : {1, 7, 13, 12, 24, 25, 37, 2, 49, 31, 58, 59, 0, 46}) {
        if (target == Frames - 1 && !c.exactEnd)
            continue;
        told.clear();
        SeekAndWait(player, target);
        EXPECT_EQ(player.Position(), target) << "after Seek(" << target << ")";
        EXPECT_EQ(ShownFrame(player), target) << "after Seek(" << target << ")";
        EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);
        EXPECT_EQ(told, std::vector<int32_t>{target}) << "after Seek(" << target << ")";
    }

    // While playing, Position is the frame on screen; paused, both stand still together.
    SeekAndWait(player, 5);
    player.Play();
    ASSERT_TRUE(WaitForPositionPast(10));
    player.Pause();
    ASSERT_TRUE(WaitUntilStill());
    const int paused = player.Position();
    EXPECT_GT(paused, 5);
    EXPECT_EQ(ShownFrame(player), paused);
}

INSTANTIATE_TEST_SUITE_P(
    Containers, FrameExactTest,
    ::testing::Values(FrameCase{"avi", "25"}, FrameCase{"avi", "23.976"}, FrameCase{"avi-bframes", "25"},
                      FrameCase{"avi-bframes", "29.97"}, FrameCase{"mpg", "25"}, FrameCase{"mpg", "23.976"},
                      FrameCase{"mpg", "29.97"}, FrameCase{"mpg-long", "25"}, FrameCase{"asf", "25", false},
                      FrameCase{"asf", "29.97", false}),
    [](const auto& param) {
        QString name =
            QStringLiteral("%1_%2").arg(QLatin1String(param.param.kind), QLatin1String(param.param.rate));
        name.replace(QLatin1Char('-'), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
        return name.toStdString();
    });

// ---------------------------------------------------------------------------------------------
// Transport and modes.

TEST_F(EngineTest, PauseTogglesAndStopKeepsThePosition)
{
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 100));
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);

    player.Pause(); // stopped: nothing
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);

    player.Play();
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Playing);
    ASSERT_TRUE(WaitForPositionPast(1));
    player.Pause();
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Paused);
    ASSERT_TRUE(WaitUntilStill());
    const int paused = player.Position();
    EXPECT_GT(paused, 0);
    EXPECT_TRUE(PositionStays()) << "moved to " << player.Position();
    EXPECT_EQ(player.Position(), paused);
    EXPECT_EQ(ShownFrame(player), paused);

    player.Pause(); // paused: resumes from the same frame
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Playing);
    ASSERT_TRUE(WaitForPositionPast(paused + 1));
    player.Stop();
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);
    ASSERT_TRUE(WaitUntilStill());
    const int stopped = player.Position();
    EXPECT_GT(stopped, paused);
    EXPECT_TRUE(PositionStays()) << "moved to " << player.Position();
    EXPECT_EQ(player.Position(), stopped);
    EXPECT_EQ(ShownFrame(player), stopped);

    player.Pause(); // stopped: nothing
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);

    // Stop does not rewind: playing goes on from there.
    std::vector<int32_t> told;
    QObject listener;
    QObject::connect(&player, &TMediaPlayer::PositionChanged, &listener,
                     [&](int32_t position) { told.push_back(position); });
    player.Play();
    ASSERT_TRUE(WaitForPositionPast(stopped));
    player.Stop();
    ASSERT_FALSE(told.empty());
    EXPECT_GE(*std::min_element(told.begin(), told.end()), stopped);
}

TEST_F(EngineTest, TheEndKeepsTheLastFrameAndPlayStartsAgain)
{
    constexpr int Frames = 20;
    OpenMovie(Movie(QStringLiteral("avi-bframes"), QStringLiteral("160x120"), QStringLiteral("25"), Frames));
    SeekAndWait(player, 12);
    QSignalSpy ended(&player, &TMediaPlayer::Ended);
    player.Play();
    ASSERT_TRUE(ended.wait(EngineTimeoutMs));
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);
    EXPECT_EQ(player.Position(), player.Length());
    // The engine tells its end when the last frame is on its way, a moment before it is drawn.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownFrame(player) == Frames - 1; }, EngineTimeoutMs))
        << "shows " << ShownFrame(player);

    player.Pause(); // at the end: nothing
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);

    player.Play(); // from the beginning, once it stands there
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return player.GetMode() == TMediaPlayer::Mode::Playing; }, EngineTimeoutMs));
    EXPECT_LE(player.Position(), 2);
    player.Stop();
    ASSERT_TRUE(WaitUntilStill());
    EXPECT_LT(player.Position(), Frames / 2);
    EXPECT_EQ(ShownFrame(player), player.Position());
}

TEST_F(EngineTest, WithoutAutoRewindPlayAtTheEndStaysThere)
{
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 20));
    player.AutoRewind = false;
    SeekAndWait(player, player.Length());
    EXPECT_EQ(player.Position(), player.Length());
    QSignalSpy modes(&player, &TMediaPlayer::ModeChanged);
    player.Play();
    EXPECT_TRUE(PositionStays()) << "moved to " << player.Position();
    EXPECT_EQ(modes.count(), 0);
    EXPECT_EQ(player.Position(), player.Length());
    EXPECT_EQ(ShownFrame(player), 19);
}

TEST_F(EngineTest, MillisecondsUntilFramesAreSet)
{
    OpenAndWait(player,
                Bytes(Movie(QStringLiteral("mpg"), QStringLiteral("160x120"), QStringLiteral("25"), 50)));
    NoteSoundOutput();
    EXPECT_EQ(player.GetTimeFormat(), TMediaPlayer::TimeFormat::Milliseconds);
    EXPECT_EQ(player.Length(), 2000);
    SeekAndWait(player, 1000);
    EXPECT_EQ(player.Position(), 1000);
    EXPECT_EQ(ShownFrame(player), 25);
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    EXPECT_EQ(player.Position(), 25);
    EXPECT_EQ(player.Length(), 50);

    OpenAndWait(player, player.FileName); // every Open starts in milliseconds again
    EXPECT_EQ(player.GetTimeFormat(), TMediaPlayer::TimeFormat::Milliseconds);
}

// ---------------------------------------------------------------------------------------------
// The picture in the display window.

TEST_F(EngineTest, DisplayRectanglePlacesAndScalesThePicture)
{
    // Like the movie window's subtitle band: a child that must stay over the picture.
    QLabel band(&window);
    band.setGeometry(0, 250, 400, 50);
    band.setAutoFillBackground(true);
    QPalette palette = band.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
    band.setPalette(palette);
    band.show();

    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 50));
    SeekAndWait(player, 37);
    const QColor background(0, 0, 255);

    // Native size at (0, 0) after Open.
    EXPECT_EQ(player.DefaultDisplaySize(), QSize(160, 120));
    EXPECT_EQ(player.DisplayRect(), QRect(0, 0, 160, 120));
    QImage shot = window.grab().toImage();
    EXPECT_EQ(ReadFrameNumber(shot, QRect(0, 0, 160, 120)), 37);
    EXPECT_EQ(shot.pixelColor(200, 150), background);
    // Clicks on the picture belong to the window.
    EXPECT_EQ(window.childAt(80, 60), nullptr);

    // Stretched and moved.
    player.SetDisplayRect(QRect(30, 20, 320, 240));
    shot = window.grab().toImage();
    EXPECT_EQ(ReadFrameNumber(shot, QRect(30, 20, 320, 240)), 37);
    EXPECT_EQ(shot.pixelColor(10, 10), background);
    EXPECT_EQ(shot.pixelColor(360, 100), background);
    EXPECT_EQ(shot.pixelColor(200, 270), QColor(255, 0, 0)); // the band paints over the picture

    // Width and height 0: the native size at (left, top).
    player.SetDisplayRect(QRect(100, 50, 0, 0));
    EXPECT_EQ(player.DisplayRect(), QRect(100, 50, 160, 120));
    shot = window.grab().toImage();
    EXPECT_EQ(ReadFrameNumber(shot, QRect(100, 50, 160, 120)), 37);
    EXPECT_EQ(shot.pixelColor(50, 100), background);

    // Negative offsets and a rectangle larger than the window: the window cuts the picture.
    player.SetDisplayRect(QRect(-80, -60, 640, 480));
    const QImage picture = player.LastPicture(); // also has the picture at this size on the screen
    shot = window.grab().toImage();
    ASSERT_EQ(picture.size(), QSize(640, 480));
    for (QPoint p : {QPoint(0, 0), QPoint(123, 77), QPoint(399, 0), QPoint(399, 249), QPoint(250, 180)})
        EXPECT_EQ(shot.pixel(p) & 0xffffff, picture.pixel(p + QPoint(80, 60)) & 0xffffff)
            << p.x() << "," << p.y();
    EXPECT_EQ(shot.pixelColor(5, 280), QColor(255, 0, 0));

    // Another display window takes the picture; the first one is left empty.
    QWidget other;
    other.resize(200, 150);
    other.show();
    player.SetDisplay(&other);
    player.SetDisplayRect(QRect());
    EXPECT_EQ(player.Display(), &other);
    EXPECT_EQ(ReadFrameNumber(other.grab().toImage(), QRect(0, 0, 160, 120)), 37);
    EXPECT_EQ(window.findChildren<QWidget*>().size(), 1); // only the band
}

// While playing, frames are rendered straight into the window's backing store, which is what the
// window system shows, and frames that render quickly are drawn there with no copy. A repaint and a
// grab (which paints elsewhere) of the paused movie still get the frame shown.
TEST_F(EngineTest, PlayingRendersIntoTheWindowAndGrabsStillShowTheFrame)
{
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 100));
    player.SetDisplayRect(QRect(20, 10, 240, 180));
    auto* surface = window.findChild<VideoSurface*>();
    ASSERT_NE(surface, nullptr);
    const quint64 before = surface->DirectPaints();
    player.Play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return surface->DirectPaints() > before + 3; }, EngineTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.Totals().inPlace > 3; }, EngineTimeoutMs));
    player.Pause();
    ASSERT_TRUE(WaitUntilStill());

    const int shown = player.Position();
    for (const bool repainted : {false, true}) {
        if (repainted)
            window.repaint();
        const QImage onScreen = window.screen()->grabWindow(window.winId()).toImage();
        EXPECT_EQ(ReadFrameNumber(onScreen, QRect(20, 10, 240, 180)), shown) << repainted;
        EXPECT_EQ(onScreen.pixelColor(300, 250), QColor(0, 0, 255));
    }
    EXPECT_EQ(ReadFrameNumber(window.grab().toImage(), QRect(20, 10, 240, 180)), shown);
}

// A frame drawn straight into the window waits for the window's paint only briefly: while the UI
// thread is held, the renderer takes the frames itself, so the engine drops none, and the next
// paint shows the newest.
TEST_F(EngineTest, AHeldUiThreadDoesNotHoldTheFrames)
{
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 100));
    player.SetDisplayRect(QRect(20, 10, 240, 180));
    player.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.Totals().inPlace > 3; }, EngineTimeoutMs));
    const int64_t drawn = player.Totals().drawn;
    QThread::msleep(600); // 15 frames' time
    QCoreApplication::processEvents();
    EXPECT_GE(player.Totals().drawn - drawn, 10);
    EXPECT_EQ(player.DroppedFrames(), 0);
    player.Pause();
    ASSERT_TRUE(WaitUntilStill());
    const QImage onScreen = window.screen()->grabWindow(window.winId()).toImage();
    EXPECT_EQ(ReadFrameNumber(onScreen, QRect(20, 10, 240, 180)), player.Position());
}

// Play on a movie whose window is not on the screen yet (the program plays, then shows the window)
// starts the clock once the picture is there at its size; a window that never shows holds it for a
// moment only.
TEST_F(EngineTest, PlayStartsTheClockOnceThePictureIsOnTheScreen)
{
    QWidget later;
    later.resize(400, 300);
    player.SetDisplay(&later);
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 100));
    player.SetDisplayRect(QRect(0, 0, 320, 240));
    player.Play();
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Playing);
    EXPECT_TRUE(PositionStays());
    EXPECT_EQ(player.Position(), 0);

    later.show();
    ASSERT_TRUE(WaitForPositionPast(0));
    player.Pause();
    ASSERT_TRUE(WaitUntilStill());
    EXPECT_EQ(ShownFrame(player), player.Position());

    QWidget never;
    never.resize(400, 300);
    player.SetDisplay(&never);
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 100));
    player.Play();
    EXPECT_TRUE(WaitForPositionPast(5));
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Playing);
    player.SetDisplay(&window);
}

// On a screen of twice the pixels the picture is rendered at the screen's pixels, and as at 1x
// straight into the window's backing store. Run by engine.high_density, under QT_SCALE_FACTOR=2.
TEST_F(EngineTest, OnAFinerScreenRendersTheScreensPixelsIntoTheWindow)
{
    if (window.devicePixelRatioF() != 2.0)
        GTEST_SKIP() << "needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)";
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 100));
    player.SetDisplayRect(QRect(20, 10, 240, 180));
    auto* surface = window.findChild<VideoSurface*>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->PictureSize(), QSize(480, 360));
    const quint64 before = surface->DirectPaints();
    player.Play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return surface->DirectPaints() > before + 3; }, EngineTimeoutMs));
    player.Pause();
    ASSERT_TRUE(WaitUntilStill());

    const QImage shot = window.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(800, 600));
    EXPECT_EQ(ReadFrameNumber(shot, QRect(40, 20, 480, 360)), player.Position());
    EXPECT_EQ(shot.pixelColor(700, 550), QColor(0, 0, 255));
}

// Phones store their pictures turned, with the turn written in the container. Shown upright at the
// upright size, and no size the picture is rendered at (one pixel, odd sizes, the stored
// picture's size) upsets the engine.
class RotatedTest : public EngineTest, public ::testing::WithParamInterface<const char*>
{};

TEST_P(RotatedTest, ShowsThePictureUprightAndRendersAtAnySize)
{
    OpenMovie(Movie(QString::fromLatin1(GetParam()), QStringLiteral("240x320"), QStringLiteral("25"), 20));
    EXPECT_EQ(player.DefaultDisplaySize(), QSize(240, 320));
    SeekAndWait(player, 5);
    EXPECT_EQ(ShownFrame(player), 5) << "the row of blocks reads on top, left to right";
    auto* surface = window.findChild<VideoSurface*>();
    ASSERT_NE(surface, nullptr);
    for (const QSize size : {QSize(1, 1), QSize(2, 1), QSize(1, 3), QSize(3, 5), QSize(16, 16),
                             QSize(320, 240), QSize(240, 320), QSize(1001, 7)}) {
        QImage image(size, QImage::Format_RGB32);
        EXPECT_TRUE(
            surface->Render(image.bits(), size, static_cast<std::size_t>(image.bytesPerLine()), "bgr0", 5000))
            << size.width() << "x" << size.height();
    }
    player.Play();
    EXPECT_TRUE(WaitForPositionPast(10)) << "it plays";
}

INSTANTIATE_TEST_SUITE_P(Rotations, RotatedTest, ::testing::Values("mp4-rot90", "mp4-rot180", "mp4-rot270"));

TEST_F(EngineTest, OpeningASecondMovieClosesTheFirst)
{
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("320x240"), QStringLiteral("25"), 60));
    player.Play();
    ASSERT_TRUE(WaitForPositionPast(1));

    OpenMovie(Movie(QStringLiteral("mpg"), QStringLiteral("160x120"), QStringLiteral("29.97"), 30));
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);
    EXPECT_EQ(player.Length(), 30);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(player.DefaultDisplaySize(), QSize(160, 120));
    EXPECT_EQ(window.findChildren<QWidget*>().size(), 1);
    EXPECT_TRUE(PositionStays()) << "moved to " << player.Position(); // the first movie would move it
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(ReadFrameNumber(window.grab().toImage(), QRect(0, 0, 160, 120)), 0);

    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Display(), &window); // remembered for the next Open
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
}

TEST_F(EngineTest, SoundOnlyFileOpensWithoutVideoAndPlays)
{
    OpenAndWait(player, Bytes(Movie(QStringLiteral("wav"), QStringLiteral("0x0"), QStringLiteral("25"), 50)));
    NoteSoundOutput();
    EXPECT_FALSE(player.HasVideo());
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(player.Length(), 2000);
    player.Play();
    EXPECT_TRUE(WaitForPositionPast(100)) << "at " << player.Position();
    player.Stop();
    EXPECT_FALSE(player.PictureUndecodable());
    if (NoSoundExpected()) {
        EXPECT_EQ(player.AudioOutput(), QStringLiteral("null"));
    } else if (qEnvironmentVariableIsSet("PULSE_SERVER")) {
        EXPECT_EQ(player.AudioOutput(), QStringLiteral("pulse"));
    }
}

TEST_F(EngineTest, EveryOpenStartsFromTheUsualRateSoASoundFileDoesNotKeepTheLastMoviesRate)
{
    OpenAndWait(player,
                Bytes(Movie(QStringLiteral("avi"), QStringLiteral("320x240"), QStringLiteral("29.97"), 30)));
    ASSERT_NEAR(player.FrameRate(), 29.97, 0.01);
    OpenAndWait(player, Bytes(Movie(QStringLiteral("wav"), QStringLiteral("0x0"), QStringLiteral("25"), 50)));
    EXPECT_EQ(player.FrameRate(), 25);
}

// A picture track whose header the decoder refuses: the movie opens without a picture, says so,
// and its sound plays.
TEST_F(EngineTest, MovieWhosePictureCannotBeDecodedOpensAndSaysSo)
{
    expected << QStringLiteral("width is not set") << QStringLiteral("Error while decoding")
             << QStringLiteral("codec parameters");
    ASSERT_EQ(OpenAndWait(player, Bytes(Movie(QStringLiteral("avi-huge"), QStringLiteral("16x16"),
                                              QStringLiteral("25"), 50))),
              QString());
    NoteSoundOutput();
    EXPECT_FALSE(player.HasVideo());
    EXPECT_TRUE(player.PictureUndecodable());
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(player.Length(), 2000);
    player.Play();
    EXPECT_TRUE(WaitForPositionPast(100)) << "at " << player.Position();
    player.Stop();

    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 20));
    EXPECT_FALSE(player.PictureUndecodable());
}

// ---------------------------------------------------------------------------------------------
// The signals.

// A track list in one line, e.g. "video#1* audio#1:eng* audio#2:ger" (* marks the selected ones).
std::string Describe(const QList<MovieTrack>& tracks)
{
    QStringList parts;
    for (const MovieTrack& track : tracks) {
        QString part = QStringLiteral("%1#%2").arg(track.Type).arg(track.Id);
        if (!track.Language.isEmpty())
            part += QLatin1Char(':') + track.Language;
        if (track.Selected)
            part += QLatin1Char('*');
        parts << part;
    }
    return parts.join(QLatin1Char(' ')).toStdString();
}

struct LoadedCase
{
    const char* kind;
    const char* size;
    const char* rate;
    int frames;
    double seconds;
    double frameRate;
    QSize picture; // empty: the movie has none
    const char* tracks;
};

void PrintTo(const LoadedCase& c, std::ostream* out)
{
    *out << c.kind << "@" << c.rate;
}

class LoadedTest : public EngineTest, public ::testing::WithParamInterface<LoadedCase>
{};

TEST_P(LoadedTest, EveryOpenTellsTheMoviesLengthRatePictureAndTracks)
{
    const LoadedCase& c = GetParam();
    std::vector<MovieInfo> loaded;
    QObject listener;
    QObject::connect(&player, &TMediaPlayer::Loaded, &listener, [&](const MovieInfo& info) {
        // Whoever listens uses the movie at once: it is open and stands at its start.
        EXPECT_TRUE(player.IsOpen());
        EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);
        EXPECT_EQ(player.Position(), 0);
        EXPECT_EQ(Describe(info.Tracks), Describe(player.Tracks()));
        loaded.push_back(info);
    });
    ASSERT_EQ(OpenAndWait(player, Bytes(Movie(QString::fromLatin1(c.kind), QString::fromLatin1(c.size),
                                              QString::fromLatin1(c.rate), c.frames))),
              QString());
    NoteSoundOutput();
    ASSERT_EQ(loaded.size(), 1u);
    const MovieInfo& info = loaded.front();
    EXPECT_NEAR(info.Seconds, c.seconds, 0.001);
    EXPECT_NEAR(info.FrameRate, c.frameRate, 0.001);
    EXPECT_EQ(info.PictureSize, c.picture);
    EXPECT_EQ(info.PictureSize.isEmpty(), !player.HasVideo());
    EXPECT_EQ(Describe(info.Tracks), c.tracks);
    // The same numbers the player answers with.
    EXPECT_EQ(info.FrameRate, player.FrameRate());
    EXPECT_EQ(player.Length(), std::lround(info.Seconds * 1000));

    ASSERT_EQ(OpenAndWait(player, player.FileName), QString()); // the same movie again: told again
    EXPECT_EQ(loaded.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Movies, LoadedTest,
    ::testing::Values(LoadedCase{"avi", "160x120", "25", 50, 2.0, 25, QSize(160, 120), "video#1* audio#1*"},
                      LoadedCase{"mpg", "320x240", "29.97", 30, 1.001, 29.97, QSize(320, 240),
                                 "video#1* audio#1*"},
                      // Without a picture: no size, and frames count at 25 a second.
                      LoadedCase{"wav", "0x0", "25", 50, 2.0, 25, QSize(), "audio#1*"},
                      LoadedCase{"mkv-2sound", "160x120", "25", 20, 0.8, 25, QSize(160, 120),
                                 "video#1* audio#1:eng* audio#2:ger"},
                      LoadedCase{"mkv-2subs", "160x120", "25", 50, 2.0, 25, QSize(160, 120),
                                 "video#1* audio#1* sub#1:eng* sub#2:ger"}),
    [](const auto& param) {
        QString name = QString::fromLatin1(param.param.kind);
        return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

// ---------------------------------------------------------------------------------------------
// The movie's own tracks.

// What SubtitleTextChanged told, each with the position it was told at.
struct ToldText
{
    int32_t position;
    QString text;
};

class TrackTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        QObject::connect(&player, &TMediaPlayer::SubtitleTextChanged, &listener, [this](const QString& text) {
            told.push_back({player.Position(), text});
        });
        // Two text tracks, each with a cue from 0.4 s to 1.2 s (frames 10 to 30) and one from there on.
        OpenMovie(Movie(QStringLiteral("mkv-2subs"), QStringLiteral("160x120"), QStringLiteral("25"), 100));
    }

    // Waits as the program's event loop does, waking as soon as the engine tells something: the
    // engine reads a track chosen for a standing movie with the seek it makes, if it is told in time.
    bool WaitForText(const QString& text)
    {
        QSignalSpy toldAgain(&player, &TMediaPlayer::SubtitleTextChanged);
        QElapsedTimer clock;
        clock.start();
        while (told.empty() || told.back().text != text) {
            if (clock.elapsed() > EngineTimeoutMs)
                return false;
            toldAgain.wait(50);
        }
        return true;
    }

    QObject listener;
    std::vector<ToldText> told;
};

// The text comes with the frame its cue starts at, as a subtitle file's cue shows from the frame
// nearest its start; its markup comes along; another track's text replaces it at once.
TEST_F(TrackTest, TheChosenTrackIsToldAsTextFromTheFramesOfItsCues)
{
    player.SelectTrack(QStringLiteral("sub"), 1);
    player.Play();
    ASSERT_TRUE(WaitForText(QStringLiteral("WWWWWWWW")));
    std::vector<ToldText> shown;
    for (const ToldText& t : told)
        if (!t.text.isEmpty())
            shown.push_back(t);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("{\\i1}One{\\i0}"));
    EXPECT_EQ(shown[0].position, 10);
    EXPECT_EQ(shown[1].position, 30);

    player.SelectTrack(QStringLiteral("sub"), 2);
    const int32_t chosenAt = player.Position();
    ASSERT_TRUE(WaitForText(QStringLiteral("WW")));
    EXPECT_LE(told.back().position - chosenAt, 3) << "frames after the choice";
    player.SelectTrack(QStringLiteral("sub"), 0);
    EXPECT_TRUE(WaitForText(QString()));
}

// A movie that stands shows a newly chosen track's cue, and a new delay, without moving.
TEST_F(TrackTest, AStandingMovieShowsTheChosenTrackAndTheDelayAtOnce)
{
    SeekAndWait(player, 15); // inside the first cue
    player.SelectTrack(QStringLiteral("sub"), 2);
    EXPECT_TRUE(WaitForText(QStringLiteral("{\\i1}Eins{\\i0}\\NZwei")));
    player.SetSubtitleDelay(-1.0); // frame 15 shows what belongs to 1.6 s
    EXPECT_TRUE(WaitForText(QStringLiteral("WW")));
    player.SetSubtitleDelay(1.0); // and now what belongs to -0.4 s: nothing
    EXPECT_TRUE(WaitForText(QString()));
    EXPECT_EQ(player.Position(), 15);
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);
}

TEST_F(EngineTest, TheChosenSoundTrackIsTheOneSelected)
{
    OpenMovie(Movie(QStringLiteral("mkv-2sound"), QStringLiteral("160x120"), QStringLiteral("25"), 50));
    player.SelectTrack(QStringLiteral("audio"), 2);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Describe(player.Tracks()) == "video#1* audio#1:eng audio#2:ger*"; }, EngineTimeoutMs))
        << Describe(player.Tracks());
}

// While playing the position is told as it moves, each place once and in order; while it stands,
// nothing; a Seek while paused tells the sought frame once; a new time format tells the same place
// in its own units.
TEST_F(EngineTest, PositionChangedTellsEveryMoveAndNothingElse)
{
    ASSERT_EQ(OpenAndWait(player, Bytes(Movie(QStringLiteral("avi"), QStringLiteral("160x120"),
                                              QStringLiteral("25"), 100))),
              QString());
    NoteSoundOutput();
    std::vector<int32_t> told;
    QObject listener;
    QObject::connect(&player, &TMediaPlayer::PositionChanged, &listener, [&](int32_t position) {
        EXPECT_EQ(position, player.Position());
        told.push_back(position);
    });

    SeekAndWait(player, 1000); // milliseconds until frames are set
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames); // no change: nothing to tell
    EXPECT_EQ(told, (std::vector<int32_t>{1000, 25}));

    told.clear();
    player.Play();
    ASSERT_TRUE(WaitForPositionPast(40));
    player.Pause();
    ASSERT_TRUE(WaitUntilStill());
    ASSERT_FALSE(told.empty());
    EXPECT_GT(told.front(), 25);
    EXPECT_TRUE(std::adjacent_find(told.begin(), told.end(), std::greater_equal<>()) == told.end())
        << "told out of order or twice";
    EXPECT_EQ(told.back(), player.Position());

    told.clear();
    EXPECT_TRUE(PositionStays()) << "moved to " << player.Position();

    SeekAndWait(player, 10);
    EXPECT_EQ(told, std::vector<int32_t>{10});
    EXPECT_EQ(ShownFrame(player), 10);
    EXPECT_TRUE(PositionStays()) << "moved to " << player.Position(); // no late word of another place
}

// A sound-only movie stands where it was sought, also once its sound has played. Disabled: once
// the sound output has run, the engine's position right after a seek lies behind the sought one by
// what the output holds (up to 0.2 s with the null output), and the player takes it as it comes.
TEST_F(EngineTest, DISABLED_SoundOnlyMovieSoughtAfterPlayingStandsAtTheSoughtPlace)
{
    OpenMovie(Movie(QStringLiteral("wav"), QStringLiteral("0x0"), QStringLiteral("25"), 50));
    player.Play();
    ASSERT_TRUE(WaitForPositionPast(10));
    player.Pause();
    ASSERT_TRUE(WaitUntilStill());
    std::vector<int32_t> told;
    QObject listener;
    QObject::connect(&player, &TMediaPlayer::PositionChanged, &listener,
                     [&](int32_t position) { told.push_back(position); });
    for (int target : {3, 30, 20}) {
        told.clear();
        SeekAndWait(player, target);
        EXPECT_EQ(player.Position(), target);
        EXPECT_EQ(told, std::vector<int32_t>{target}) << "after Seek(" << target << ")";
    }
}

TEST_F(EngineTest, ModeChangedFollowsTheTransport)
{
    const QString first = Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 100);
    const QString second = Movie(QStringLiteral("mpg"), QStringLiteral("160x120"), QStringLiteral("25"), 50);
    QStringList modes;
    QObject listener;
    QObject::connect(&player, &TMediaPlayer::ModeChanged, &listener,
                     [&](TMediaPlayer::Mode mode) { modes << QString::fromLatin1(ModeName(mode)); });
    struct Step
    {
        const char* name;
        std::function<void()> act;
        const char* modes;
    };
    const Step steps[] = {
        {"Open", [&] { OpenMovie(first); }, "Stopped"},
        {"Pause while stopped", [&] { player.Pause(); }, ""},
        {"Play",
         [&] {
             player.Play();
             EXPECT_TRUE(WaitForPositionPast(1));
         },
         "Playing"},
        {"Pause", [&] { player.Pause(); }, "Paused"},
        {"Pause while paused", [&] { player.Pause(); }, "Playing"},
        {"Seek while playing", [&] { SeekAndWait(player, 10); }, "Seeking Stopped"},
        {"Stop while stopped", [&] { player.Stop(); }, ""},
        {"Play and Stop",
         [&] {
             player.Play();
             player.Stop();
         },
         "Playing Stopped"},
        {"Seek to the end", [&] { SeekAndWait(player, player.Length()); }, "Seeking Stopped"},
        {"Play at the end", // rewinds first
         [&] {
             player.Play();
             EXPECT_TRUE(QTest::qWaitFor([&] { return player.GetMode() == TMediaPlayer::Mode::Playing; },
                                         EngineTimeoutMs));
         },
         "Seeking Stopped Playing"},
        {"Open another", [&] { OpenMovie(second); }, "NotReady Stopped"},
        {"Close", [&] { player.Close(); }, "NotReady"},
        {"Close while closed", [&] { player.Close(); }, ""},
    };
    for (const Step& step : steps) {
        modes.clear();
        step.act();
        EXPECT_EQ(modes.join(QLatin1Char(' ')).toStdString(), step.modes) << step.name;
    }
}

struct EndCase
{
    const char* kind;
    const char* size;
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.kind;
}

class EndedTest : public EngineTest, public ::testing::WithParamInterface<EndCase>
{};

// Ended comes once each time a playing movie reaches its end, when it already stands there,
// stopped; standing at the end after a Seek is no end of play.
TEST_P(EndedTest, EndedComesEachTimeThePlayingMovieReachesItsEnd)
{
    const EndCase& c = GetParam();
    OpenMovie(Movie(QString::fromLatin1(c.kind), QString::fromLatin1(c.size), QStringLiteral("25"), 20));
    QStringList ends; // the reason, and the mode and position when it came
    QObject listener;
    QObject::connect(&player, &TMediaPlayer::Ended, &listener, [&](TMediaPlayer::EndReason reason) {
        ends << QStringLiteral("%1 %2 at %3")
                    .arg(QLatin1String(reason == TMediaPlayer::EndReason::Eof ? "Eof" : "Error"),
                         QLatin1String(ModeName(player.GetMode())))
                    .arg(player.Position());
    });
    QSignalSpy ended(&player, &TMediaPlayer::Ended);

    SeekAndWait(player, player.Length());
    EXPECT_FALSE(ended.wait(StillMs));

    player.Play(); // from the beginning
    ASSERT_TRUE(ended.wait(EngineTimeoutMs));
    player.Play(); // and once more
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() >= 2; }, EngineTimeoutMs));
    const QString end = QStringLiteral("Eof Stopped at %1").arg(player.Length());
    EXPECT_EQ(ends.join(QLatin1String(", ")).toStdString(),
              QStringList({end, end}).join(QLatin1String(", ")).toStdString());
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);
}

INSTANTIATE_TEST_SUITE_P(Movies, EndedTest,
                         ::testing::Values(EndCase{"avi-bframes", "160x120"},
                                           // The sound alone ends the play.
                                           EndCase{"wav", "0x0"}),
                         [](const auto& param) {
                             QString name = QString::fromLatin1(param.param.kind);
                             return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

// Whoever listens may be half gone by the time the player goes: tearing down the playing engine
// tells nothing.
TEST_F(EngineTest, NothingIsToldWhileThePlayerIsDestroyed)
{
    SoftwareSurface surface;
    auto* doomed = new TMediaPlayer(surface);
    ASSERT_EQ(OpenAndWait(*doomed, Bytes(Movie(QStringLiteral("avi"), QStringLiteral("160x120"),
                                               QStringLiteral("25"), 20))),
              QString());
    doomed->Play();
    int told = 0;
    QObject listener;
    const auto hear = [&told] { ++told; };
    QObject::connect(doomed, &TMediaPlayer::Loaded, &listener, hear);
    QObject::connect(doomed, &TMediaPlayer::Ended, &listener, hear);
    QObject::connect(doomed, &TMediaPlayer::PositionChanged, &listener, hear);
    QObject::connect(doomed, &TMediaPlayer::ModeChanged, &listener, hear);
    QObject::connect(doomed, &TMediaPlayer::TracksChanged, &listener, hear);
    QObject::connect(doomed, &TMediaPlayer::Error, &listener, hear);
    delete doomed;
    EXPECT_EQ(told, 0);
}

// ---------------------------------------------------------------------------------------------
// The sound server going away and coming back.

TEST_F(EngineTest, SoundComesBackAfterTheSoundServerRestarts)
{
    if (NoSoundExpected() || QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        GTEST_SKIP() << "needs PulseAudio's server and pactl";
    // Reached only through PULSE_SERVER below: the rest of the test process keeps its own server.
    TemporaryFolder folder;
    PrivateSoundServer server(folder.Path(), PrivateSoundServer::Reach::OwnCallsOnly);
    ASSERT_TRUE(server.Start());
    const QByteArray previous = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", server.Address().toLocal8Bit());
    struct Restore
    {
        QByteArray value;
        ~Restore() { qputenv("PULSE_SERVER", value); }
    } restore{previous};
    // The engine reports the lost stream and its vain tries while the server is away.
    expected << QStringLiteral("[ao");

    ASSERT_EQ(OpenAndWait(player, Bytes(Movie(QStringLiteral("avi"), QStringLiteral("160x120"),
                                              QStringLiteral("25"), 500))),
              QString());
    ASSERT_EQ(player.AudioOutput(), QStringLiteral("pulse"));
    player.Play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Streams() == 1; }, 5000));

    server.Kill();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return player.AudioOutput() == QLatin1String("null"); }, EngineTimeoutMs));
    // The picture goes on without the server (after the engine has switched its output over).
    const int during = player.Position();
    EXPECT_TRUE(WaitForPositionPast(during + 200)) << "at " << during;

    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return player.AudioOutput() == QLatin1String("pulse"); }, EngineTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Streams() == 1; }, 5000));
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Playing);
    player.Stop();
}

// ---------------------------------------------------------------------------------------------
// Errors.

TEST_F(EngineTest, WithoutADeviceOperationsRaiseNoMciDeviceOpen)
{
    auto expectNoDevice = [this](const char* what) {
        EXPECT_FALSE(player.IsOpen()) << what;
        EXPECT_EQ(player.Position(), 0) << what;
        EXPECT_NO_THROW(player.Close()) << what;
        for (auto operation : std::initializer_list<std::function<void()>>{
                 [&] { player.Play(); }, [&] { player.Pause(); }, [&] { player.Stop(); },
                 [&] { player.Seek(0); }, [&] { (void)player.Length(); }}) {
            try {
                operation();
                ADD_FAILURE() << what << ": no error raised";
            } catch (const MediaPlayerError& error) {
                EXPECT_STREQ(error.what(), "No MCI device open") << what;
            }
        }
    };
    expectNoDevice("never opened");

    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 20));
    player.Close();
    expectNoDevice("after Close");
    player.SetDisplayRect(QRect(1, 2, 3, 4)); // nothing without a device
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
}

struct OpenErrorCase
{
    const char* name;
    const char* contents; // nullptr: no such file; "/": a folder; "|": a FIFO
    const char* message;  // %1 stands for the name given to Open
};

void PrintTo(const OpenErrorCase& c, std::ostream* out)
{
    *out << '"' << c.name << '"';
}

class OpenErrorTest : public EngineTest, public ::testing::WithParamInterface<OpenErrorCase>
{
protected:
    void TearDown() override {} // the failed Open's own error lines are expected
};

TEST_P(OpenErrorTest, FailedOpenNamesTheFileAndTheReasonAndLeavesNoDevice)
{
    QTemporaryDir folder;
    const OpenErrorCase& c = GetParam();
    QString path = QString::fromLatin1(c.name);
    if (!path.isEmpty() && !path.contains(QLatin1String(":"))) {
        path = QDir(folder.path()).filePath(path);
        const QByteArray contents(c.contents ? c.contents : "");
        if (contents == "/") {
            QDir().mkpath(path);
        } else if (contents == "|") {
            ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (c.contents) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
    }

    // A movie that is open is closed by the failed Open.
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 20));
    ExpectNoEngineErrors();
    QSignalSpy loaded(&player, &TMediaPlayer::Loaded);
    player.FileName = Bytes(path);
    EXPECT_EQ(OpenAndWait(player, player.FileName), QString::fromLatin1(c.message).arg(path));
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    EXPECT_THROW(player.Play(), MediaPlayerError);
}

constexpr const char* NotFound =
    "The specified file was not found. Make sure the path and file name are correct.\n%1";
constexpr const char* NotAMovie = "%1 has no sound or picture Zarvio can play";
constexpr const char* NotRegular = "%1 is not a regular file";

INSTANTIATE_TEST_SUITE_P(
    Files, OpenErrorTest,
    ::testing::Values(OpenErrorCase{"missing.avi", nullptr, NotFound}, OpenErrorCase{"", nullptr, NotFound},
                      // Names that look like addresses are local paths, and not there.
                      OpenErrorCase{"http://127.0.0.1:9/movie.avi", nullptr, NotFound},
                      OpenErrorCase{"av://lavfi:testsrc", nullptr, NotFound},
                      OpenErrorCase{"empty.mpg", "", NotAMovie},
                      OpenErrorCase{"text.avi", "not a movie at all\n", NotAMovie},
                      OpenErrorCase{"movie.sub", "{0}{25}Hello\n", NotAMovie},
                      OpenErrorCase{"italic.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n", NotAMovie},
                      // A playlist in disguise is not followed to the address it names.
                      OpenErrorCase{"list.asf", "#EXTM3U\nhttp://127.0.0.1:9/x.avi\n", NotAMovie},
                      // Refused at once: the engine would wait on these for ever.
                      OpenErrorCase{"folder.avi", "/", NotRegular},
                      OpenErrorCase{"fifo.avi", "|", NotRegular},
                      OpenErrorCase{"/dev/zero", nullptr, NotRegular}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

// Files that would make the engine reach outside them: an SDP description (it would bind the RTP
// ports it names on every interface and wait for a stream), a concat script, an HLS playlist and a
// DASH manifest (they would open the files they name). Each is refused at once, said as what it is, and
// nothing it names is touched: no port is bound, the listed movie beside it is never opened.
struct ReachCase
{
    const char* name;
    const char* contents; // %1 and %2 stand for two free UDP ports
    const char* message;  // %1 stands for the name given to Open
};

void PrintTo(const ReachCase& c, std::ostream* out)
{
    *out << '"' << c.name << '"';
}

// Whether a UDP port can be bound now on every interface.
bool UdpPortFree(int port)
{
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0)
        ::close(probe);
    return free;
}

// An even port with the three above it free: an RTP stream takes its port and the one above for
// RTCP, and the description below names two streams.
int FreeRtpPorts()
{
    std::mt19937 random(std::random_device{}());
    for (int tries = 0; tries < 200; ++tries) {
        const int port = 20000 + 2 * static_cast<int>(random() % 20000);
        if (UdpPortFree(port) && UdpPortFree(port + 1) && UdpPortFree(port + 2) && UdpPortFree(port + 3))
            return port;
    }
    return 0;
}

// The local UDP ports bound on this machine, from the kernel's tables.
std::set<int> BoundUdpPorts()
{
    std::set<int> ports;
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local;
            fields >> slot >> local;
            if (const auto colon = local.rfind(':'); colon != std::string::npos)
                ports.insert(std::stoi(local.substr(colon + 1), nullptr, 16));
        }
    }
    return ports;
}

class ReachOutsideTest : public EngineTest, public ::testing::WithParamInterface<ReachCase>
{
protected:
    void TearDown() override {} // the refusal's own error lines are expected
};

TEST_P(ReachOutsideTest, IsRefusedAtOnceAndNothingItNamesIsTouched)
{
    const ReachCase& c = GetParam();
    QTemporaryDir folder;
    const QString sibling = QDir(folder.path()).filePath(QStringLiteral("sibling.avi"));
    ASSERT_TRUE(QFile::copy(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 20),
                            sibling));
    const int port = FreeRtpPorts();
    ASSERT_NE(port, 0);
    const QString path = QDir(folder.path()).filePath(QString::fromLatin1(c.name));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString::fromLatin1(c.contents).arg(port).arg(port + 2).toLatin1());
    }
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(sibling).constData(), IN_OPEN | IN_ACCESS), 0);

    QSignalSpy loaded(&player, &TMediaPlayer::Loaded);
    QSignalSpy failed(&player, &TMediaPlayer::OpenFailed);
    player.Open(Bytes(path));
    bool bound = false;
    const bool ended = QTest::qWaitFor(
        [&] {
            const std::set<int> ports = BoundUdpPorts();
            for (int p = port; p < port + 4; ++p)
                bound = bound || ports.count(p) > 0;
            return !loaded.isEmpty() || !failed.isEmpty();
        },
        EngineTimeoutMs);
    ASSERT_TRUE(ended);
    ASSERT_EQ(failed.count(), 1) << "it was played";
    EXPECT_EQ(failed.first().first().toString().toStdString(),
              QString::fromLatin1(c.message).arg(path).toStdString());
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(bound) << "a port from " << port << " was bound";
    char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "sibling.avi was opened";
    ::close(watch);
}

constexpr const char* NetworkDescription = "%1 is a network description, not a movie";
constexpr const char* OtherFiles = "%1 is a list of other files, not a movie";
constexpr const char* Sdp = "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=talk\nc=IN IP4 0.0.0.0\nt=0 0\n"
                            "m=audio %1 RTP/AVP 0\nm=video %2 RTP/AVP 96\na=rtpmap:96 H264/90000\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ReachOutsideTest,
    ::testing::Values(
        ReachCase{"rtp.sdp", Sdp, NetworkDescription}, ReachCase{"sdp.avi", Sdp, NetworkDescription},
        ReachCase{"concat-sibling.avi", "ffconcat version 1.0\nfile sibling.avi\n", OtherFiles},
        ReachCase{"hls.avi",
                  "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXTINF:0.8,\nsibling.avi\n"
                  "#EXT-X-ENDLIST\n",
                  OtherFiles},
        ReachCase{"dash.mp4",
                  "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
                  "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\" "
                  "mediaPresentationDuration=\"PT1S\"><Period><AdaptationSet "
                  "mimeType=\"video/mp4\"><Representation id=\"1\" bandwidth=\"1000\"><BaseURL>"
                  "sibling.avi</BaseURL></Representation></AdaptationSet></Period></MPD>\n",
                  OtherFiles}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

// The bytes of a file name reach the file system unchanged, whether or not they are UTF-8.
TEST_F(EngineTest, FileNameThatIsNotUtf8OpensAsTheBytesGiven)
{
    const std::string made =
        Bytes(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 20));
    QTemporaryDir folder;
    const std::string odd = Bytes(folder.path()) + "/bad\xff\xfe.avi";
    ASSERT_EQ(::link(made.c_str(), odd.c_str()), 0);
    ASSERT_EQ(OpenAndWait(player, odd), QString());
    NoteSoundOutput();
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    EXPECT_EQ(player.Length(), 20);
    SeekAndWait(player, 7);
    EXPECT_EQ(ShownFrame(player), 7);

    // A missing one is named in the message as well as its bytes allow.
    player.FileName = Bytes(folder.path()) + "/gone\xff.avi";
    const QString failure = OpenAndWait(player, player.FileName);
    EXPECT_TRUE(failure.contains(QStringLiteral("gone"))) << failure.toStdString();
}

} // namespace
