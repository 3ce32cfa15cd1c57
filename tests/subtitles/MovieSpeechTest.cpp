// Finding speech in a movie's sound, on a movie made here (TalkMovie: lines spoken by espeak-ng
// at known times over pink noise, with bursts of music-like tones between them); then the whole
// way to a fit, from that speech to a subtitle file that is late and made for 23.976 frames a
// second.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include "subtitles/MovieSpeech.h"
#include "tests/subtitles/TemporaryFolder.h"
#include "tests/support/TalkMovie.h"

namespace {

class MovieSpeech : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        talk = MakeTalkMovie(folder->Path, "talk.mp4");
    }
    static void TearDownTestSuite()
    {
        delete folder;
        talk = {};
    }
    void SetUp() override { ASSERT_FALSE(talk.Path.empty()) << "espeak-ng and ffmpeg make the movie"; }

    static inline TemporaryFolder* folder = nullptr;
    static inline TalkMovie talk;
};

TEST_F(MovieSpeech, FindsEveryLineAndNoMusic)
{
    const std::vector<TimeSpan> found = FindMovieSpeech(talk.Path);
    auto overlap = [](const TimeSpan& a, const TimeSpan& b) {
        return std::max<int64_t>(0, std::min(a.EndMs, b.EndMs) - std::max(a.StartMs, b.StartMs));
    };
    for (const TimeSpan& line : talk.Lines) {
        int64_t heard = 0;
        for (const TimeSpan& span : found)
            heard += overlap(line, span);
        EXPECT_GE(heard, (line.EndMs - line.StartMs) / 2) << "the line at " << line.StartMs << " ms";
    }
    for (const TimeSpan& tone : talk.Tones) {
        int64_t heard = 0;
        for (const TimeSpan& span : found)
            heard += overlap({tone.StartMs + 100, tone.EndMs - 100}, span);
        EXPECT_LT(heard, (tone.EndMs - tone.StartMs) / 4) << "the tones at " << tone.StartMs << " ms";
    }
}

TEST_F(MovieSpeech, ALateFileForAnotherFrameRateFitsWithinTwoFrames)
{
    const double rate = 25 / 23.976; // made for 23.976 frames a second
    const int64_t offsetMs = 3200;   // and 3.2 s early
    std::vector<TimeSpan> file;
    for (const TimeSpan& cue : talk.Lines)
        file.push_back({std::llround(static_cast<double>(cue.StartMs - offsetMs) / rate),
                        std::llround(static_cast<double>(cue.EndMs - offsetMs) / rate)});

    const SpeechFit fit = FitCuesToSpeech(FindMovieSpeech(talk.Path), file, 10000);
    ASSERT_TRUE(fit.Fits) << fit.Coverage << " over " << fit.Background;
    EXPECT_NEAR(std::llround(static_cast<double>(file.front().StartMs) * fit.Rate) + fit.OffsetMs,
                talk.Lines.front().StartMs, 80);
    EXPECT_NEAR(std::llround(static_cast<double>(file.back().EndMs) * fit.Rate) + fit.OffsetMs,
                talk.Lines.back().EndMs, 80);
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
    FindMovieSpeech(talk.Path, progress);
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
