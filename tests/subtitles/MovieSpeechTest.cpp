// Finding speech in a movie's sound, on a movie made here: lines spoken by espeak-ng at known
// times over pink noise, with bursts of music-like tones between them, in an MP4 with a picture;
// then the whole way to a fit, from that speech to a subtitle file that is late and made for
// 23.976 frames a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "subtitles/MovieSpeech.h"
#include "tests/subtitles/TemporaryFolder.h"

namespace {

struct Line
{
    int64_t atMs;
    const char* text;
};

// Pauses of 1 to 9 s, lines of one to a dozen words: a pattern a shifted file can only fit one way.
const Line Lines[] = {
    {2000, "Where were you last night?"},
    {6500, "Out."},
    {8200, "Out where? I waited for you until the last train had gone."},
    {17000, "With friends from work, nobody you know."},
    {21500, "You could have called."},
    {30500, "My telephone was dead. I am sorry, really."},
    {36000, "Fine."},
    {38000, "Do you want something to eat? There is soup."},
    {47500, "No, thank you, I am going to bed."},
    {51000, "Good night then."},
    {60000, "Wait. There is something I have to tell you first, and you will not like it."},
    {71000, "Tell me tomorrow."},
    {75500, "It cannot wait."},
    {84000, "Then sit down."},
};
constexpr int64_t MovieMs = 92000;
// Music-like tones between the lines, where nobody speaks.
const int64_t ToneAtMs[] = {12500, 25000, 42000, 55000, 79000};
constexpr int64_t ToneMs = 2500;

// Where the voice is within a 16-bit mono WAV file that espeak-ng wrote: it pads the speech with
// silence, which no subtitle covers.
TimeSpan VoiceInWav(const std::filesystem::path& wav)
{
    std::ifstream file(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44)
        return {};
    const auto byte = [&bytes](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at]));
    };
    const uint32_t rate = byte(24) | byte(25) << 8 | byte(26) << 16;
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    const auto loud = [](int16_t sample) { return std::abs(sample) > 1000; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    if (rate == 0 || first == samples.end())
        return {};
    return {(first - samples.begin()) * 1000 / rate, (samples.rend() - last) * 1000 / rate};
}

class MovieSpeech : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        movie = std::filesystem::path(folder->Path) / "talk.mp4";
        std::string command =
            "ffmpeg -v error -y -f lavfi -i "
            "anoisesrc=color=pink:amplitude=0.03:seed=1:sample_rate=22050:duration=" +
            std::to_string(MovieMs / 1000.0) +
            " -f lavfi -i color=black:size=64x48:rate=25:duration=" + std::to_string(MovieMs / 1000.0);
        std::string mix = "[0]volume=1[n0];";
        int inputs = 2;
        std::string mixed = "[n0]";
        for (const Line& line : Lines) {
            const auto wav = std::filesystem::path(folder->Path) / ("line" + std::to_string(inputs) + ".wav");
            const std::string speak = "espeak-ng -w '" + wav.string() + "' \"" + line.text + "\"";
            ASSERT_EQ(std::system(speak.c_str()), 0) << speak;
            const TimeSpan voice = VoiceInWav(wav);
            truth.push_back({line.atMs + voice.StartMs, line.atMs + voice.EndMs});
            command += " -i '" + wav.string() + "'";
            mix += "[" + std::to_string(inputs) + "]adelay=" + std::to_string(line.atMs) + ":all=1[s" +
                   std::to_string(inputs) + "];";
            mixed += "[s" + std::to_string(inputs) + "]";
            ++inputs;
        }
        for (int64_t at : ToneAtMs) {
            command += " -f lavfi -i sine=frequency=" + std::to_string(330 + at % 7 * 55) +
                       ":sample_rate=22050:duration=" + std::to_string(ToneMs / 1000.0);
            mix += "[" + std::to_string(inputs) + "]volume=0.4,adelay=" + std::to_string(at) + ":all=1[t" +
                   std::to_string(inputs) + "];";
            mixed += "[t" + std::to_string(inputs) + "]";
            ++inputs;
        }
        mix += mixed + "amix=inputs=" + std::to_string(inputs - 1) + ":normalize=0:duration=first[a]";
        command += " -filter_complex '" + mix + "' -map 1:v -map '[a]' -c:v libx264 -preset ultrafast " +
                   "-c:a aac -b:a 64k -shortest '" + movie.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite()
    {
        delete folder;
        truth.clear();
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline std::filesystem::path movie;
    static inline std::vector<TimeSpan> truth; // where each line is spoken
};

