// How long the UI thread stands still while a movie opens and its first picture is shown: a timer
// ticking every 5 ms on the UI thread notes its longest gap, for a movie with a 8192x8192 picture
// against one of 320x240 in the same run (the ratio is what counts on a shared machine). The
// picture is shown at 960x960, as a window fitted to a screen would. Then the same for far seeks
// in a 3840x2160 movie with one keyframe in 20 s: three seeks of 5 s asked for at once, as three
// presses of Right make them, each from where the one before is going, and where they land. Run
// by hand under a display (bench/engine/run.sh BUILD_DIR --open-stall starts Xvfb; put taskset -c 0
// in front for one core); it prints two tables.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "playback/MediaPlayer.h"
#include "playback/SoftwareSurface.h"
#include "tests/support/EngineRequests.h"

namespace {

// A movie of `frames` at 25 a second, a keyframe every `keyframeEvery` frames.
bool MakeMovie(const QString& path, const QString& size, int frames, int keyframeEvery = 250)
{
    return QProcess::execute(
               QStringLiteral("ffmpeg"),
               {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc2=size=%1:rate=25").arg(size), QStringLiteral("-frames:v"),
                QString::number(frames), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-g"),
                QString::number(keyframeEvery), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                path}) == 0;
}

// Notes the UI thread's longest gap between ticks of a 5 ms timer from Restart on.
class GapMeter
{
public:
    GapMeter()
    {
        clock_.start();
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.elapsed() - last_);
            last_ = clock_.elapsed();
        });
        tick_.start(5);
    }
    void Restart()
    {
        last_ = clock_.elapsed();
        longest_ = 0;
    }
    qint64 Longest() const { return longest_; }

private:
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

void Settle(int ms)
{
    QEventLoop settle;
    QTimer::singleShot(ms, &settle, &QEventLoop::quit);
    settle.exec();
}

// A player showing into a window of `size`, with the UI thread's gaps measured from the start.
struct Stage
{
    explicit Stage(QSize size) : player(surface)
    {
        window.resize(size);
        window.show();
        player.SetDisplay(&window);
    }
    // Opens the movie and shows its picture over the whole window; false (said) when it fails.
    bool Open(const QString& path)
    {
        if (const QString failure = OpenAndWait(player, path.toStdString()); !failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(failure));
            return false;
        }
        player.SetDisplayRect(QRect(QPoint(0, 0), window.size()));
        return true;
    }

    QWidget window;
    SoftwareSurface surface;
    TMediaPlayer player;
    GapMeter gaps;
};

struct SeekStall
{
    qint64 longestGapMs = -1;
    qint64 landedMs = -1;
    int32_t from = 0;
    int32_t landed = -1;
};

// Stands the movie at frame 260 (past its last keyframe by 10), then asks for three seeks of 125
// frames at once, as three presses of Right do, and waits until the last has landed.
SeekStall MeasureSeeks(const QString& path)
{
    Stage stage(QSize(960, 540));
    TMediaPlayer& player = stage.player;
    SeekStall stall;
    if (!stage.Open(path))
        return stall;
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    stall.from = 260;
    SeekAndWait(player, stall.from, 60000);
    Settle(300);
    stage.gaps.Restart();
    QElapsedTimer seeking;
    seeking.start();
    QSignalSpy sought(&player, &TMediaPlayer::Sought);
    for (int press = 0; press < 3; ++press)
        player.Seek(player.Position() + 125);
    sought.wait(60000);
    stall.landedMs = seeking.elapsed();
    stall.landed = player.Position();
    stall.longestGapMs = stage.gaps.Longest();
    return stall;
}

struct Stall
{
    qint64 openMs = -1;
    qint64 longestGapMs = -1;
};

// Opens the movie, shows its first picture and waits a second, noting the UI thread's longest gap.
Stall Measure(const QString& path)
{
    Stage stage(QSize(960, 960));
    Settle(200);
    Stall stall;
    stage.gaps.Restart();
    QElapsedTimer open;
    open.start();
    if (!stage.Open(path))
        return stall;
    stall.openMs = open.elapsed();
    Settle(1000);
    stall.longestGapMs = stage.gaps.Longest();
    return stall;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TMediaPlayer::UseEngineLocale();
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("8192x8192.mp4"));
    const QString small = dir.filePath(QStringLiteral("320x240.mp4"));
    if (!MakeMovie(large, QStringLiteral("8192x8192"), 10) ||
        !MakeMovie(small, QStringLiteral("320x240"), 10)) {
        std::fprintf(stderr, "ffmpeg could not make the movies\n");
        return 1;
    }
    std::printf("%-10s %10s %18s\n", "picture", "open (ms)", "longest gap (ms)");
    for (int round = 0; round < 3; ++round) {
        for (const auto& [name, path] : {std::pair{"8192x8192", large}, std::pair{"320x240", small}}) {
            const Stall stall = Measure(path);
            std::printf("%-10s %10lld %18lld\n", name, static_cast<long long>(stall.openMs),
                        static_cast<long long>(stall.longestGapMs));
        }
    }

    // 30 s of 4K with a keyframe at 0, 10 s and 20 s apart only (every 500 frames): a seek from
    // frame 260 to 385, 510 and 635 decodes from the keyframe before each.
    const QString far = dir.filePath(QStringLiteral("3840x2160-long-gop.mp4"));
    if (!MakeMovie(far, QStringLiteral("3840x2160"), 750, 500)) {
        std::fprintf(stderr, "ffmpeg could not make the 4K movie\n");
        return 1;
    }
    std::printf("\n%-26s %10s %10s %18s\n", "three seeks of 125 frames", "from", "landed at",
                "longest gap (ms)");
    for (int round = 0; round < 3; ++round) {
        const SeekStall stall = MeasureSeeks(far);
        std::printf("%-26s %10d %10d %18lld   (landed after %lld ms)\n", "3840x2160, GOP 20 s", stall.from,
                    stall.landed, static_cast<long long>(stall.longestGapMs),
                    static_cast<long long>(stall.landedMs));
    }
    return 0;
}
