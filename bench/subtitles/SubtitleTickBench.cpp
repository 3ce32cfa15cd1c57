// The cost of one subtitle tick (on the UI thread, as the movie moves) on a file with a 10 MB line,
// of loading and following a SubRip file of 100,000 cues, alone on screen or 20 together, and of
// turning heavy markup into what the band shows.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "subtitles/SubtitleDisplayText.h"
#include "subtitles/SubtitleEngine.h"
#include "subtitles/SubtitleMarkup.h"

namespace {

constexpr size_t LineBytes = 10 * 1000 * 1000;

class NullView : public SubtitleView
{
public:
    void SetBandHeight(int) override {}
    void SetSubtitleText(const std::vector<std::string_view>& texts, SubtitleFormat) override
    {
        benchmark::DoNotOptimize(texts.data());
        MostShown = std::max(MostShown, texts.size());
    }
    size_t MostShown = 0; // subtitles shown together at most
    void SetFileNameLabel(const QString&) override {}
    void ShowMessage(const QString&) override {}
    void ShowMessageLater(const QString&) override {}
    QString RunSubtitleDialog() override { return {}; }
};

// The engine as the program has it: a movie of 25 frames per second open, a delay of 25 frames.
struct Engine
{
    Engine()
    {
        subtitles.MovieChanged(25);
        subtitles.SetDelay(25);
    }
    PlayerState state;
    NullView view;
    SubtitleEngine subtitles{state, view};
};

// A file whose first subtitle's text is 10 MB of words and bars, then a short line.
std::string WriteHugeLineFile()
{
    const std::string path = (std::filesystem::temp_directory_path() / "zarvio-bench-huge.sub").string();
    std::string text;
    text.reserve(LineBytes);
    while (text.size() < LineBytes)
        text += "Some words of a subtitle|";
    std::ofstream(path, std::ios::binary) << "{100}{1000000}" << text << "\r\n{2000000}{2000001}short\r\n";
    return path;
}

const std::string& HugeLineFile()
{
    static const std::string path = WriteHugeLineFile();
    return path;
}

// Tick while the 10 MB line shows: parse, delay, text of 10 MB with its line breaks, label.
void BM_TickShowingHugeLine(benchmark::State& bench)
{
    Engine engine;
    engine.subtitles.Load(HugeLineFile());
    for (auto _ : bench)
        engine.subtitles.Tick(500);
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) * static_cast<int64_t>(LineBytes));
}
BENCHMARK(BM_TickShowingHugeLine)->Unit(benchmark::kMillisecond);

// Tick before the huge line's window: the line is still parsed in full.
void BM_TickWaitingBeforeHugeLine(benchmark::State& bench)
{
    Engine engine;
    engine.subtitles.Load(HugeLineFile());
    for (auto _ : bench)
        engine.subtitles.Tick(50);
}
BENCHMARK(BM_TickWaitingBeforeHugeLine)->Unit(benchmark::kMillisecond);

// The one tick that passes the huge line: clears the label and reads the next line. Includes
// loading the file (opening it and reading the 10 MB first line), measured apart below.
void BM_LoadThenTickPassingHugeLine(benchmark::State& bench)
{
    Engine engine;
    for (auto _ : bench) {
        engine.subtitles.Load(HugeLineFile());
        engine.subtitles.Tick(1500000);
    }
}
BENCHMARK(BM_LoadThenTickPassingHugeLine)->Unit(benchmark::kMillisecond);

void BM_LoadHugeLine(benchmark::State& bench)
{
    Engine engine;
    for (auto _ : bench)
        engine.subtitles.Load(HugeLineFile());
}
BENCHMARK(BM_LoadHugeLine)->Unit(benchmark::kMillisecond);

// What the label's adapter does once per new text: the bytes into what the label shows.
void BM_DisplayTextOfHugeLine(benchmark::State& bench)
{
    Engine engine;
    engine.subtitles.Load(HugeLineFile());
    for (auto _ : bench)
        benchmark::DoNotOptimize(SubtitleDisplayText(engine.subtitles.Text()));
}
BENCHMARK(BM_DisplayTextOfHugeLine)->Unit(benchmark::kMillisecond);

