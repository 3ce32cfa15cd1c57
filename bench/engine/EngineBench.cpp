// Benchmark of the media player. Plays 20 s of a natural-looking 1280x720 MPEG-4 AVI through
// TMediaPlayer and through `mpv --vo=x11 --ao=null` (the engine's own cheapest output), windowed at
// the native size and fullscreen scaled to the screen, alternating the two players three times
// and keeping each one's best, beside the engine's software renderer alone (the floor for any
// player built on it); measures the picture against an exact conversion of the same decoded
// frame; and times Open and Seek. Run by hand under a display (bench/engine/run.sh starts Xvfb at
// 1920x1080); it prints one table. With --ladder [busy] [ROUNDS] it plays a ladder of clips
// (720p25 to 2160p30, H.264 and one HEVC) fullscreen through both players instead, optionally beside
// one busy process, and prints their CPU and dropped frames, and those of the whole program
// (`zarvio --stats`) beside them. Both tables say on how many cores they ran: on a larger machine,
// `taskset -c 0,1` before the command measures a 2-core desktop.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mutex>
#include <random>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "playback/MediaPlayer.h"
#include "playback/PictureConversion.h"
#include "playback/SoftwareSurface.h"
#include "playback/VideoSurface.h"
#include "tests/support/EngineRequests.h"

extern char** environ;

namespace {

// The cores this process, and so every player it starts, may run on.
int UsableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
}

struct ChildCost
{
    double cpuSeconds = -1; // user + system
    double wallSeconds = -1;
    double peakMiB = -1;    // the largest resident set
    long long dropped = -1; // the frames it said it dropped ("N dropped" on its standard error)
};

// The last "N dropped" a program wrote.
long long DroppedSaid(const QString& errorLog)
{
    QFile log(errorLog);
    if (!log.open(QIODevice::ReadOnly))
        return -1;
    long long dropped = -1;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const int at = line.indexOf(" dropped");
        if (at <= 0)
            continue;
        int start = at;
        while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9')
            --start;
        if (start < at)
            dropped = line.mid(start, at - start).toLongLong();
    }
    return dropped;
}

// Runs a program to its end and reports what it and its children used; with `errorLog`, its
// standard error goes there and its dropped frames are read from it. With `stopAfterSeconds`, a
// program that runs on by itself (the player, which stays open after its movie) is asked to stop
// with SIGINT then, as Ctrl+C would.
ChildCost RunChild(const std::vector<std::string>& argv, const QString& errorLog = QString(),
                   int stopAfterSeconds = 0)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    QElapsedTimer wall;
    wall.start();
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray logPath = QFile::encodeName(errorLog);
    if (!errorLog.isEmpty())
        posix_spawn_file_actions_addopen(&actions, 2, logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        return {};
    }
    if (stopAfterSeconds > 0) {
        // Polled without reaping it, so that wait4 below still gets its figures.
        auto running = [pid] {
            siginfo_t info{};
            return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                   info.si_pid == 0;
        };
        while (running() && wall.elapsed() < stopAfterSeconds * 1000LL)
            usleep(50 * 1000);
        kill(pid, SIGINT);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not finish cleanly\n", args[0]);
        return {};
    }
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), static_cast<double>(wall.elapsed()) / 1000.0,
            static_cast<double>(usage.ru_maxrss) / 1024.0, errorLog.isEmpty() ? -1 : DroppedSaid(errorLog)};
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
        SeekAndWait(player, target);
        seeks.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        figures.wrong += player.Position() != target;
    }
    figures.median = Median(seeks);
    figures.slowest = *std::max_element(seeks.begin(), seeks.end());
    return figures;
}