TEST_F(MovieSpeech, FindsEveryLineAndNoMusic)
{
    const std::vector<TimeSpan> found = FindMovieSpeech(movie.string());
    auto overlap = [](const TimeSpan& a, const TimeSpan& b) {
        return std::max<int64_t>(0, std::min(a.EndMs, b.EndMs) - std::max(a.StartMs, b.StartMs));
    };
    for (const TimeSpan& line : truth) {
        int64_t heard = 0;
        for (const TimeSpan& span : found)
            heard += overlap(line, span);
        EXPECT_GE(heard, (line.EndMs - line.StartMs) / 2) << "the line at " << line.StartMs << " ms";
    }
    for (int64_t at : ToneAtMs) {
        int64_t heard = 0;
        for (const TimeSpan& span : found)
            heard += overlap({at + 100, at + ToneMs - 100}, span);
        EXPECT_LT(heard, ToneMs / 4) << "the tones at " << at << " ms";
    }
}

TEST_F(MovieSpeech, ALateFileForAnotherFrameRateFitsWithinTwoFrames)
{
    const double rate = 25 / 23.976; // made for 23.976 frames a second
    const int64_t offsetMs = 3200;   // and 3.2 s early
    std::vector<TimeSpan> file;
    for (const TimeSpan& cue : truth)
        file.push_back({std::llround(static_cast<double>(cue.StartMs - offsetMs) / rate),
                        std::llround(static_cast<double>(cue.EndMs - offsetMs) / rate)});

    const SpeechFit fit = FitCuesToSpeech(FindMovieSpeech(movie.string()), file, 10000);
    ASSERT_TRUE(fit.Fits) << fit.Coverage << " over " << fit.Background;
    EXPECT_NEAR(std::llround(static_cast<double>(file.front().StartMs) * fit.Rate) + fit.OffsetMs,
                truth.front().StartMs, 80);
    EXPECT_NEAR(std::llround(static_cast<double>(file.back().EndMs) * fit.Rate) + fit.OffsetMs,
                truth.back().EndMs, 80);
}

TEST_F(MovieSpeech, ReportsProgressAndStopsWhenCancelled)
{
    std::atomic<bool> cancel{false};
    double last = -1;
    int reports = 0;
    const MovieSpeechProgress progress{[&](double done) {
                                           EXPECT_GE(done, last);
                                           last = done;
                                           if (++reports == 20)
                                               cancel = true;
                                       },
                                       &cancel};
    FindMovieSpeech(movie.string(), progress);
    EXPECT_EQ(reports, 20) << "nothing more once cancelled";
    EXPECT_LT(last, 0.5);
}

TEST(MovieSpeechErrors, AMissingFileAndAFileWithoutSoundAreSaid)
{
    TemporaryFolder folder;
    EXPECT_THROW(FindMovieSpeech((std::filesystem::path(folder.Path) / "missing.mp4").string()),
                 MovieSpeechError);
    const auto silent = std::filesystem::path(folder.Path) / "silent.mp4";
    const std::string make = "ffmpeg -v error -y -f lavfi -i color=black:size=64x48:rate=25:duration=1 "
                             "-c:v libx264 -preset ultrafast '" +
                             silent.string() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    EXPECT_THROW(FindMovieSpeech(silent.string()), MovieSpeechError);
}

} // namespace
