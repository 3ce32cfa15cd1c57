#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <utility>
#include <vector>

// One subtitle the engine has read: its frame window in movie frames (without the delay), what
// it was read from, and its text as the file's bytes, line breaks as CR LF.
struct FollowedCue
{
    int32_t Start = 0;
    int32_t End = 0;
    // What the frames came from, kept so that another movie can convert them again: a time-based
    // cue's milliseconds, a frame-based line's frames as the file gives them.
    int64_t SourceStart = 0;
    int64_t SourceEnd = 0;
    std::string Line; // the line read (a time-based cue's timing line)
    std::string Text;
};

// The subtitles whose windows have begun and not yet passed, in file order: the ones the band may
// show together. Subtitles come in file order and leave when their window ends, so the set holds
// only what is current, and a tick finds what leaves from the earliest end, never by looking at
// every subtitle of the file.
class OnScreenCues
{
public:
    // The band shows at most this many subtitles at once; more could never fit its lines.
    static constexpr size_t ShownLimit = 100;

    void Clear();
    bool Empty() const { return cues_.empty(); }
    size_t Size() const { return cues_.size(); }
    // The earliest in file order; the set must not be empty.
    const FollowedCue& First() const { return cues_.begin()->second; }

    // A subtitle read after every one added before.
    void Add(FollowedCue cue);
    // Removes every subtitle whose end, the delay added, is at or before the frame: its window
    // has passed. True when any was removed.
    bool RemovePassed(int32_t frame, int32_t delay);
    // The subtitles whose windows hold the frame, the delay added, in file order, at most
    // ShownLimit; the set's own order numbers, so that a caller can tell whether they changed.
    std::vector<uint64_t> ShownAt(int32_t frame, int32_t delay) const;
    const FollowedCue& Cue(uint64_t order) const { return cues_.at(order); }

    // Gives every subtitle new frames (another movie's frame rate).
    void Reframe(const std::function<void(FollowedCue&)>& convert);

private:
    using End = std::pair<int32_t, uint64_t>; // a subtitle's end frame and its order
    std::map<uint64_t, FollowedCue> cues_;    // by order of reading
    std::priority_queue<End, std::vector<End>, std::greater<>> ends_;
    uint64_t next_ = 0;
};
