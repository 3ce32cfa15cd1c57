/*
 * Holds the same cues in two structures that must change together: a map in file order for
 * display, and a min-heap of end frames for removal.
 */
#include "subtitles/OnScreenCues.h"

#include "subtitles/FrameArithmetic.h"

void OnScreenCues::Clear()
{
    cues_.clear();
    ends_ = {};
}

void OnScreenCues::Add(FollowedCue cue)
{
    // Comes before the next line, which moves the cue away and advances the order number both
    // entries share.
    ends_.emplace(cue.End, next_);
    cues_.emplace_hint(cues_.end(), next_++, std::move(cue));
}

bool OnScreenCues::RemovePassed(int32_t frame, int32_t delay)
{
    bool removed = false;
    // Adding the delay keeps the order of the ends, so the earliest end is the first to pass.
    while (!ends_.empty() && AddFrames(ends_.top().first, delay) <= frame) {
        cues_.erase(ends_.top().second);
        ends_.pop();
        removed = true;
    }
    return removed;
}

std::vector<uint64_t> OnScreenCues::ShownAt(int32_t frame, int32_t delay) const
{
    std::vector<uint64_t> shown;
    for (const auto& [order, cue] : cues_) {
        if (shown.size() == ShownLimit)
            break;
        // Both bounds are exclusive: a cue of 10 to 20 with delay 5 shows at frames 16 through 24.
        if (AddFrames(cue.Start, delay) < frame && frame < AddFrames(cue.End, delay))
            shown.push_back(order);
    }
    return shown;
}

void OnScreenCues::Reframe(const std::function<void(FollowedCue&)>& convert)
{
    // The heap cannot re-sort ends changed in place, so it is rebuilt.
    ends_ = {};
    for (auto& [order, cue] : cues_) {
        convert(cue);
        ends_.emplace(cue.End, order);
    }
}
