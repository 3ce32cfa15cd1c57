// The real zarvio with movies of several tracks, on the X server and the sound server of the test
// script ($DISPLAY, $PULSE_SERVER): what the band shows of the movie's own subtitles, and what the
// sound server receives, before and after the keys that choose the tracks.
#include <QProcess>
#include <QRect>
#include <QThread>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "tests/e2e/XSession.h"
#include "tests/support/PixelCounts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"

namespace {

constexpr int SampleRate = 44100;

// The tone the sound server plays for about a second: its frequency from the zero crossings of
// what its default output's monitor records (mono, 16 bits). 0 when it is silent.
double ToneNow()
{
    QProcess recorder;
    recorder.start("parec", {"-d", "@DEFAULT_MONITOR@", "--raw", "--format=s16le", "--channels=1",
                             QStringLiteral("--rate=%1").arg(SampleRate), "--latency-msec=50"});
    if (!recorder.waitForStarted())
        return -1;
    QThread::msleep(1300);
    recorder.terminate();
    recorder.waitForFinished(5000);
    const QByteArray bytes = recorder.readAllStandardOutput();
    std::vector<int16_t> samples(static_cast<size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    // The first fifth of a second may still be the recorder's start.
    const size_t skip = std::min(samples.size(), static_cast<size_t>(SampleRate / 5));
    int crossings = 0;
    int peak = 0;
    int sign = 0;
    for (size_t i = skip; i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        const int now = samples[i] > 300 ? 1 : samples[i] < -300 ? -1 : 0; // a little hysteresis
        if (now != 0 && sign != 0 && now != sign)
            ++crossings;
        if (now != 0)
            sign = now;
    }
    const double seconds = static_cast<double>(samples.size() - skip) / SampleRate;
    return peak < 1000 || seconds <= 0 ? 0 : crossings / 2.0 / seconds;
}

class MovieTracksEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        // Thirty seconds each: long enough to look and listen before and after a key.
        sound = MakeTestMovie(folder->Path(), "sound.mkv", "mkv-2sound", "320x240", "25", 750);
        subtitles = MakeTestMovie(folder->Path(), "subs.mkv", "mkv-2subs", "320x240", "25", 750);
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs the X server the test script starts";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        zarvio.setProcessEnvironment(environment);
    }
    void TearDown() override { EndProgram(zarvio); }

    // Starts zarvio with the movie alone, as a file manager does; the movie window's client area.
    QRect Play(const QString& movie, const QString& title)
    {
        zarvio.start(ZARVIO_BINARY, {movie});
        if (!zarvio.waitForStarted())
            return {};
        const QRect window = WaitForWindow(title);
        if (!window.isValid()) // say why: a program that could not reach the display ends at once
            ADD_FAILURE() << "zarvio " << (zarvio.state() == QProcess::NotRunning ? "ended" : "runs") << ": "
                          << zarvio.readAllStandardError().right(600).toStdString();
        return window;
    }

    // A key for the movie window, as a user at the keyboard presses it.
    static void Key(const QString& title, const QString& name)
    {
        const QString pattern = QStringLiteral("^%1$").arg(QString(title).replace(".", "\\."));
        RunTool("xdotool", {"search", "--onlyvisible", "--name", pattern, "windowfocus", "--sync"});
        const QString id = RunTool("xdotool", {"search", "--onlyvisible", "--name", pattern});
        RunTool("xdotool", {"key", "--window", id.split('\n').constFirst(), name});
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline QString sound;
    static inline QString subtitles;
    QProcess zarvio;
};

// English at 440 Hz plays first; A brings the German track's 660 Hz.
TEST_F(MovieTracksEndToEnd, TheSinkReceivesTheSecondTracksToneAfterA)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "needs the sound server the test script starts";
    RunTool("pactl", {"set-sink-volume", "@DEFAULT_SINK@", "100%"});
    RunTool("pactl", {"set-sink-mute", "@DEFAULT_SINK@", "0"});
    const QRect window = Play(sound, "Zarvio - sound.mkv");
    ASSERT_TRUE(window.isValid());
    double tone = 0;
    ASSERT_TRUE(WaitUntil([&] { return std::abs((tone = ToneNow()) - 440) < 20; }, 15000))
        << "the first track plays: " << tone << " Hz";
    Key("Zarvio - sound.mkv", "a");
    EXPECT_TRUE(WaitUntil([&] { return std::abs((tone = ToneNow()) - 660) < 20; }, 10000))
        << "after A: " << tone << " Hz";
}

// The default English track shows in the band ("WWWWWWWW" from 1.2 s on); J shows the German one
// ("WW"), a quarter as wide.
TEST_F(MovieTracksEndToEnd, TheMoviesOwnSubtitleShowsInTheBandAndJChoosesTheNextTrack)
{
    const QRect window = Play(subtitles, "Zarvio - subs.mkv");
    ASSERT_EQ(window.size(), QSize(320, 240 + 73)) << "the movie's subtitles get the band";
    const QRect picture(window.topLeft(), QSize(320, 240));
    const QRect band(window.left(), window.top() + 240, 320, 73);
    int english = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QImage shot = Screenshot();
            english = WhitePixels(shot, band);
            return ReadFrameNumber(shot, picture) > 35 && english > 100;
        },
        15000))
        << english;
    Key("Zarvio - subs.mkv", "j");
    int german = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            german = WhitePixels(Screenshot(), band);
            return german > 20 && german < english / 2;
        },
        10000))
        << "English " << english << " white pixels, German " << german;
}

} // namespace
