#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "subtitles/SpeechFit.h"
#include "subtitles/SubtitleReader.h"

// Every cue of a subtitle file as the movie shows it before any delay or stretch: a time-based
// cue at its times, a frame-based line at its frames (converted from the frame rate the file
// names, when it names one) turned into times at the movie's frame rate. Lines that do not parse
// are passed over. Reads the whole file, so it is meant for a worker thread; `cancel` stops it
// early with what was read. Raises InOutError as the reader does; a file in no format gives none.
std::vector<TimeSpan> ReadCueSpans(const std::string& path, const TextEncodingChoice& encoding,
                                   double movieFps, const std::atomic<bool>* cancel = nullptr);
