// Every cue of a subtitle file in movie time, for fitting it to the movie's speech.
#include <gtest/gtest.h>

#include "subtitles/CueSpans.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Two spans are equal only when both ends agree to the millisecond, so the test below allows no
// rounding slack.
bool operator==(const TimeSpan& a, const TimeSpan& b)
{
    return a.StartMs == b.StartMs && a.EndMs == b.EndMs;
}

struct CueSpansCase
{
    const char* name;
    std::string bytes;
    double movieFps;
    std::vector<TimeSpan> spans;
};

class CueSpansOfAFile : public testing::TestWithParam<CueSpansCase>
{};

TEST_P(CueSpansOfAFile, AreTheCuesInMovieTime)
{
    TemporaryFolder folder;
    // The file is written without an extension, so its name gives no hint of the format.
    const std::vector<TimeSpan> spans =
        ReadCueSpans(folder.StdWrite("file", GetParam().bytes), {}, GetParam().movieFps);
    // Stops the test on a count mismatch, since the loop indexes the expected spans by the number
    // found.
    ASSERT_EQ(spans.size(), GetParam().spans.size());
    for (size_t i = 0; i < spans.size(); ++i)
        EXPECT_TRUE(spans[i] == GetParam().spans[i])
            << i << ": " << spans[i].StartMs << "-" << spans[i].EndMs << " ms";
}

// At 25 frames a second a frame lasts 40 ms, so {25}{50} is 1000 to 2000 ms; the cue with an
// unreadable start and the one ending before it starts give no span. With 23.976 named in the
// file, frame 4796 is at 200.033 s, nearest to movie frame 5001, hence 200040 ms.
INSTANTIATE_TEST_SUITE_P(
    Formats, CueSpansOfAFile,
    testing::Values(
        CueSpansCase{
            "SubRip",
            "1\r\n00:00:01,500 --> 00:00:02,000\r\nHi\r\n\r\n2\r\n00:01:00,000 --> 00:01:01,250\r\nBye\r\n",
            25,
            {{1500, 2000}, {60000, 61250}}},
        CueSpansCase{"FramesAtTheMoviesRate",
                     "{25}{50}One\r\n{x}{60}bad\r\n{100}{90}backwards\r\n{250}{300}Two\r\n",
                     25,
                     {{1000, 2000}, {10000, 12000}}},
        CueSpansCase{"FramesOfAnotherRateNamedByTheFile",
                     "{1}{1}23.976\r\n{2398}{4796}Two seconds in\r\n",
                     25,
                     {{100000, 200040}}},
        CueSpansCase{"NoMovieRateNoTimes", "{25}{50}One\r\n", 0, {}},
        CueSpansCase{"NotASubtitleFile", "just some text\r\n", 25, {}}),
    [](const testing::TestParamInfo<CueSpansCase>& p) { return std::string(p.param.name); });

} // namespace
