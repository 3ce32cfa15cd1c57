#pragma once

#include <cstdint>
#include <string>

#include "subtitles/SubtitleReader.h"

// The timing the player gives a subtitle file beyond the file's own: a stretch of its times (a cue
// the file has at t shows at t * Stretch; a frame-based line's frames likewise, once they are in
// the movie's frames), then the delay, in movie frames.
struct SubtitleTiming
{
    double MovieFps = 0; // the open movie's frame rate; must be above 0
    double Stretch = 1;
    int32_t DelayFrames = 0;
};

// The file at `path` in its own format with every cue moved where the player shows it under
// `timing`, so that it plays so without any delay. The text is the file's read as UTF-8 (the
// iconv name of the encoding it was read in goes to `readIn` when one is given), its lines ended by LF; every
// line the player does not take times from stays as it stands. A frame-based file's frame-rate line names the
// movie's rate, as its frames are the movie's now. Nothing before 0. Raises InOutError as the reader does; a
// file in no format comes back as it is read.
std::string RetimeSubtitleFile(const std::string& path, const TextEncodingChoice& encoding,
                               const SubtitleTiming& timing, std::string* readIn = nullptr);