// A tick while the longest line a file may hold (just under 1 MiB) shows: parsed once, when it
// came in hand, so the tick costs what an ordinary one does.
void BM_TickShowingLongestLine(benchmark::State& bench)
{
    const std::string path = (std::filesystem::temp_directory_path() / "zarvio-bench-longest.sub").string();
    std::string text;
    while (text.size() < SubtitleReader::MaxLineLength - 100)
        text += "Some words of a subtitle|";
    std::ofstream(path, std::ios::binary) << "{100}{1000000}" << text << "\r\n";
    Engine engine;
    engine.subtitles.Load(path);
    for (auto _ : bench)
        engine.subtitles.Tick(500);
}
BENCHMARK(BM_TickShowingLongestLine);

// An ordinary tick for comparison.
void BM_TickShowingShortLine(benchmark::State& bench)
{
    const std::string path = (std::filesystem::temp_directory_path() / "zarvio-bench-short.sub").string();
    std::ofstream(path, std::ios::binary) << "{100}{1000000}Hello|world\r\n";
    Engine engine;
    engine.subtitles.Load(path);
    for (auto _ : bench)
        engine.subtitles.Tick(500);
}
BENCHMARK(BM_TickShowingShortLine);

constexpr int SubRipCues = 100000;

// 100,000 cues of two lines, one every 2 s (55 hours at 25 frames per second: frame 50 k to 50 k + 25).
std::string WriteSubRipFile()
{
    const std::string path = (std::filesystem::temp_directory_path() / "zarvio-bench-100k.srt").string();
    std::ofstream out(path, std::ios::binary);
    const auto stamp = [](int64_t ms) {
        char text[32];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", static_cast<long long>(ms / 3600000),
                      static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                      static_cast<long long>(ms % 1000));
        return std::string(text);
    };
    for (int k = 0; k < SubRipCues; ++k) {
        const int64_t start = int64_t{k} * 2000;
        out << k + 1 << "\r\n"
            << stamp(start) << " --> " << stamp(start + 1000) << "\r\n<i>Cue number " << k
            << "</i>\r\nand its second line\r\n\r\n";
    }
    return path;
}

const std::string& SubRipFile()
{
    static const std::string path = WriteSubRipFile();
    return path;
}

void BM_LoadSubRip100k(benchmark::State& bench)
{
    Engine engine;
    for (auto _ : bench)
        engine.subtitles.Load(SubRipFile());
}
BENCHMARK(BM_LoadSubRip100k)->Unit(benchmark::kMillisecond);

// One tick while a cue of the 100,000 shows.
void BM_TickSubRip100k(benchmark::State& bench)
{
    Engine engine;
    engine.subtitles.Load(SubRipFile());
    for (auto _ : bench)
        engine.subtitles.Tick(30); // the delay of 25 included
}
BENCHMARK(BM_TickSubRip100k);

// After a jump to the last cue: the ticks it takes to show it (each bounded, each but the last
// asking for the next), and their total time.
void BM_JumpToLastOfSubRip100k(benchmark::State& bench)
{
    Engine engine;
    constexpr int32_t LastCue = (SubRipCues - 1) * 50 + 30;
    int64_t ticks = 0;
    for (auto _ : bench) {
        engine.subtitles.Load(SubRipFile());
        bool more = true;
        for (int tick = 0; more && tick < 100000; ++tick, ++ticks)
            more = engine.subtitles.Tick(LastCue);
    }
    bench.counters["ticks"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JumpToLastOfSubRip100k)->Unit(benchmark::kMillisecond);

// 100,000 cues of which 20 are on screen together: cue k from 0.1 s * k for 2 s. Ticks frame by
// frame through the middle of the file (a cue comes and one goes every 2.5 frames at 25 fps).
std::string WriteOverlappingFile()
{
    const std::string path = (std::filesystem::temp_directory_path() / "zarvio-bench-overlap.srt").string();
    std::ofstream out(path, std::ios::binary);
    const auto stamp = [](int64_t ms) {
        char text[32];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", static_cast<long long>(ms / 3600000),
                      static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                      static_cast<long long>(ms % 1000));
        return std::string(text);
    };
    for (int k = 0; k < SubRipCues; ++k) {
        const int64_t start = int64_t{k} * 100;
        out << k + 1 << "\r\n"
            << stamp(start) << " --> " << stamp(start + 2000) << "\r\nSpeaker " << k << "\r\n\r\n";
    }
    return path;
}

