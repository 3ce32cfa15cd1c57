// How long the UI thread stands still while a movie opens and its first picture is shown: a timer
// ticking every 5 ms on the UI thread notes its longest gap, for a movie with a 8192x8192 picture
// against one of 320x240 in the same run (the ratio is what counts on a shared machine). The
// picture is shown at 960x960, as a window fitted to a screen would. Run by hand under a display
// (bench/engine/run.sh BUILD_DIR --open-stall starts Xvfb); it prints one table.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "playback/MediaPlayer.h"
#include "playback/SoftwareSurface.h"
#include "tests/support/EngineRequests.h"

namespace {

bool MakeMovie(const QString& path, const QString& size, int frames)
{
    return QProcess::execute(
               QStringLiteral("ffmpeg"),
               {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc2=size=%1:rate=25").arg(size), QStringLiteral("-frames:v"),
                QString::number(frames), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"),
                QStringLiteral("yuv420p"), path}) == 0;
}

struct Stall
{
    qint64 openMs = -1;
    qint64 longestGapMs = -1;
};

// Opens the movie, shows its first picture and waits a second, noting the UI thread's longest gap.
Stall Measure(const QString& path)
{
    QWidget window;
    window.resize(960, 960);
    window.show();
    SoftwareSurface surface;
    TMediaPlayer player(surface);
    player.SetDisplay(&window);

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(5);
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();

    Stall stall;
    last = clock.elapsed();
    longest = 0;
    QElapsedTimer open;
    open.start();
    if (const QString failure = OpenAndWait(player, path.toStdString()); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return stall;
    }
    player.SetDisplayRect(QRect(0, 0, 960, 960));
    stall.openMs = open.elapsed();
    QEventLoop shown;
    QTimer::singleShot(1000, &shown, &QEventLoop::quit);
    shown.exec();
    stall.longestGapMs = longest;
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
    return 0;
}
