/*
 * Converts the engine's seconds to the design's units and back, offsetting by the first frame's
 * time.
 */
#include "playback/FrameClock.h"

#include <algorithm>
#include <cmath>

void FrameClock::Start(double first, double duration, double fps)
{
    t0_ = first;
    time_ = first;
    duration_ = duration;
    // FIXME: a picture without a known rate counts frames at 25 per second.
    fps_ = fps > 0 ? fps : 25;
}

int32_t FrameClock::ToUnits(double seconds) const
{
    const double units = format_ == Format::Frames ? seconds * fps_ : seconds * 1000.0;
    return static_cast<int32_t>(std::lround(units));
}

double FrameClock::Seconds() const
{
    // duration_ is an end time, so t0_ comes off; an end before it gives 0.
    return std::max(duration_ - t0_, 0.0);
}

int32_t FrameClock::Length() const
{
    return ToUnits(Seconds());
}

int32_t FrameClock::Position() const
{
    if (AtEnd())
        return Length();
    return ToUnits(time_ - t0_);
}

double FrameClock::TimeAt(int32_t units) const
{
    // With t0_ at 0.5 and 25 frames per second, frame 50 gives 2.5 seconds.
    return t0_ + (format_ == Format::Frames ? units / fps_ : units / 1000.0);
}
