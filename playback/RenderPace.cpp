#include "playback/RenderPace.h"

#include <algorithm>

namespace {

// One slow frame is a busy moment; this many in a row is a picture too large for one thread.
constexpr int SlowFramesInARow = 8;

// Frames are quick once this many in a row took under a third of their time and under
// QuickMaxSeconds; this many in a row over half their time, or half as long again as
// QuickMaxSeconds, end it (one such frame is a busy moment). A paint waiting for a quick frame then
// never waits long, and a frame whose paint comes late still has time to be rendered for copying.
constexpr int QuickFramesInARow = 4;
constexpr int LongFramesInARow = 3;
constexpr double QuickMaxSeconds = 0.012;

} // namespace

bool RenderPace::Note(double seconds, double period)
{
    if (period <= 0)
        return false;
    slowFrames_ = seconds > period / 2 ? slowFrames_ + 1 : 0;
    const bool tellSlow = !toldSlow_ && slowFrames_ >= SlowFramesInARow;
    toldSlow_ = toldSlow_ || tellSlow;
    if (seconds > period / 2 || seconds > QuickMaxSeconds * 1.5) {
        quickFrames_ = 0;
        longFrames_ = std::min(longFrames_ + 1, LongFramesInARow);
        quick_ = quick_ && longFrames_ < LongFramesInARow;
    } else {
        longFrames_ = 0;
        if (seconds < period / 3 && seconds < QuickMaxSeconds) {
            quickFrames_ = std::min(quickFrames_ + 1, QuickFramesInARow);
            quick_ = quick_ || quickFrames_ >= QuickFramesInARow;
        }
    }
    return tellSlow;
}
