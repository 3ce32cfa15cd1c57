#pragma once

#include <cstdint>
#include <vector>

// Finding the timing that lays a subtitle file's cues over a movie's speech: the commonest fault of
// a subtitle file is that it was made for another release of the movie, so it starts a few seconds
// early or late, or was made for another frame rate and drifts. The fit is a shift and a stretch:
// a cue the file has at `t` belongs at `t * Rate + OffsetMs`.

// A stretch of time, in milliseconds from the movie's start; EndMs after StartMs.
struct TimeSpan
{
    int64_t StartMs = 0;
    int64_t EndMs = 0;
};

struct SpeechFit
{
    bool Fits = false;     // the cues lie over speech clearly better there than anywhere else
    double Rate = 1;       // one of the frame rate ratios, or close to one
    int64_t OffsetMs = 0;  // added after the stretch
    double Coverage = 0;   // the share of the cues' time that falls on speech there
    double Background = 0; // the same share where the cues are laid at random (the speech's density)
};

// The frame rate ratios subtitle files are made across (23.976, 24, 25, 29.97 frames a second,
// each way), 1 first.
const std::vector<double>& FrameRateRatios();

// The fit of `cues` to `speech` (both in any order, overlapping or not) among shifts of up to
// `maxOffsetMs` either way and the frame rate ratios, then a fine search around the best ratio.
// Not `Fits` when there is no speech or no cue, or when no place stands out: a file made for
// another movie is reported, never forced. Pure computation: meant for a worker thread.
SpeechFit FitCuesToSpeech(const std::vector<TimeSpan>& speech, const std::vector<TimeSpan>& cues,
                          int64_t maxOffsetMs = 60000);