// The child that plays a clip through TMediaPlayer: in a window at the clip's native size, or in a
// borderless window covering the screen with the picture scaled to fill it.
int PlayThroughPlayer(const QString& clip, bool fullscreen)
{
    QWidget window;
    SoftwareSurface pictures;
    TMediaPlayer player(pictures);
    OpenAndWait(player, QFile::encodeName(clip).toStdString());
    if (fullscreen) {
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(QApplication::primaryScreen()->geometry());
    } else {
        window.resize(player.DefaultDisplaySize());
    }
    window.show();
    player.SetDisplay(&window);
    if (fullscreen)
        player.SetDisplayRect(QRect(QPoint(0, 0), window.size()));
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    // The program follows the engine's moves and its end; so does this.
    QObject::connect(&player, &TMediaPlayer::PositionChanged, [&] { (void)player.Position(); });
    QObject::connect(&player, &TMediaPlayer::Ended, [] { QApplication::quit(); });
    // Play once the window has been on the screen for a moment, as a user would. The wait sleeps in
    // the event loop: a loop of processEvents() would spin and bill its spinning to the player.
    QTimer::singleShot(300, [&] { player.Play(); });
    const int status = QApplication::exec();
    if (auto* surface = window.findChild<VideoSurface*>())
        std::fprintf(
            stderr,
            "  Zarvio %s: %llu paints into the window's store, %llu through a buffer, %lld frames "
            "drawn there with no copy, %lld dropped\n",
            fullscreen ? "fullscreen" : "windowed", static_cast<unsigned long long>(surface->DirectPaints()),
            static_cast<unsigned long long>(surface->BufferedPaints()),
            static_cast<long long>(player.Totals().inPlace), static_cast<long long>(player.DroppedFrames()));
    return status;
}

// Frame `index` of a clip as the decoder gives it: 8-bit 4:2:0 planes.
struct DecodedFrame
{
    int width = 0, height = 0;
    QByteArray planes; // Y, then U, then V
};

DecodedFrame Decode(const QString& clip, QSize size, int index)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                  QStringLiteral("-i"), clip, QStringLiteral("-vf"),
                  QStringLiteral("select=eq(n\\,%1)").arg(index), QStringLiteral("-frames:v"),
                  QStringLiteral("1"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                  QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-")});
    ffmpeg.waitForFinished(60000);
    DecodedFrame frame{size.width(), size.height(), ffmpeg.readAllStandardOutput()};
    if (frame.planes.size() != size.width() * size.height() * 3 / 2)
        frame.planes.clear();
    return frame;
}

// The exact conversion: chroma interpolated linearly from its sites (beside the even luma columns,
// between the luma rows, as MPEG-4 and H.264 place it), the BT.709 limited-range matrix (the
// engine's choice for pictures 1280 wide or more) in double precision, rounded once.
QImage ExactConversion(const DecodedFrame& frame)
{
    const int w = frame.width, h = frame.height, cw = w / 2, ch = h / 2;
    const auto* y = reinterpret_cast<const unsigned char*>(frame.planes.constData());
    const unsigned char* u = y + w * h;
    const unsigned char* v = u + cw * ch;
    auto chroma = [&](const unsigned char* plane, double cx, double cy) {
        cx = std::clamp(cx, 0.0, cw - 1.0);
        cy = std::clamp(cy, 0.0, ch - 1.0);
        const int x0 = static_cast<int>(cx), y0 = static_cast<int>(cy);
        const int x1 = std::min(x0 + 1, cw - 1), y1 = std::min(y0 + 1, ch - 1);
        const double fx = cx - x0, fy = cy - y0;
        auto at = [&](int x, int yy) { return static_cast<double>(plane[yy * cw + x]); };
        return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
               (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
    };
    constexpr double Kr = 0.2126, Kb = 0.0722, Kg = 1 - Kr - Kb;
    QImage out(w, h, QImage::Format_RGB32);
    for (int row = 0; row < h; ++row) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
        for (int col = 0; col < w; ++col) {
            const double cx = col / 2.0, cy = (row + 0.5) / 2.0 - 0.5;
            const double luma = (y[row * w + col] - 16) / 219.0;
            const double pb = (chroma(u, cx, cy) - 128) / 224.0, pr = (chroma(v, cx, cy) - 128) / 224.0;
            const double r = luma + 2 * (1 - Kr) * pr, b = luma + 2 * (1 - Kb) * pb;
            const double g = (luma - Kr * r - Kb * b) / Kg;
            auto level = [](double c) {
                return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
            };
            line[col] = qRgb(level(r), level(g), level(b));
        }
    }
    return out;
}

