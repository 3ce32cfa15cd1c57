// The fit of a subtitle file's cues to a movie's speech, on synthetic speech: spoken stretches of
// 0.8 to 4 s with pauses between, some of it unsubtitled (songs, crowds), some cues over silence
// the detector missed, and cue edges off by up to 150 ms, as people time them.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "subtitles/SpeechFit.h"
#include "tests/subtitles/Mistiming.h"

namespace {

constexpr int64_t MovieMs = 20 * 60 * 1000;
constexpr int64_t TwoFramesMs = 80; // at 25 frames a second

struct Talk
{
    std::vector<TimeSpan> speech; // what the detector found
    std::vector<TimeSpan> cues;   // where the cues belong
};

Talk MakeTalk(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int64_t> length(800, 4000), pause(300, 5000), jitter(-150, 150);
    std::uniform_int_distribution<int> percent(0, 99);
    Talk talk;
    for (int64_t at = 5000; at < MovieMs;) {
        const TimeSpan said{at, at + length(random)};
        const int kind = percent(random);
        if (kind >= 10) // else the detector missed it, but the line has its cue
            talk.speech.push_back(said);
        if (kind < 10 || kind >= 20) // else sung or shouted, and left without a cue
            talk.cues.push_back({said.StartMs + jitter(random), said.EndMs + jitter(random)});
        at = said.EndMs + pause(random);
    }
    return talk;
}

// The file's times for cues that belong at `truth`: made for a movie `rate` times as fast and
// `offsetMs` early, so that a cue the file has at t belongs at t * rate + offsetMs.
std::vector<TimeSpan> AsTheFileHasThem(const std::vector<TimeSpan>& truth, double rate, int64_t offsetMs)
{
    std::vector<TimeSpan> file;
    for (const TimeSpan& cue : truth)
        file.push_back({std::llround(static_cast<double>(cue.StartMs - offsetMs) / rate),
                        std::llround(static_cast<double>(cue.EndMs - offsetMs) / rate)});
    return file;
}

int64_t Placed(const SpeechFit& fit, int64_t fileMs)
{
    return std::llround(static_cast<double>(fileMs) * fit.Rate) + fit.OffsetMs;
}

class SpeechFitOfAShiftedFile : public testing::TestWithParam<Mistiming>
{};

TEST_P(SpeechFitOfAShiftedFile, PutsTheFirstAndLastCuesWithinTwoFrames)
{
    const Talk talk = MakeTalk(7);
    const auto [offsetMs, rate] = GetParam();
    const std::vector<TimeSpan> file = AsTheFileHasThem(talk.cues, rate, offsetMs);

    const SpeechFit fit = FitCuesToSpeech(talk.speech, file);
    ASSERT_TRUE(fit.Fits) << fit.Coverage << " over " << fit.Background;
    EXPECT_NEAR(Placed(fit, file.front().StartMs), talk.cues.front().StartMs, TwoFramesMs);
    EXPECT_NEAR(Placed(fit, file.back().EndMs), talk.cues.back().EndMs, TwoFramesMs);
}

INSTANTIATE_TEST_SUITE_P(ShiftsAndFrameRates, SpeechFitOfAShiftedFile,
                         testing::Values(Mistiming{0, 1.0}, Mistiming{-10000, 1.0}, Mistiming{2400, 1.0},
                                         Mistiming{10000, 1.0}, Mistiming{-3500, 25 / 23.976},
                                         Mistiming{0, 25 / 23.976}, Mistiming{7300, 25 / 23.976},
                                         Mistiming{-10000, 23.976 / 25}, Mistiming{4100, 23.976 / 25},
                                         Mistiming{10000, 23.976 / 25}, Mistiming{1500, 1.0012},
                                         Mistiming{-2500, 0.9991}),
                         MistimingName);

TEST(SpeechFit, AFileOfAnotherMovieIsReportedNotForced)
{
    const Talk movie = MakeTalk(7);
    for (unsigned other : {11u, 12u, 13u}) {
        const SpeechFit fit = FitCuesToSpeech(movie.speech, MakeTalk(other).cues);
        EXPECT_FALSE(fit.Fits) << other << ": " << fit.Coverage << " over " << fit.Background << " at "
                               << fit.OffsetMs << " ms, x" << fit.Rate;
    }
}

TEST(SpeechFit, NothingToFitIsNoFit)
{
    const Talk talk = MakeTalk(7);
    EXPECT_FALSE(FitCuesToSpeech({}, talk.cues).Fits) << "no speech found";
    EXPECT_FALSE(FitCuesToSpeech(talk.speech, {}).Fits) << "no cues";
    EXPECT_FALSE(FitCuesToSpeech({{1000, 1000}}, talk.cues).Fits) << "speech of no length";
}

} // namespace
