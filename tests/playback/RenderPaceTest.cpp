/*
 * Plays runs of frame render times into a RenderPace and checks two results: whether it calls the
 * frames quick at the end, and how many times Note returned true along the way. Each case gets a
 * fresh object and its runs go in order, so what a run does depends on the runs before it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "playback/RenderPace.h"

namespace {

struct PaceCase
{
    const char* what;
    double fps;                                 // 0: the frame rate is not known yet
    std::vector<std::pair<double, int>> frames; // milliseconds each took, how many in a row
    bool quick;
    int slowTold; // how many times the conversion was told to use more threads
};

void PrintTo(const PaceCase& c, std::ostream* out)
{
    *out << c.what;
}

class RenderPaceTest : public ::testing::TestWithParam<PaceCase>
{};

TEST_P(RenderPaceTest, FramesAreQuickOnlyWhileTheyRenderWellInsideTheirTime)
{
    const PaceCase& c = GetParam();
    RenderPace pace;
    int told = 0;
    // Note takes seconds, and the time one frame has at the movie's rate: 25 frames a second gives
    // 0.04. An unknown rate goes in as 0, which also avoids dividing by zero.
    for (const auto& [ms, count] : c.frames)
        for (int i = 0; i < count; ++i)
            told += pace.Note(ms / 1000, c.fps > 0 ? 1 / c.fps : 0) ? 1 : 0;
    EXPECT_EQ(pace.Quick(), c.quick);
    EXPECT_EQ(told, c.slowTold);
}

// At 25 frames a second a frame has 40 ms, so a third is 13.3 ms; at 60 half is 8.3 ms, which
// makes 9 ms long. A 2 ms frame after seven slow ones starts their count again, while eight in a
// row are told.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderPaceTest,
    ::testing::Values(PaceCase{"unknown_rate", 0, {{1, 20}, {90, 20}}, false, 0},
                      PaceCase{"three_quick_frames", 25, {{2, 3}}, false, 0},
                      PaceCase{"four_quick_frames", 25, {{2, 4}}, true, 0},
                      PaceCase{"a_busy_moment_keeps_it", 25, {{2, 4}, {25, 2}, {2, 1}, {25, 2}}, true, 0},
                      PaceCase{"three_long_frames_end_it", 25, {{2, 4}, {25, 3}}, false, 0},
                      PaceCase{"between_a_third_and_half_keeps_it", 25, {{2, 4}, {15, 10}}, true, 0},
                      PaceCase{"between_a_third_and_half_never_starts_it", 25, {{15, 10}}, false, 0},
                      PaceCase{"under_a_third_but_over_12_ms_never_starts_it", 24, {{13, 10}}, false, 0},
                      PaceCase{"over_18_ms_ends_it_at_any_rate", 10, {{2, 4}, {20, 3}}, false, 0},
                      PaceCase{"1080p60_with_two_threads", 60, {{4, 4}, {5, 20}}, true, 0},
                      PaceCase{"1080p60_on_one_thread", 60, {{4, 4}, {9, 3}}, false, 0},
                      PaceCase{"slow_frames_told_once", 25, {{25, 8}, {2, 1}, {25, 20}}, false, 1},
                      PaceCase{
                          "seven_slow_frames_are_a_busy_moment", 25, {{25, 7}, {2, 1}, {25, 7}}, false, 0}),
    [](const auto& test) { return std::string(test.param.what); });

} // namespace
