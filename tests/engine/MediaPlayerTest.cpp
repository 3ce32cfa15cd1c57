// The media player over the real engine: frame-exact seeking per container and rate, the
// transport's modes, the picture's place in the display window, and every error it raises.
// Movies are generated at test time; each frame shows its number as a row of 16 blocks.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "playback/MediaPlayer.h"
#include "playback/SoftwareSurface.h"
#include "playback/VideoSurface.h"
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
    const QString extension = kind.startsWith(QLatin1String("avi")) ? QStringLiteral("avi") : kind;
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
        player.FileName = Bytes(path);
        ASSERT_NO_THROW(player.Open());
        NoteSoundOutput();
        player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    }

    void NoteSoundOutput() { silent = silent || player.AudioOutput() == QLatin1String("null"); }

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

    // Forward and backward, keyframes and the frames between them, the first and the last.
    for (int target : {1, 7, 13, 12, 24, 25, 37, 2, 49, 31, 58, 59, 0, 46}) {
        if (target == Frames - 1 && !c.exactEnd)
            continue;
        player.Seek(target);
        EXPECT_EQ(player.Position(), target) << "after Seek(" << target << ")";
        EXPECT_EQ(ShownFrame(player), target) << "after Seek(" << target << ")";
        EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);
    }

    // While playing, Position is the frame on screen; paused, both stand still together.
    player.Seek(5);
    player.Play();
    QTest::qWait(400);
    player.Pause();
    QTest::qWait(150);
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
    QTest::qWait(300);
    player.Pause();
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Paused);
    QTest::qWait(100);
    const int paused = player.Position();
    EXPECT_GT(paused, 0);
    QTest::qWait(300);
    EXPECT_EQ(player.Position(), paused);
    EXPECT_EQ(ShownFrame(player), paused);

    player.Pause(); // paused: resumes from the same frame
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Playing);
    QTest::qWait(300);
    player.Stop();
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);
    QTest::qWait(100);
    const int stopped = player.Position();
    EXPECT_GT(stopped, paused);
    QTest::qWait(300);
    EXPECT_EQ(player.Position(), stopped);
    EXPECT_EQ(ShownFrame(player), stopped);

    player.Pause(); // stopped: nothing
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);

    player.Play(); // Stop does not rewind
    QTest::qWait(100);
    EXPECT_GE(player.Position(), stopped);
    player.Stop();
}

TEST_F(EngineTest, TheEndKeepsTheLastFrameAndPlayStartsAgain)
{
    constexpr int Frames = 20;
    OpenMovie(Movie(QStringLiteral("avi-bframes"), QStringLiteral("160x120"), QStringLiteral("25"), Frames));
    player.Seek(12);
    player.Play();
    QTest::qWait(1500);
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);
    EXPECT_EQ(player.Position(), player.Length());
    EXPECT_EQ(ShownFrame(player), Frames - 1);

    player.Pause(); // at the end: nothing
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);

    player.Play(); // from the beginning
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Playing);
    EXPECT_LE(player.Position(), 2);
    player.Stop();
    QTest::qWait(100);
    EXPECT_LT(player.Position(), Frames / 2);
    EXPECT_EQ(ShownFrame(player), player.Position());
}

TEST_F(EngineTest, WithoutAutoRewindPlayAtTheEndStaysThere)
{
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 20));
    player.AutoRewind = false;
    player.Seek(player.Length());
    EXPECT_EQ(player.Position(), player.Length());
    player.Play();
    QTest::qWait(200);
    EXPECT_EQ(player.Position(), player.Length());
    EXPECT_EQ(ShownFrame(player), 19);
}

TEST_F(EngineTest, MillisecondsUntilFramesAreSet)
{
    player.FileName =
        Bytes(Movie(QStringLiteral("mpg"), QStringLiteral("160x120"), QStringLiteral("25"), 50));
    player.Open();
    NoteSoundOutput();
    EXPECT_EQ(player.GetTimeFormat(), TMediaPlayer::TimeFormat::Milliseconds);
    EXPECT_EQ(player.Length(), 2000);
    player.Seek(1000);
    EXPECT_EQ(player.Position(), 1000);
    EXPECT_EQ(ShownFrame(player), 25);
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    EXPECT_EQ(player.Position(), 25);
    EXPECT_EQ(player.Length(), 50);

    player.Open(); // every Open starts in milliseconds again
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
    player.Seek(37);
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
    shot = window.grab().toImage();
    const QImage picture = player.LastPicture();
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
// window system shows; a grab (which paints elsewhere) still gets the same frame.
TEST_F(EngineTest, PlayingRendersIntoTheWindowAndGrabsStillShowTheFrame)
{
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 100));
    player.SetDisplayRect(QRect(20, 10, 240, 180));
    auto* surface = window.findChild<VideoSurface*>();
    ASSERT_NE(surface, nullptr);
    const quint64 before = surface->DirectPaints();
    player.Play();
    QTest::qWait(400);
    player.Pause();
    QTest::qWait(150);
    EXPECT_GT(surface->DirectPaints(), before + 3);

    const int shown = player.Position();
    const QImage onScreen = window.screen()->grabWindow(window.winId()).toImage();
    EXPECT_EQ(ReadFrameNumber(onScreen, QRect(20, 10, 240, 180)), shown);
    EXPECT_EQ(onScreen.pixelColor(300, 250), QColor(0, 0, 255));
    EXPECT_EQ(ReadFrameNumber(window.grab().toImage(), QRect(20, 10, 240, 180)), shown);
}

