/*
 * Turns a subtitle file into a list of time spans in milliseconds. The head is read first to learn
 * the format and frame rate, then the file is opened again and read line by line. Time-based lines
 * go through a stateful cue reader, frame-based ones are parsed singly and converted.
 */
#include "subtitles/CueSpans.h"

#include <cmath>

#include "subtitles/ConvertError.h"
#include "subtitles/SubtitleFormats.h"
#include "subtitles/SubtitleParser.h"

std::vector<TimeSpan> ReadCueSpans(const std::string& path, const TextEncodingChoice& encoding,
                                   double movieFps, const std::atomic<bool>* cancel)
{
    std::vector<TimeSpan> spans;
    // Written this way round so that NaN is refused along with zero and negative rates.
    if (!(movieFps > 0))
        return spans;
    const SubtitleFileHead head = ReadSubtitleFileHead(path, encoding);
    if (head.Format == SubtitleFormat::Unknown)
        return spans;
    // Movie frame 250 at 25 frames a second becomes 10000 ms.
    const auto frameTime = [&](int32_t frame) {
        return std::llround(MovieFrameOfFileFrame(frame, head.FileFps, movieFps) * 1000.0 / movieFps);
    };

    std::optional<TimedCueReader> cues;
    if (head.Format != SubtitleFormat::FrameBased)
        cues.emplace(head.Format);
    // Empty and reversed cues are dropped.
    const auto take = [&spans](const std::optional<TimedCue>& cue) {
        if (cue && cue->EndMs > cue->StartMs)
            spans.push_back({cue->StartMs, cue->EndMs});
    };
    SubtitleReader file;
    file.Open(path, encoding);
    std::string line;
    while (!file.Eof()) {
        if (cancel && cancel->load())
            return spans;
        if (file.ReadLine(line, SubtitleReader::Clock::time_point::max()) !=
            SubtitleReader::LineStatus::Complete)
            continue; // a line too long for any cue
        if (cues) {
            take(cues->Feed(line));
            continue;
        }
        // A bad number costs only its own line.
        try {
            if (const std::optional<ParsedSubtitleLine> parsed = ParseSubtitleLine(line);
                parsed && parsed->EndFrame > parsed->StartFrame)
                spans.push_back({frameTime(parsed->StartFrame), frameTime(parsed->EndFrame)});
        } catch (const ConvertError&) {
        }
    }
    // Asks for a cue the reader may still hold after the last line.
    if (cues)
        take(cues->Finish());
    return spans;
}