void BM_TickTwentyOnScreenOf100k(benchmark::State& bench)
{
    Engine engine;
    engine.subtitles.SetDelay(0);
    engine.subtitles.Load(WriteOverlappingFile());
    constexpr int32_t From = SubRipCues / 2 * 25 / 10; // the middle of the file, in frames
    for (bool more = true; more;)
        more = engine.subtitles.Tick(From);
    int32_t frame = From;
    double longestUs = 0;
    for (auto _ : bench) {
        const auto start = std::chrono::steady_clock::now();
        while (engine.subtitles.Tick(++frame)) {
        }
        longestUs = std::max(
            longestUs,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    bench.counters["shown_together"] = static_cast<double>(engine.view.MostShown);
    bench.counters["longest_tick_us"] = longestUs;
}
BENCHMARK(BM_TickTwentyOnScreenOf100k)->Iterations(100000); // 40,000 cues come and go

// What the band does once per new cue with its markup: a SubStation cue of 20,000 "\N" breaks, and
// one of 100,000 override tags.
void BM_MarkupOf20000Breaks(benchmark::State& bench)
{
    std::string text;
    for (int k = 0; k < 20000; ++k)
        text += "a\\N";
    for (auto _ : bench)
        benchmark::DoNotOptimize(ShowSubtitleMarkup(text, SubtitleFormat::SubStation));
}
BENCHMARK(BM_MarkupOf20000Breaks)->Unit(benchmark::kMillisecond);

void BM_MarkupOf100000Tags(benchmark::State& bench)
{
    std::string text;
    for (int k = 0; k < 50000; ++k)
        text += "{\\i1}a{\\i0}b";
    for (auto _ : bench)
        benchmark::DoNotOptimize(ShowSubtitleMarkup(text, SubtitleFormat::SubStation));
}
BENCHMARK(BM_MarkupOf100000Tags)->Unit(benchmark::kMillisecond);

// A hostile file: 3 GB, sparse, whose second line is 2 GB long. From the load to the subtitle
// after the long line: the number of ticks, the longest single tick (the UI thread's longest
// wait) and the process's peak resident memory.
void BM_FollowPastA2GBLine(benchmark::State& bench)
{
    const std::string path = (std::filesystem::temp_directory_path() / "zarvio-bench-sparse.sub").string();
    const std::string before = "{1}{2}first\n{3}{4}";
    const std::string after = "\n{100}{200}after\n";
    const off_t lineBytes = off_t{2} << 30;
    const off_t end = static_cast<off_t>(before.size()) + lineBytes;
    std::ofstream(path, std::ios::binary) << before;
    const int descriptor = ::open(path.c_str(), O_WRONLY);
    if (descriptor < 0 || ::ftruncate(descriptor, end + (off_t{1} << 30)) != 0 ||
        ::pwrite(descriptor, after.data(), after.size(), end) != static_cast<ssize_t>(after.size())) {
        bench.SkipWithError("cannot write the sparse file");
        return;
    }
    ::close(descriptor);
    // The UI thread's own CPU time per tick, apart from the time the shared machine takes it away.
    const auto threadMs = [] {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    int64_t ticks = 0;
    std::vector<double> wallMs, cpuMs;
    for (auto _ : bench) {
        Engine engine;
        engine.subtitles.Load(path);
        for (bool more = true; more && ticks < 10000000; ++ticks) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadMs();
            more = engine.subtitles.Tick(150);
            cpuMs.push_back(threadMs() - cpuStart);
            wallMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(wallMs.begin(), wallMs.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    std::filesystem::remove(path);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    bench.counters["ticks"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    if (!wallMs.empty()) {
        bench.counters["tick_wall_median_ms"] = wallMs[wallMs.size() / 2];
        bench.counters["tick_wall_max_ms"] = wallMs.back();
        bench.counters["tick_cpu_median_ms"] = cpuMs[cpuMs.size() / 2];
        bench.counters["tick_cpu_max_ms"] = cpuMs.back();
    }
    bench.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_FollowPastA2GBLine)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