TEST_F(EngineTest, OpeningASecondMovieClosesTheFirst)
{
    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("320x240"), QStringLiteral("25"), 60));
    player.Play();
    QTest::qWait(200);

    OpenMovie(Movie(QStringLiteral("mpg"), QStringLiteral("160x120"), QStringLiteral("29.97"), 30));
    EXPECT_EQ(player.GetMode(), TMediaPlayer::Mode::Stopped);
    EXPECT_EQ(player.Length(), 30);
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(player.DefaultDisplaySize(), QSize(160, 120));
    EXPECT_EQ(window.findChildren<QWidget*>().size(), 1);
    QTest::qWait(200); // the first movie would have moved on by now
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(ReadFrameNumber(window.grab().toImage(), QRect(0, 0, 160, 120)), 0);

    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Display(), &window); // remembered for the next Open
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
}

TEST_F(EngineTest, SoundOnlyFileOpensWithoutVideoAndPlays)
{
    player.FileName = Bytes(Movie(QStringLiteral("wav"), QStringLiteral("0x0"), QStringLiteral("25"), 50));
    player.Open();
    NoteSoundOutput();
    EXPECT_FALSE(player.HasVideo());
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(player.Length(), 2000);
    player.Play();
    QTest::qWait(300);
    EXPECT_GT(player.Position(), 100);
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
    player.FileName =
        Bytes(Movie(QStringLiteral("avi"), QStringLiteral("320x240"), QStringLiteral("29.97"), 30));
    player.Open();
    ASSERT_NEAR(player.FrameRate(), 29.97, 0.01);
    player.FileName = Bytes(Movie(QStringLiteral("wav"), QStringLiteral("0x0"), QStringLiteral("25"), 50));
    player.Open();
    EXPECT_EQ(player.FrameRate(), 25);
}

// A picture track whose header the decoder refuses: the movie opens without a picture, says so,
// and its sound plays.
TEST_F(EngineTest, MovieWhosePictureCannotBeDecodedOpensAndSaysSo)
{
    expected << QStringLiteral("width is not set") << QStringLiteral("Error while decoding")
             << QStringLiteral("codec parameters");
    player.FileName =
        Bytes(Movie(QStringLiteral("avi-huge"), QStringLiteral("16x16"), QStringLiteral("25"), 50));
    ASSERT_NO_THROW(player.Open());
    NoteSoundOutput();
    EXPECT_FALSE(player.HasVideo());
    EXPECT_TRUE(player.PictureUndecodable());
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(player.Length(), 2000);
    player.Play();
    QTest::qWait(300);
    EXPECT_GT(player.Position(), 100);
    player.Stop();

    OpenMovie(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 20));
    EXPECT_FALSE(player.PictureUndecodable());
}

// ---------------------------------------------------------------------------------------------
// The sound server going away and coming back.

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QTest::qWait(50);
    return done();
}

