// Benchmark of the media player: the CPU that playing 20 s of a 1280x720 clip costs through
// TMediaPlayer, beside mpv's own X11 output and beside ffmpeg's decoding alone; the median Open
// and Seek times on a 640x480 AVI; the cost of one Position call. Run by hand under a display
// (bench/engine/run.sh starts Xvfb); it prints one table.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "playback/MediaPlayer.h"

extern char** environ;

namespace {

struct ChildCost
{
    double cpuSeconds = -1; // user + system
    double wallSeconds = -1;
};

// Runs a program to its end and reports what it and its children used.
ChildCost RunChild(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    QElapsedTimer wall;
    wall.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        return {};
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not finish cleanly\n", args[0]);
        return {};
    }
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), static_cast<double>(wall.elapsed()) / 1000.0};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool MakeClip(const std::string& path, const char* size, int frames, const char* kind = "avi")
{
    ChildCost c = RunChild(
        {ZARVIO_SOURCE_DIR "/tools/make-test-movie.sh", path, kind, size, "25", std::to_string(frames)});
    return c.cpuSeconds >= 0;
}

struct SeekFigures
{
    double median = 0;
    double slowest = 0;
    int wrong = 0; // seeks whose Position missed the target
};

// Seeks an open player to 50 random frames, the same ones on every run.
SeekFigures MeasureSeeks(TMediaPlayer& player)
{
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> frame(0, player.Length() - 1);
    std::vector<double> seeks;
    SeekFigures figures;
    for (int i = 0; i < 50; ++i) {
        int target = frame(random);
        QElapsedTimer t;
        t.start();
        player.Seek(target);
        seeks.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        figures.wrong += player.Position() != target;
    }
    figures.median = Median(seeks);
    figures.slowest = *std::max_element(seeks.begin(), seeks.end());
    return figures;
}

// The child that plays a clip through TMediaPlayer into a window at the clip's native size.
int PlayThroughPlayer(const QString& clip)
{
    QWidget window;
    TMediaPlayer player;
    player.FileName = clip;
    player.Open();
    window.resize(player.DefaultDisplaySize());
    window.show();
    player.SetDisplay(&window);
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    player.Play();
    QTimer poll;
    // The program asks for the position every 10 ms; so does this.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (player.GetMode() == TMediaPlayer::Mode::Stopped)
            QApplication::quit();
        (void)player.Position();
    });
    poll.start(10);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TMediaPlayer::UseEngineLocale();
    if (argc == 3 && std::string(argv[1]) == "--play")
        return PlayThroughPlayer(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir folder;
    const std::string big = folder.filePath(QStringLiteral("clip-1280x720.avi")).toStdString();
    const std::string small = folder.filePath(QStringLiteral("clip-640x480.avi")).toStdString();
    const std::string longGop = folder.filePath(QStringLiteral("clip-640x480-gop50.mpg")).toStdString();
    std::fprintf(stderr, "making the clips...\n");
    if (!MakeClip(big, "1280x720", 500) || !MakeClip(small, "640x480", 250) ||
        !MakeClip(longGop, "640x480", 250, "mpg-long"))
        return 1;

    std::fprintf(stderr, "playing 20 s three ways...\n");
    ChildCost ours = RunChild({argv[0], "--play", big});
    ChildCost mpv = RunChild({"mpv", "--no-config", "--really-quiet", "--vo=x11", "--hwdec=no",
                              "--ao=pulse,alsa", "--audio-fallback-to-null=yes", "--keep-open=no", big});
    ChildCost decode =
        RunChild({"ffmpeg", "-nostdin", "-v", "error", "-benchmark", "-i", big, "-f", "null", "-"});

    std::fprintf(stderr, "opening and seeking...\n");
    QWidget window;
    window.resize(640, 480);
    window.show();
    TMediaPlayer player;
    player.SetDisplay(&window);
    player.FileName = QString::fromStdString(small);
    std::vector<double> opens;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        player.Open();
        opens.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    const SeekFigures avi = MeasureSeeks(player);
    constexpr int Calls = 1000000;
    QElapsedTimer t;
    t.start();
    long long sum = 0;
    for (int i = 0; i < Calls; ++i)
        sum += player.Position();
    const double positionNs = static_cast<double>(t.nsecsElapsed()) / Calls;
    player.FileName = QString::fromStdString(longGop);
    player.Open();
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    const SeekFigures mpeg = MeasureSeeks(player);
    player.Close();

    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("| Measure (same clips, one run)                         | Value     | Target          |\n");
    std::printf("|-------------------------------------------------------|-----------|-----------------|\n");
    std::printf("| CPU s, 20 s 1280x720 AVI through TMediaPlayer         | %9.2f |                 |\n",
                ours.cpuSeconds);
    std::printf("| CPU s, same clip, mpv --vo=x11                        | %9.2f |                 |\n",
                mpv.cpuSeconds);
    std::printf("| CPU s, same clip, ffmpeg decode only                  | %9.2f |                 |\n",
                decode.cpuSeconds);
    std::printf("| ratio TMediaPlayer / mpv --vo=x11                     | %8.2fx | <= 1.00x        |\n",
                ratio(ours.cpuSeconds, mpv.cpuSeconds));
    std::printf("| ratio TMediaPlayer / ffmpeg decode                    | %8.2fx |                 |\n",
                ratio(ours.cpuSeconds, decode.cpuSeconds));
    std::printf("| wall s: TMediaPlayer / mpv                            | %4.1f/%4.1f |                 |\n",
                ours.wallSeconds, mpv.wallSeconds);
    std::printf("| median Open, 640x480 AVI (21 opens), ms               | %9.1f | < 150           |\n",
                Median(opens));
    std::printf("| median Seek, 640x480 AVI (50 seeks), ms               | %9.1f | < 30            |\n",
                avi.median);
    std::printf("| slowest Seek, ms                                      | %9.1f |                 |\n",
                avi.slowest);
    std::printf("| seeks whose Position missed the target                | %9d | 0               |\n",
                avi.wrong);
    std::printf("| median Seek, 640x480 MPEG-2, 50-frame GOPs, ms        | %9.1f |                 |\n",
                mpeg.median);
    std::printf("| slowest Seek, same, ms                                | %9.1f |                 |\n",
                mpeg.slowest);
    std::printf("| same, seeks whose Position missed the target          | %9d | 0               |\n",
                mpeg.wrong);
    std::printf("| one Position call, ns                                 | %9.1f |                 |\n",
                positionNs);
    return sum < 0 ? 1 : 0;
}
