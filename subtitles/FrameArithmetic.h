#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// A frame moved by the delay; a delay that would carry it past the 32-bit range pins it at the
// range's end.
inline int32_t AddFrames(int32_t frame, int32_t delay)
{
    const int64_t sum = static_cast<int64_t>(frame) + delay;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
