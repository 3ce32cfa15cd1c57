// What fitting subtitles to a movie's speech costs: a two-hour sound track (the tests' talk movie,
// lines spoken by espeak-ng over pink noise and tones, looped, as 48 kHz stereo AAC) searched for speech and
// the fit of a late, 23.976 frames-a-second file to it, in CPU seconds, beside ffmpeg decoding the same sound
// and nothing else (the floor for any analysis of it). Run by hand; prints one table. Usage: speech_fit_bench
// [HOURS]   (default 2)
#include <sys/resource.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "subtitles/MovieSpeech.h"
#include "tests/support/TalkMovie.h"

namespace {

double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs a shell command and returns the CPU time its children used.
double ChildrenCpu(const std::string& command)
{
    const double before = CpuSeconds(RUSAGE_CHILDREN);
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return CpuSeconds(RUSAGE_CHILDREN) - before;
}

// The talk movie lasts this long; it is looped to make the hours.
constexpr int64_t LoopMs = 92000;

} // namespace

int main(int argc, char** argv)
{
    const int hours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zarvio-speech-fit-bench";
    std::filesystem::create_directories(folder);
    const std::string movie = (folder / ("talk-" + std::to_string(hours) + "h.mka")).string();

    std::fprintf(stderr, "making %d hour(s) of talk...\n", hours);
    const TalkMovie talk = MakeTalkMovie(folder.string(), "talk.mp4");
    if (talk.Path.empty())
        return 1;
    const int loops = static_cast<int>(hours * 3600000 / LoopMs);
    if (!std::filesystem::exists(movie))
        ChildrenCpu("ffmpeg -v error -y -stream_loop " + std::to_string(loops - 1) + " -i '" + talk.Path +
                    "' -vn -ac 2 -ar 48000 -c:a aac -b:a 128k '" + movie + "'");

    const double decodeOnly = ChildrenCpu("ffmpeg -v error -threads 1 -i '" + movie + "' -f null -");

    const double beforeFind = CpuSeconds(RUSAGE_SELF);
    const std::vector<TimeSpan> speech = FindMovieSpeech(movie);
    const double find = CpuSeconds(RUSAGE_SELF) - beforeFind;

    // The whole film's cues, 3.2 s early and made for 23.976 frames a second.
    const double rate = 25 / 23.976;
    std::vector<TimeSpan> file;
    for (int64_t loop = 0; loop < loops; ++loop)
        for (const TimeSpan& line : talk.Lines)
            file.push_back({std::llround(static_cast<double>(loop * LoopMs + line.StartMs - 3200) / rate),
                            std::llround(static_cast<double>(loop * LoopMs + line.EndMs - 3200) / rate)});
    const double beforeFit = CpuSeconds(RUSAGE_SELF);
    // The sound repeats every 92 s, so shifts are searched within 20 s only: a whole loop away
    // the cues would fit as well, and the fit would rightly not stand out.
    const SpeechFit fit = FitCuesToSpeech(speech, file, 20000);
    const double fitting = CpuSeconds(RUSAGE_SELF) - beforeFit;

    std::printf("| %d h of 48 kHz stereo AAC | CPU s | goal |\n|---|---|---|\n", hours);
    std::printf("| ffmpeg decoding the sound alone (one thread) | %.2f | |\n", decodeOnly);
    std::printf("| finding the speech (%zu spans) | %.2f | |\n", speech.size(), find);
    std::printf("| fitting %zu cues (%s, x%.5f, %+lld ms) | %.2f | |\n", file.size(),
                fit.Fits ? "fits" : "no fit", fit.Rate, static_cast<long long>(fit.OffsetMs), fitting);
    std::printf("| the whole fit | %.2f | <= 60 |\n", find + fitting);
    std::printf("| the whole fit / ffmpeg decoding alone | %.2fx | |\n",
                decodeOnly > 0 ? (find + fitting) / decodeOnly : 0.0);
    return 0;
}
