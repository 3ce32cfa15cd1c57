#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "subtitles/SubtitleFormats.h"

// What the subtitle engine keeps about the file it follows beyond the line in hand: the file's
// format and frame rate, the line in hand parsed once, and the reading in progress. Reset by every
// load; only the engine touches it.
struct SubtitleTrack
{
    SubtitleFormat Format = SubtitleFormat::FrameBased;
    double FileFps = 0; // a frame-based file's MicroDVD frame-rate line; 0 without one

    // The line (or cue) in hand, parsed when it became current. Frames without the delay, in
    // movie frames; Usable is false for a line that cannot take part (passed over at once).
    bool Parsed = false;
    bool Usable = false;
    int32_t Start = 0;
    int32_t End = 0;
    // A time-based file's cue in hand, kept so that another frame rate can convert it again.
    std::optional<TimedCue> Cue;
    std::optional<TimedCueReader> Cues;
    bool CuesFinished = false; // the time-based file has no more cues
    std::string LineRead;      // a time-based file's last line read, kept for its capacity

    bool LineUnfinished = false; // the next line is being read across ticks (a line too long)
    bool LongLineMessageDue = false;
    bool LongLineReported = false; // once per file, not again at every rewind
    bool InTick = false;           // a tick is running (it may show a modal message box)
};