double Psnr(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    double sum = 0;
    for (int row = 0; row < a.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(row));
        for (int col = 0; col < a.width(); ++col) {
            const int d[3] = {qRed(p[col]) - qRed(q[col]), qGreen(p[col]) - qGreen(q[col]),
                              qBlue(p[col]) - qBlue(q[col])};
            sum += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
}

// The picture the player renders of frame `index` at the native size, against the exact one.
double PicturePsnr(const std::string& clip, int index)
{
    QWidget window;
    SoftwareSurface pictures;
    TMediaPlayer player(pictures);
    OpenAndWait(player, clip);
    window.resize(player.DefaultDisplaySize());
    window.show();
    player.SetDisplay(&window);
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    SeekAndWait(player, index);
    const QImage shown = player.LastPicture();
    const DecodedFrame frame = Decode(QString::fromStdString(clip), player.DefaultDisplaySize(), index);
    return frame.planes.isEmpty() ? 0 : Psnr(shown, ExactConversion(frame));
}

// The engine alone: the clip through libmpv's software renderer with the player's conversion
// settings, rendered into memory at its native size and never shown, with the null sound output
// the peer also uses. A player that shows its pictures through this renderer cannot cost less.
int PlayThroughEngineAlone(const char* clip)
{
    struct Waker
    {
        std::mutex lock;
        std::condition_variable changed;
        bool woken = false;
    } waker;
    auto wake = [](void* context) {
        auto* w = static_cast<Waker*>(context);
        {
            const std::lock_guard<std::mutex> hold(w->lock);
            w->woken = true;
        }
        w->changed.notify_one();
    };
    mpv_handle* mpv = mpv_create();
    if (!mpv)
        return 1;
    const char* const options[][2] = {{"config", "no"},   {"terminal", "no"},    {"vo", "libmpv"},
                                      {"hwdec", "no"},    {"keepaspect", "no"},  {"ao", "null"},
                                      {"osd-level", "0"}, {"load-scripts", "no"}};
    for (const auto& option : options)
        mpv_set_option_string(mpv, option[0], option[1]);
    for (const auto& option : PictureConversionOptions)
        mpv_set_option_string(mpv, option[0], option[1]);
    mpv_render_param create[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context* render = nullptr;
    if (mpv_initialize(mpv) < 0 || mpv_render_context_create(&render, mpv, create) < 0) {
        mpv_terminate_destroy(mpv);
        return 1;
    }
    mpv_render_context_set_update_callback(render, wake, &waker);
    mpv_set_wakeup_callback(mpv, wake, &waker);
    const char* load[] = {"loadfile", clip, nullptr};
    mpv_command(mpv, load);
    // The natural clip's size; aligned as the backing store is, so the engine takes its fast path.
    int size[2] = {1280, 720};
    std::size_t stride = static_cast<std::size_t>(size[0]) * 4;
    std::unique_ptr<unsigned char, decltype(&std::free)> pixels(
        static_cast<unsigned char*>(std::aligned_alloc(64, stride * static_cast<std::size_t>(size[1]))),
        &std::free);
    if (!pixels) {
        mpv_render_context_free(render);
        mpv_terminate_destroy(mpv);
        return 1;
    }
    int block = 0;
    bool ended = false;
    while (!ended) {
        {
            std::unique_lock<std::mutex> hold(waker.lock);
            waker.changed.wait(hold, [&waker] { return waker.woken; });
            waker.woken = false;
        }
        if (mpv_render_context_update(render) & MPV_RENDER_UPDATE_FRAME) {
            mpv_render_param params[] = {
                {MPV_RENDER_PARAM_SW_SIZE, size},
                {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
                {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                {MPV_RENDER_PARAM_SW_POINTER, pixels.get()},
                {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                {MPV_RENDER_PARAM_INVALID, nullptr},
            };
            mpv_render_context_render(render, params);
        }
        for (mpv_event* event = mpv_wait_event(mpv, 0); event->event_id != MPV_EVENT_NONE;
             event = mpv_wait_event(mpv, 0))
            ended = ended || event->event_id == MPV_EVENT_END_FILE;
    }
    mpv_render_context_free(render);
    mpv_terminate_destroy(mpv);
    return 0;
}

// The peer reports the frames it dropped as the player's child does, through a one-line script
// written into `folder`; returns its path.
std::string WriteDropsScript(const QTemporaryDir& folder)
{
    const std::string path = folder.filePath(QStringLiteral("drops.lua")).toStdString();
    QFile script(QString::fromStdString(path));
    if (script.open(QIODevice::WriteOnly))
        script.write("mp.register_event('end-file', function() io.stderr:write(string.format("
                     "'  mpv: %d dropped\\n', (mp.get_property_number('frame-drop-count') or 0) + "
                     "(mp.get_property_number('decoder-frame-drop-count') or 0))) end)\n");
    return path;
}

// The clips of the ladder: from what every machine plays to what strains this one.
struct LadderStep
{
    const char* name;
    const char* size;
    const char* rate;
    const char* codec; // an ffmpeg encoder
};
constexpr LadderStep Ladder[] = {
    {"720p25 H.264", "1280x720", "25", "libx264"},   {"1080p24 H.264", "1920x1080", "24", "libx264"},
    {"1080p60 H.264", "1920x1080", "60", "libx264"}, {"2160p30 H.264", "3840x2160", "30", "libx264"},
    {"1080p24 HEVC", "1920x1080", "24", "libx265"},
};
constexpr int LadderSeconds = 8;
// The program's start before its movie plays: it is stopped this long after the clip's length.
constexpr int ProgramStartSeconds = 3;

// Plays `clip` of `clipSeconds` through the whole program, panel, band and timers included, and
// stops it as Ctrl+C would once the clip has played; its start is measured with it, as mpv's is. It
// says its own figures at the end ("N frames drawn, M dropped, ...").
ChildCost RunProgram(const std::string& clip, const char* size, int clipSeconds,
                     const QString& errorLog = QString())
{
    return RunChild({ZARVIO_PROGRAM, "--stats", "--new-window", size, clip}, errorLog,
                    clipSeconds + ProgramStartSeconds);
}

bool MakeLadderClip(const std::string& path, const LadderStep& step)
{
    // Fresh grain on every frame, so the decoder works as on a filmed picture.
    const std::string picture = std::string("testsrc2=size=") + step.size + ":rate=" + step.rate +
                                ",noise=alls=6:allf=t,format=yuv420p";
    return RunChild({"ffmpeg",
                     "-nostdin",
                     "-v",
                     "error",
                     "-y",
                     "-f",
                     "lavfi",
                     "-i",
                     picture,
                     "-f",
                     "lavfi",
                     "-i",
                     "sine=frequency=440:sample_rate=48000",
                     "-t",
                     std::to_string(LadderSeconds),
                     "-c:v",
                     step.codec,
                     "-preset",
                     "veryfast",
                     "-crf",
                     "24",
                     "-c:a",
                     "aac",
                     "-shortest",
                     path})
               .cpuSeconds >= 0;
}

// Plays every clip of the ladder fullscreen through Zarvio's child and through mpv, alternating
// them `rounds` times and keeping each one's cheapest run, optionally beside one busy process.
int RunLadder(const char* self, int rounds, bool busy)
{
    QTemporaryDir folder;
    const std::string report = WriteDropsScript(folder);
    const QString errorLog = folder.filePath(QStringLiteral("child.log"));

    pid_t spinner = 0;
    if (busy) {
        const char* spin[] = {"sh", "-c", "while :; do :; done", nullptr};
        posix_spawnp(&spinner, "sh", nullptr, nullptr, const_cast<char**>(spin), environ);
    }
    std::printf("| clip, %d s fullscreen, %d cores%s | Zarvio CPU s | mpv CPU s | ratio | Zarvio dropped | "
                "mpv dropped | program CPU s | program ratio | program dropped |\n",
                LadderSeconds, UsableCores(), busy ? ", one busy process" : "");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    int status = 0;
    for (const LadderStep& step : Ladder) {
        const std::string clip =
            folder.filePath(QString::fromLatin1(step.name).replace(' ', '_')).toStdString() + ".mkv";
        std::fprintf(stderr, "making %s...\n", step.name);
        if (!MakeLadderClip(clip, step)) {
            status = 1;
            continue;
        }
        ChildCost ours, peer, program;
        auto keep = [](ChildCost& kept, const ChildCost& run) {
            if (run.cpuSeconds >= 0 && (kept.cpuSeconds < 0 || run.cpuSeconds < kept.cpuSeconds))
                kept = run;
        };
        for (int round = 0; round < rounds; ++round) {
            keep(ours, RunChild({self, "--play", clip, "fullscreen"}, errorLog));
            keep(program, RunProgram(clip, "fullscreen", LadderSeconds, errorLog));
            keep(peer, RunChild({"mpv", "--no-config", "--really-quiet", "--vo=x11", "--ao=null", "--fs",
                                 "--script=" + report, clip},
                                errorLog));
        }
        const auto ratio = [&peer](const ChildCost& cost) {
            return peer.cpuSeconds > 0 ? cost.cpuSeconds / peer.cpuSeconds : 0.0;
        };
        std::printf("| %s | %.2f | %.2f | %.2fx | %lld | %lld | %.2f | %.2fx | %lld |\n", step.name,
                    ours.cpuSeconds, peer.cpuSeconds, ratio(ours), ours.dropped, peer.dropped,
                    program.cpuSeconds, ratio(program), program.dropped);
        std::fflush(stdout);
    }
    if (spinner > 0) {
        kill(spinner, SIGKILL);
        waitpid(spinner, nullptr, 0);
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--engine-alone") {
        TMediaPlayer::UseEngineLocale();
        return PlayThroughEngineAlone(argv[2]);
    }
    QApplication application(argc, argv);
    TMediaPlayer::UseEngineLocale();
    if (argc == 4 && std::string(argv[1]) == "--play")
        return PlayThroughPlayer(QString::fromLocal8Bit(argv[2]), std::string(argv[3]) == "fullscreen");
    if (argc >= 2 && std::string(argv[1]) == "--ladder") {
        const bool busy = argc >= 3 && std::string(argv[2]) == "busy";
        const int rounds = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 3;
        return RunLadder(argv[0], rounds, busy);
    }

    QTemporaryDir folder;
    auto clipPath = [&](const char* name) {
        return folder.filePath(QString::fromLatin1(name)).toStdString();
    };
    const std::string natural = clipPath("natural-1280x720.avi");
    const std::string bars = clipPath("bars-1280x720.avi");
    const std::string small = clipPath("clip-640x480.avi");
    const std::string longGop = clipPath("clip-640x480-gop50.mpg");
    std::fprintf(stderr, "making the clips...\n");
    constexpr int ClipSeconds = 20; // the natural clip's, at MakeClip's 25 frames a second
    if (!MakeClip(natural, "1280x720", ClipSeconds * 25, "avi-natural") ||
        !MakeClip(bars, "1280x720", 25, "avi-bars") || !MakeClip(small, "640x480", 250) ||
        !MakeClip(longGop, "640x480", 250, "mpg-long"))
        return 1;

    // Each mode alternates the two players three times; the best run of each counts.
    struct Pair
    {
        ChildCost ours, peer, program;
    };
    auto best = [](ChildCost& kept, const ChildCost& run) {
        if (run.cpuSeconds >= 0 && (kept.cpuSeconds < 0 || run.cpuSeconds < kept.cpuSeconds))
            kept = run;
    };
    Pair windowed, fullscreen;
    const std::string report = WriteDropsScript(folder);
    const std::vector<std::string> mpv = {"mpv",      "--no-config", "--really-quiet",
                                          "--vo=x11", "--ao=null",   "--script=" + report};
    // Every run's cost is shown, so the spread of each player on this machine is seen beside the best.
    auto record = [&best](const char* label, ChildCost& kept, const ChildCost& cost) {
        std::fprintf(stderr, "  %s: %.2f CPU s\n", label, cost.cpuSeconds);
        best(kept, cost);
    };
    auto run = [&record](const char* label, ChildCost& kept, const std::vector<std::string>& command) {
        record(label, kept, RunChild(command));
    };
    ChildCost alone;
    for (int round = 1; round <= 3; ++round) {
        std::fprintf(stderr, "playing 20 s, round %d of 3...\n", round);
        run("Zarvio windowed", windowed.ours, {argv[0], "--play", natural, "windowed"});
        record("the program windowed", windowed.program, RunProgram(natural, "windowed", ClipSeconds));
        std::vector<std::string> peer = mpv;
        peer.push_back(natural);
        run("mpv windowed", windowed.peer, peer);
        run("the engine alone", alone, {argv[0], "--engine-alone", natural});
        run("Zarvio fullscreen", fullscreen.ours, {argv[0], "--play", natural, "fullscreen"});
        record("the program fullscreen", fullscreen.program, RunProgram(natural, "fullscreen", ClipSeconds));
        peer.insert(peer.end() - 1, "--fs");
        run("mpv fullscreen", fullscreen.peer, peer);
    }
    ChildCost decode = RunChild({"ffmpeg", "-nostdin", "-v", "error", "-i", natural, "-f", "null", "-"});

    std::fprintf(stderr, "measuring the picture...\n");
    const double barsPsnr = PicturePsnr(bars, 10);
    const double naturalPsnr = PicturePsnr(natural, 60);

    std::fprintf(stderr, "opening and seeking...\n");
    QWidget window;
    window.resize(640, 480);
    window.show();
    SoftwareSurface pictures;
    TMediaPlayer player(pictures);
    player.SetDisplay(&window);
    std::vector<double> opens;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        OpenAndWait(player, small);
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
    OpenAndWait(player, longGop);
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    const SeekFigures mpeg = MeasureSeeks(player);
    player.Close();

    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("| Measure (same clips, one run, %2d cores)                | Value       | Goal     |\n",
                UsableCores());
    std::printf("|--------------------------------------------------------|-------------|----------|\n");
    std::printf("| CPU s, 20 s natural 1280x720 AVI, windowed: Zarvio     | %11.2f |          |\n",
                windowed.ours.cpuSeconds);
    std::printf("| same, mpv --vo=x11 --ao=null                           | %11.2f |          |\n",
                windowed.peer.cpuSeconds);
    std::printf("| ratio windowed Zarvio / mpv (best of 3 each)           | %10.2fx | <= 0.80x |\n",
                ratio(windowed.ours.cpuSeconds, windowed.peer.cpuSeconds));
    std::printf("| same, the whole program (zarvio --stats)               | %11.2f |          |\n",
                windowed.program.cpuSeconds);
    std::printf("| ratio windowed program / mpv (best of 3 each)          | %10.2fx | <= 0.80x |\n",
                ratio(windowed.program.cpuSeconds, windowed.peer.cpuSeconds));
    std::printf("| CPU s, same clip fullscreen 1920x1080: Zarvio          | %11.2f |          |\n",
                fullscreen.ours.cpuSeconds);
    std::printf("| same, mpv --vo=x11 --ao=null --fs                      | %11.2f |          |\n",
                fullscreen.peer.cpuSeconds);
    std::printf("| ratio fullscreen Zarvio / mpv --fs (best of 3 each)    | %10.2fx | <= 0.85x |\n",
                ratio(fullscreen.ours.cpuSeconds, fullscreen.peer.cpuSeconds));
    std::printf("| same, the whole program (zarvio --stats)               | %11.2f |          |\n",
                fullscreen.program.cpuSeconds);
    std::printf("| ratio fullscreen program / mpv --fs (best of 3 each)   | %10.2fx | <= 0.85x |\n",
                ratio(fullscreen.program.cpuSeconds, fullscreen.peer.cpuSeconds));
    std::printf("| CPU s, same clip, the engine alone (no display)        | %11.2f |          |\n",
                alone.cpuSeconds);
    std::printf("| ratio engine alone / mpv windowed (best of 3 each)     | %10.2fx |          |\n",
                ratio(alone.cpuSeconds, windowed.peer.cpuSeconds));
    std::printf("| CPU s, same clip, ffmpeg decode only                   | %11.2f |          |\n",
                decode.cpuSeconds);
    std::printf("| peak RSS MiB windowed: Zarvio / mpv                    | %5.0f/%5.0f |          |\n",
                windowed.ours.peakMiB, windowed.peer.peakMiB);
    std::printf("| peak RSS MiB fullscreen: Zarvio / mpv                  | %5.0f/%5.0f |          |\n",
                fullscreen.ours.peakMiB, fullscreen.peer.peakMiB);
    std::printf("| PSNR dB vs exact conversion, colour bars               | %11.1f | >= 45    |\n", barsPsnr);
    std::printf("| PSNR dB vs exact conversion, natural clip              | %11.1f | >= 45    |\n",
                naturalPsnr);
    std::printf("| median Open, 640x480 AVI (21 opens), ms                | %11.1f |          |\n",
                Median(opens));
    std::printf("| median Seek, 640x480 AVI (50 seeks), ms                | %11.1f |          |\n",
                avi.median);
    std::printf("| slowest Seek, ms                                       | %11.1f |          |\n",
                avi.slowest);
    std::printf("| seeks whose Position missed the target                 | %11d | 0        |\n", avi.wrong);
    std::printf("| median Seek, 640x480 MPEG-2, 50-frame GOPs, ms         | %11.1f |          |\n",
                mpeg.median);
    std::printf("| slowest Seek, same, ms                                 | %11.1f |          |\n",
                mpeg.slowest);
    std::printf("| same, seeks whose Position missed the target           | %11d | 0        |\n", mpeg.wrong);
    std::printf("| one Position call, ns                                  | %11.1f |          |\n",
                positionNs);
    return sum < 0 ? 1 : 0;
}
