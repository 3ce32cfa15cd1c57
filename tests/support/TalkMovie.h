#pragma once

#include <string>
#include <vector>

#include "subtitles/SpeechFit.h"

// A movie in which people talk, made for the tests: fourteen lines spoken by espeak-ng at known
// times over 92 s of pink noise, with bursts of music-like tones between them where nobody
// speaks, as AAC in an MP4 with a black 64x48 picture at 25 frames a second. Pauses of 1 to 9 s
// and lines of one to a dozen words: a pattern a shifted subtitle file can only fit one way.
struct TalkMovie
{
    std::string Path;            // empty when espeak-ng or ffmpeg failed
    std::vector<TimeSpan> Lines; // where each line is spoken (the voice, without espeak's pauses)
    std::vector<TimeSpan> Tones; // where the tones sound
};

// Makes it in `folder` as `name`.
TalkMovie MakeTalkMovie(const std::string& folder, const std::string& name);

// A SubRip file of the movie's lines, as made for a release that is `offsetMs` early and `rate`
// times as fast: a cue the file has at t belongs at t * rate + offsetMs.
std::string TalkSubRip(const TalkMovie& movie, double rate, int64_t offsetMs);
