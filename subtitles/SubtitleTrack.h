#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "subtitles/SubtitleFormats.h"

// What the subtitle engine keeps about the file it follows beyond the subtitles it holds: the
// file's format and frame rate, the state of the line in hand and the reading in progress. Reset
// by every load; only the engine touches it.
struct SubtitleTrack
{
    SubtitleFormat Format = SubtitleFormat::FrameBased;
    double FileFps = 0; // a frame-based file's MicroDVD frame-rate line; 0 without one

    // The line (or cue) in hand, parsed when it came in hand. Usable is false for a line that
    // cannot take part (passed over at once).
    bool Parsed = false;
    bool Usable = false;
    bool HasCue = false; // a time-based file: a cue is in hand
    std::optional<TimedCueReader> Cues;
    bool CuesFinished = false; // the time-based file has no more cues
    std::string LineRead;      // a time-based file's last line read, kept for its capacity

    bool LineUnfinished = false; // the next line is being read across ticks (a line too long)
    bool LongLineMessageDue = false;
    bool LongLineReported = false; // once per file, not again at every rewind
};
