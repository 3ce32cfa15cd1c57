/*
 * Tests the clock that turns the engine's time in seconds into a position and a length, in frames
 * or milliseconds, counted from the movie's first frame. Start gives it the first frame's time,
 * the duration and the rate; SetTime, SetEof and Park then tell it where the engine stands, and
 * the position is worked out from these. The end needs its own state, because the time of the last
 * frame lies short of the length. A table covers single states, and the later tests cover changes
 * of state, the way from units to time and back, and the half-frame tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "playback/FrameClock.h"

namespace {

using Format = TMediaPlayer::TimeFormat;

struct ClockCase
{
    const char* what;
    Format format;
    double first; // the engine's time of the first frame
    // On the same scale as the first frame's time, so the movie itself lasts the difference of the
    // two.
    double duration;
    double fps;
    double time; // where the engine is
    bool eof;
    // Without a value, no seek is reported to the clock.
    std::optional<int32_t> landedAt; // a seek landed there, in the format
    int32_t position;
    int32_t length;
};

void PrintTo(const ClockCase& c, std::ostream* out)
{
    *out << c.what;
}

class FrameClockTest : public ::testing::TestWithParam<ClockCase>
{};

TEST_P(FrameClockTest, PositionAndLengthCountFromTheFirstFrame)
{
    const ClockCase& c = GetParam();
    FrameClock clock(c.format);
    clock.Start(c.first, c.duration, c.fps);
    clock.SetTime(c.time);
    clock.SetEof(c.eof);
    // The landing is told last, after the time the engine reached, and in units of the clock's
    // format.
    if (c.landedAt)
        clock.Park(*c.landedAt);
    EXPECT_EQ(clock.Length(), c.length);
    EXPECT_EQ(clock.Position(), c.position);
}

// A NaN compares false with everything, so a plain test for a rate of 0 or less would let it
// through.
const double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameClockTest,
    ::testing::Values(
        ClockCase{"milliseconds", Format::Milliseconds, 0, 10, 25, 2.5, false, {}, 2500, 10000},
        ClockCase{"frames", Format::Frames, 0, 10, 25, 2.4, false, {}, 60, 250},
        ClockCase{"a first frame after 0 is frame 0", Format::Frames, 1.4, 11.4, 25, 1.4, false, {}, 0, 250},
        ClockCase{"milliseconds after a late first frame",
                  Format::Milliseconds,
                  1.4,
                  11.4,
                  25,
                  2.4,
                  false,
                  {},
                  1000,
                  10000},
        ClockCase{"frames round to the nearest", Format::Frames, 0, 1, 25, 0.059, false, {}, 1, 25},
        ClockCase{
            "a rate that is not whole", Format::Frames, 0, 10, 24000.0 / 1001, 5.005, false, {}, 120, 240},
        ClockCase{"no known rate counts 25 a second", Format::Frames, 0, 4, 0, 1, false, {}, 25, 100},
        ClockCase{"an unknown rate read as NaN", Format::Frames, 0, 4, NaN, 1, false, {}, 25, 100},
        ClockCase{
            "an end before the first frame is length 0", Format::Milliseconds, 2, 1, 25, 2, false, {}, 0, 0},
        ClockCase{
            "at the end the position is the length", Format::Frames, 0, 10, 25, 9.96, true, {}, 250, 250},
        ClockCase{"a seek to the length stands at the end", Format::Frames, 0, 10, 25, 9.96, false, 250, 250,
                  250},
        ClockCase{"a seek beyond the length stands at the end", Format::Milliseconds, 0, 10, 25, 9.96, false,
                  20000, 10000, 10000},
        ClockCase{"a seek short of the end stands where it is", Format::Frames, 0, 10, 25, 9.96, false, 249,
                  249, 250}));

TEST(FrameClock, AnotherSeekMovesOffTheEndAndResetKeepsTheFormat)
{
    FrameClock clock;
    clock.SetFormat(Format::Frames);
    clock.Start(0, 10, 25);
    clock.SetTime(9.96);
    // 250 is the length, 10 s at 25 frames a second, so this seek stands at the end although 9.96
    // s is frame 249.
    clock.Park(250);
    EXPECT_TRUE(clock.AtEnd());
    clock.SetTime(4);
    clock.Park(100);
    EXPECT_FALSE(clock.AtEnd());
    EXPECT_EQ(clock.Position(), 100);

    // Sets the end by the other way, the end of the file, so that the reset has something to
    // clear.
    clock.SetEof(true);
    clock.Reset();
    EXPECT_EQ(clock.GetFormat(), Format::Frames);
    EXPECT_FALSE(clock.AtEnd());
    EXPECT_EQ(clock.Fps(), 25);
}

// A seek asks the engine for TimeAt(units); what it then stands at reads back as those units.
TEST(FrameClock, TheTimeOfAPositionReadsBackAsThatPosition)
{
    for (const Format format : {Format::Frames, Format::Milliseconds}) {
        for (const double fps : {25.0, 24000.0 / 1001, 30000.0 / 1001, 60.0}) {
            FrameClock clock(format);
            clock.Start(0.733, 3600, fps);
            // The odd start of 0.733 and the fractional rates leave small errors in the sum, so
            // the way back has to round, as cutting could lose a unit. 1799999 frames lie far past
            // the 3600 s of this movie and still read back unchanged: a plain time is not held to
            // the length.
            for (const int32_t units : {0, 1, 2, 1001, 86313, 1799999}) {
                clock.SetTime(clock.TimeAt(units));
                EXPECT_EQ(clock.Position(), units) << "at " << fps << " frames a second";
            }
        }
    }
}

TEST(FrameClock, APlaceIsBeyondTheTargetOnlyPastHalfAFrame)
{
    FrameClock clock;
    clock.Start(0, 10, 25); // frames of 40 ms
    // Half a frame is 20 ms, so 19 ms past the target still counts as on it, and 21 ms does not.
    clock.SetTime(5.019);
    EXPECT_FALSE(clock.Beyond(5.0));
    clock.SetTime(5.021);
    EXPECT_TRUE(clock.Beyond(5.0));
    clock.SetTime(4.9);
    EXPECT_FALSE(clock.Beyond(5.0));
}

} // namespace
