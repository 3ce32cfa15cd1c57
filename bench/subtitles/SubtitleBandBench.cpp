// The UI thread's time for the movie window's band to take a new subtitle with heavy markup: the
// markup read, the text fitted to the band and the label laid out. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "playback/MovieWindow.h"

namespace {

std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    text.reserve(piece.size() * static_cast<size_t>(times));
    for (int k = 0; k < times; ++k)
        text += piece;
    return text;
}

// The UI thread's own CPU time, apart from the time the shared machine takes it away.
double ThreadMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Shows the cue and a slightly different one in turn, so that every call is a new subtitle, and
// counts the longest call: the longest the UI thread is held (wall clock and its own CPU time).
void ShowInTurn(benchmark::State& bench, const std::string& cue, SubtitleFormat format)
{
    TForm2 movie;
    movie.SetClientSize(1280, 720 + 73);
    movie.SetBandHeight(73);
    movie.show();
    movie.ShowSubtitle("The fonts loaded before the first timing");
    const std::vector<std::string> cues = {cue, cue + "x"};
    double longestMs = 0;
    double longestCpuMs = 0;
    size_t turn = 0;
    for (auto _ : bench) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadMs();
        movie.ShowSubtitle(cues[turn++ % 2], format);
        benchmark::DoNotOptimize(movie.Label1->sizeHint()); // the label lays its text out
        longestCpuMs = std::max(longestCpuMs, ThreadMs() - cpuStart);
        longestMs = std::max(
            longestMs,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    bench.counters["longest_ms"] = longestMs;
    bench.counters["longest_cpu_ms"] = longestCpuMs;
}

void BM_BandShowsCueOf20000Breaks(benchmark::State& bench)
{
    ShowInTurn(bench, Repeat("a\\N", 20000), SubtitleFormat::SubStation);
}
BENCHMARK(BM_BandShowsCueOf20000Breaks)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BandShowsCueOf100000Tags(benchmark::State& bench)
{
    ShowInTurn(bench, Repeat("{\\i1}a{\\i0}b", 50000), SubtitleFormat::SubStation);
}
BENCHMARK(BM_BandShowsCueOf100000Tags)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BandShowsCueOf100000TagsInOneBlock(benchmark::State& bench)
{
    ShowInTurn(bench, "{" + Repeat("\\i1\\b0", 50000) + "}Hello", SubtitleFormat::SubStation);
}
BENCHMARK(BM_BandShowsCueOf100000TagsInOneBlock)->Unit(benchmark::kMillisecond)->Iterations(10);

// For comparison: an ordinary two-line cue.
void BM_BandShowsTwoLineCue(benchmark::State& bench)
{
    ShowInTurn(bench, "{\\i1}Where were you\\Nlast night?", SubtitleFormat::SubStation);
}
BENCHMARK(BM_BandShowsTwoLineCue)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
