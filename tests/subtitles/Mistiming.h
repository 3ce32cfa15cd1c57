#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

// How a subtitle file's timing is off, for the tests of the fit to speech: a cue the file has at
// t belongs at t * rate + offsetMs.
struct Mistiming
{
    int64_t offsetMs; // the file is this early (late when below 0)
    double rate;      // and made for a movie this many times as fast
};

// The test's name for a case: "Early3200ms", "Late10000msMadeSlower", "Early1500msDrifting"...
inline std::string MistimingName(const testing::TestParamInfo<Mistiming>& info)
{
    const auto [offsetMs, rate] = info.param;
    const char* stretch = rate == 1.0                  ? ""
                          : std::abs(rate - 1) < 0.002 ? (rate > 1 ? "Drifting" : "DriftingBack")
                          : rate > 1                   ? "MadeFaster"
                                                       : "MadeSlower";
    return std::string(offsetMs < 0 ? "Late" : "Early") + std::to_string(std::abs(offsetMs)) + "ms" + stretch;
}
