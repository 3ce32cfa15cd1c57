#include "subtitles/SubtitleRetiming.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "subtitles/ConvertError.h"
#include "subtitles/SubtitleFormats.h"
#include "subtitles/SubtitleParser.h"

namespace {

// The frame rate as a frame-rate line writes it: "25", "23.976".
std::string FrameRateText(double fps)
{
    std::string text = std::to_string(std::round(fps * 1000) / 1000);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

// A frame-based line with its two frames replaced; the rest as it stands. The parser has read
// the line, so both braces are there.
std::string WithFrames(std::string_view line, int32_t start, int32_t end)
{
    const size_t startClose = line.find('}', 1);
    const size_t endFrom = startClose + 2;
    const size_t endClose = line.find('}', endFrom);
    return std::string(line.substr(0, 1)) + std::to_string(start) +
           std::string(line.substr(startClose, endFrom - startClose)) + std::to_string(end) +
           std::string(line.substr(endClose));
}

} // namespace

std::string RetimeSubtitleFile(const std::string& path, const TextEncodingChoice& encoding,
                               const SubtitleTiming& timing)
{
    const SubtitleFileHead head = ReadSubtitleFileHead(path, encoding);
    const double delayMs = timing.DelayFrames * 1000.0 / timing.MovieFps;
    std::optional<CueTimeWriter> times;
    if (head.Format != SubtitleFormat::FrameBased && head.Format != SubtitleFormat::Unknown)
        times.emplace(head.Format, [&timing, delayMs](int64_t ms) {
            return std::llround(static_cast<double>(ms) * timing.Stretch + delayMs);
        });
    const auto moveFrame = [&](int32_t frame) {
        const double stretched =
            std::round(MovieFrameOfFileFrame(frame, head.FileFps, timing.MovieFps) * timing.Stretch);
        return static_cast<int32_t>(std::clamp(stretched + timing.DelayFrames, 0.0, 2147483647.0));
    };
    bool rateLineFound = false;
    int lineNumber = -1;

    SubtitleReader file;
    file.Open(path, encoding);
    std::string text;
    std::string line;
    while (!file.Eof()) {
        ++lineNumber;
        if (file.ReadLine(line, SubtitleReader::Clock::time_point::max()) !=
            SubtitleReader::LineStatus::Complete)
            continue; // a line too long to be shown, which the player passes over too
        if (times) {
            text += times->Rewrite(line);
        } else if (head.Format == SubtitleFormat::FrameBased) {
            std::optional<ParsedSubtitleLine> parsed;
            try {
                parsed = ParseSubtitleLine(line);
            } catch (const ConvertError&) {
            }
            // The frame-rate line ("{1}{1}23.976") keeps its frames and names the movie's rate:
            // the first line that the head's search would take for one, among the lines it looks at.
            if (parsed && head.FileFps > 0 && !rateLineFound && lineNumber < FrameRateLinesLooked &&
                FindFrameRateLine(line)) {
                rateLineFound = true;
                text += line.substr(0, line.find('}', line.find('}', 1) + 2) + 1) +
                        FrameRateText(timing.MovieFps);
            } else if (parsed) {
                const int32_t start = moveFrame(parsed->StartFrame);
                const int32_t end = moveFrame(parsed->EndFrame);
                std::string written = WithFrames(line, start, end);
                // A line moved into the shape of a frame-rate line ("{0}{0}25") would be read as
                // one. It shows nothing (it ends where it starts), and it shows nothing still when
                // it ends before it starts.
                if (start == end && FindFrameRateLine(written))
                    written = WithFrames(line, start, end - 1);
                text += written;
            } else {
                text += line;
            }
        } else {
            text += line;
        }
        text += '\n';
    }
    return text;
}