// A PulseAudio server of the test's own, in a temporary folder, with a null sink.
class PrivateSoundServer
{
public:
    PrivateSoundServer()
    {
        environment_.insert(QStringLiteral("HOME"), folder_.path());
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.filePath(QStringLiteral("xdg")));
        environment_.insert(QStringLiteral("PULSE_RUNTIME_PATH"),
                            folder_.filePath(QStringLiteral("xdg/pulse")));
        environment_.insert(QStringLiteral("PULSE_STATE_PATH"), folder_.filePath(QStringLiteral("state")));
        environment_.insert(QStringLiteral("PULSE_SERVER"), Address());
        QDir().mkpath(folder_.filePath(QStringLiteral("xdg/pulse")));
        QFile::setPermissions(folder_.filePath(QStringLiteral("xdg")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~PrivateSoundServer() { Kill(); }

    QString Address() const { return QStringLiteral("unix:") + folder_.filePath(QStringLiteral("native")); }

    bool Start()
    {
        const QStringList arguments = {
            QStringLiteral("--daemonize=yes"),
            QStringLiteral("-n"),
            QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--log-target=file:") + folder_.filePath(QStringLiteral("pulse.log")),
            QStringLiteral("-L"),
            QStringLiteral("module-null-sink sink_name=zarvio_test"),
            QStringLiteral("-L"),
            QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") +
                folder_.filePath(QStringLiteral("native"))};
        return Run(QStringLiteral("pulseaudio"), arguments) &&
               WaitFor([this] { return Streams() >= 0; }, 5000);
    }

    // Killed, as a crashing server would be: no goodbye to its clients.
    void Kill()
    {
        QFile pidFile(folder_.filePath(QStringLiteral("xdg/pulse/pid")));
        if (!pidFile.open(QIODevice::ReadOnly))
            return;
        const pid_t pid = pidFile.readAll().trimmed().toInt();
        pidFile.close();
        if (pid > 0 && ::kill(pid, SIGKILL) == 0)
            WaitFor([pid] { return ::kill(pid, 0) != 0; }, 5000);
        QFile::remove(pidFile.fileName());
    }

    // The streams playing on the server; -1 when it does not answer.
    int Streams() const
    {
        QProcess pactl;
        pactl.setProcessEnvironment(environment_);
        pactl.start(QStringLiteral("pactl"),
                    {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
        if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
            return -1;
        return static_cast<int>(pactl.readAllStandardOutput().count('\n'));
    }

private:
    bool Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment_);
        process.start(program, arguments);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QTemporaryDir folder_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(EngineTest, SoundComesBackAfterTheSoundServerRestarts)
{
    if (NoSoundExpected() || QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        GTEST_SKIP() << "needs PulseAudio's server and pactl";
    PrivateSoundServer server;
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

    player.FileName =
        Bytes(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 500));
    ASSERT_NO_THROW(player.Open());
    ASSERT_EQ(player.AudioOutput(), QStringLiteral("pulse"));
    player.Play();
    EXPECT_TRUE(WaitFor([&] { return server.Streams() == 1; }, 5000));

    server.Kill();
    EXPECT_TRUE(WaitFor([&] { return player.AudioOutput() == QLatin1String("null"); }, 5000));
    // The picture goes on without the server (after the engine has switched its output over).
    const int during = player.Position();
    EXPECT_TRUE(WaitFor([&] { return player.Position() > during + 200; }, 5000)) << "at " << during;

    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(WaitFor([&] { return player.AudioOutput() == QLatin1String("pulse"); }, 10000));
    EXPECT_TRUE(WaitFor([&] { return server.Streams() == 1; }, 5000));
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
    player.FileName = Bytes(path);
    try {
        player.Open();
        ADD_FAILURE() << "no error raised";
    } catch (const MediaPlayerError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QString::fromLatin1(c.message).arg(path));
    }
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Position(), 0);
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    EXPECT_THROW(player.Play(), MediaPlayerError);
}

constexpr const char* NotFound =
    "The specified file was not found. Make sure the path and file name are correct.\n%1";
constexpr const char* NotAMovie = "%1 cannot be played: it is not a movie file";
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
                      // A playlist in disguise is not followed to the address it names.
                      OpenErrorCase{"list.asf", "#EXTM3U\nhttp://127.0.0.1:9/x.avi\n", NotAMovie},
                      // Refused at once: the engine would wait on these for ever.
                      OpenErrorCase{"folder.avi", "/", NotRegular},
                      OpenErrorCase{"fifo.avi", "|", NotRegular},
                      OpenErrorCase{"/dev/zero", nullptr, NotRegular}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

// The bytes of a file name reach the file system unchanged, whether or not they are UTF-8.
TEST_F(EngineTest, FileNameThatIsNotUtf8OpensAsTheBytesGiven)
{
    const std::string made =
        Bytes(Movie(QStringLiteral("avi"), QStringLiteral("160x120"), QStringLiteral("25"), 20));
    QTemporaryDir folder;
    const std::string odd = Bytes(folder.path()) + "/bad\xff\xfe.avi";
    ASSERT_EQ(::link(made.c_str(), odd.c_str()), 0);
    player.FileName = odd;
    ASSERT_NO_THROW(player.Open());
    NoteSoundOutput();
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    EXPECT_EQ(player.Length(), 20);
    player.Seek(7);
    EXPECT_EQ(ShownFrame(player), 7);

    // A missing one is named in the message as well as its bytes allow.
    player.FileName = Bytes(folder.path()) + "/gone\xff.avi";
    try {
        player.Open();
        ADD_FAILURE() << "no error raised";
    } catch (const MediaPlayerError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("gone"))) << error.what();
    }
}

} // namespace
