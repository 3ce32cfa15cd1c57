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

// Writes a frame-based file's lines with their frames moved. The file's frame-rate line is found
// as the head's search finds it, among the original lines, and names the movie's rate. The search
// then runs again over the lines as written: a line moved into the shape of a frame-rate line
// ("{0}{0}25") before the search ends would be read as one, so it is written ending before it
// starts; it showed nothing (it ends where it starts), and it shows nothing still.
class FrameBasedWriter
{
public:
    FrameBasedWriter(double fileFps, const SubtitleTiming& timing) : fileFps_(fileFps), timing_(timing) {}

    std::string Rewrite(const std::string& line)
    {
        std::optional<ParsedSubtitleLine> parsed;
        try {
            parsed = ParseSubtitleLine(line);
        } catch (const ConvertError&) {
        }
        const bool rateLine = readSearch_.Takes(line, fileFps_ > 0);
        std::string written;
        int32_t start = 0;
        if (rateLine) {
            // Its frames are written as every other line's are, so that it reads the same again.
            const std::string renamed =
                line.substr(0, line.find('}', line.find('}', 1) + 2) + 1) + FrameRateText(timing_.MovieFps);
            written = parsed ? WithFrames(renamed, parsed->StartFrame, parsed->EndFrame) : renamed;
        } else if (parsed) {
            start = Moved(parsed->StartFrame);
            written = WithFrames(line, start, Moved(parsed->EndFrame));
        } else {
            written = line;
        }
        if (writtenSearch_.Takes(written, true) && !rateLine) {
            written = Defused(line, parsed.has_value(), start);
            writtenSearch_.Reopen();
        }
        return written;
    }

private:
    // The head's search for a frame-rate line, followed line by line.
    class Search
    {
    public:
        // Whether the search takes `line` for the frame-rate line (when it looks for one at all).
        bool Takes(std::string_view line, bool looking)
        {
            const bool looked = open_ && looking && lines_++ < FrameRateLinesLooked;
            if (!looked)
                return false;
            const HeadLine kind = ClassifyHeadLine(line);
            open_ = kind.kind == HeadLine::Kind::Other;
            return kind.kind == HeadLine::Kind::FrameRate;
        }
        // The line it took is written otherwise: the search goes on.
        void Reopen() { open_ = true; }

    private:
        bool open_ = true;
        int lines_ = 0;
    };

    // The line ending before it starts. A line the player cannot read (blanks before its first
    // brace, which the search passes over) starts at its first brace.
    static std::string Defused(std::string_view line, bool parsed, int32_t start)
    {
        if (!parsed) {
            line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
            start = 0;
        }
        return WithFrames(line, start, start - 1);
    }

    int32_t Moved(int32_t frame) const
    {
        const double stretched =
            std::round(MovieFrameOfFileFrame(frame, fileFps_, timing_.MovieFps) * timing_.Stretch);
        return static_cast<int32_t>(std::clamp(stretched + timing_.DelayFrames, 0.0, 2147483647.0));
    }

    double fileFps_;
    const SubtitleTiming& timing_;
    Search readSearch_;
    Search writtenSearch_;
};

} // namespace

std::string RetimeSubtitleFile(const std::string& path, const TextEncodingChoice& encoding,
                               const SubtitleTiming& timing, std::string* readIn)
{
    const SubtitleFileHead head = ReadSubtitleFileHead(path, encoding);
    const double delayMs = timing.DelayFrames * 1000.0 / timing.MovieFps;
    std::optional<CueTimeWriter> times;
    std::optional<FrameBasedWriter> frames;
    if (head.Format == SubtitleFormat::FrameBased)
        frames.emplace(head.FileFps, timing);
    else if (head.Format != SubtitleFormat::Unknown)
        times.emplace(head.Format, [&timing, delayMs](int64_t ms) {
            return std::llround(static_cast<double>(ms) * timing.Stretch + delayMs);
        });

    SubtitleReader file;
    file.Open(path, encoding);
    if (readIn)
        *readIn = file.EncodingName();
    std::string text;
    std::string line;
    while (!file.Eof()) {
        if (file.ReadLine(line, SubtitleReader::Clock::time_point::max()) !=
            SubtitleReader::LineStatus::Complete)
            continue; // a line too long to be shown, which the player passes over too
        text += times ? times->Rewrite(line) : frames ? frames->Rewrite(line) : line;
        text += '\n';
    }
    return text;
}
