// The cost of one subtitle tick (every 10 ms on the UI thread) on a file with a 10 MB line.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "subtitles/SubtitleDisplayText.h"
#include "subtitles/SubtitleEngine.h"

namespace {

constexpr size_t LineBytes = 10 * 1000 * 1000;

class NullView : public SubtitleView
{
public:
    int32_t MoviePosition() override { return Position; }
    void SetBandHeight(int) override {}
    void SetSubtitleText(const std::string& bytes) override { benchmark::DoNotOptimize(bytes.data()); }
    void SetFileNameLabel(const QString&) override {}
    bool DelayEnabled() override { return true; }
    QString DelayText() override { return QStringLiteral("25"); }
    void ShowMessage(const QString&) override {}
    QString RunSubtitleDialog() override { return {}; }

    int32_t Position = 0;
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
    PlayerState state;
    NullView view;
    state.SubtitleFileName = HugeLineFile();
    LoadSubtitles(state, view);
    view.Position = 500;
    for (auto _ : bench)
        FollowSubtitles(state, view);
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations()) * static_cast<int64_t>(LineBytes));
}
BENCHMARK(BM_TickShowingHugeLine)->Unit(benchmark::kMillisecond);

// Tick before the huge line's window: the line is still parsed in full.
void BM_TickWaitingBeforeHugeLine(benchmark::State& bench)
{
    PlayerState state;
    NullView view;
    state.SubtitleFileName = HugeLineFile();
    LoadSubtitles(state, view);
    view.Position = 50;
    for (auto _ : bench)
        FollowSubtitles(state, view);
}
BENCHMARK(BM_TickWaitingBeforeHugeLine)->Unit(benchmark::kMillisecond);

// The one tick that passes the huge line: clears the label and reads the next line. Includes
// loading the file (opening it and reading the 10 MB first line), measured apart below.
void BM_LoadThenTickPassingHugeLine(benchmark::State& bench)
{
    PlayerState state;
    NullView view;
    state.SubtitleFileName = HugeLineFile();
    view.Position = 1500000;
    for (auto _ : bench) {
        LoadSubtitles(state, view);
        FollowSubtitles(state, view);
    }
}
BENCHMARK(BM_LoadThenTickPassingHugeLine)->Unit(benchmark::kMillisecond);

void BM_LoadHugeLine(benchmark::State& bench)
{
    PlayerState state;
    NullView view;
    state.SubtitleFileName = HugeLineFile();
    for (auto _ : bench)
        LoadSubtitles(state, view);
}
BENCHMARK(BM_LoadHugeLine)->Unit(benchmark::kMillisecond);

// What the label's adapter does once per new text: the bytes into what the label shows.
void BM_DisplayTextOfHugeLine(benchmark::State& bench)
{
    PlayerState state;
    NullView view;
    state.SubtitleFileName = HugeLineFile();
    LoadSubtitles(state, view);
    for (auto _ : bench)
        benchmark::DoNotOptimize(SubtitleDisplayText(state.SubtitleText));
}
BENCHMARK(BM_DisplayTextOfHugeLine)->Unit(benchmark::kMillisecond);

// An ordinary tick for comparison.
void BM_TickShowingShortLine(benchmark::State& bench)
{
    const std::string path = (std::filesystem::temp_directory_path() / "zarvio-bench-short.sub").string();
    std::ofstream(path, std::ios::binary) << "{100}{1000000}Hello|world\r\n";
    PlayerState state;
    NullView view;
    state.SubtitleFileName = path;
    LoadSubtitles(state, view);
    view.Position = 500;
    for (auto _ : bench)
        FollowSubtitles(state, view);
}
BENCHMARK(BM_TickShowingShortLine);

} // namespace
