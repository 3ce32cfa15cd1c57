// Arbitrary bytes as a time-based subtitle file, written with a fit's timing as "Save fitted
// subtitles as..." writes it, then read back: the written file is of the same format, every cue
// the original had is there with its text as it was, and every time is where the fit moved it, as
// near as the format writes times. The first two bytes choose the fit (as in the subtitle target,
// whose seeds this one shares); the rest is the file.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "subtitles/InOutError.h"
#include "subtitles/SubtitleFormats.h"
#include "subtitles/SubtitleReader.h"
#include "subtitles/SubtitleRetiming.h"
#include "tests/fuzz/MemoryFile.h"

namespace {

// The file as UTF-8, so that what is written is read back in the same encoding.
const TextEncodingChoice Utf8{"UTF-8", "C"};

struct ReadFile
{
    SubtitleFormat Format = SubtitleFormat::Unknown;
    std::vector<TimedCue> Cues;
};

// The file's cues as the player reads them: the format its head says, then every line, as long
// as the player takes one, through that format's cue reader.
ReadFile ReadCues(const std::string& path)
{
    ReadFile read;
    read.Format = ReadSubtitleFileHead(path, Utf8).Format;
    if (read.Format == SubtitleFormat::Unknown || read.Format == SubtitleFormat::FrameBased)
        return read;
    TimedCueReader cues(read.Format);
    SubtitleReader file;
    file.Open(path, Utf8);
    std::string line;
    while (!file.Eof()) {
        if (file.ReadLine(line, SubtitleReader::Clock::time_point::max()) !=
            SubtitleReader::LineStatus::Complete)
            continue;
        if (std::optional<TimedCue> cue = cues.Feed(line))
            read.Cues.push_back(std::move(*cue));
    }
    if (std::optional<TimedCue> cue = cues.Finish())
        read.Cues.push_back(std::move(*cue));
    return read;
}

// The step the format writes its times in.
int64_t Step(SubtitleFormat format)
{
    switch (format) {
    case SubtitleFormat::SubStation:
    case SubtitleFormat::SubViewer: // SubViewer 2's hundredths; SubViewer 1's seconds: see Tolerance
        return 10;
    case SubtitleFormat::Mpl2:
        return 100;
    case SubtitleFormat::TMPlayer:
        return 1000;
    default:
        return 1;
    }
}

// The greatest time the format writes, as the writer keeps times within it.
int64_t Greatest(SubtitleFormat format)
{
    constexpr int64_t NineDigits = 999'999'999;
    return format == SubtitleFormat::TMPlayer ? (99 * 3600 + 59 * 60 + 59) * 1000
           : format == SubtitleFormat::Mpl2   ? NineDigits * 100
                                              : NineDigits * 3600 * 1000 + 999;
}

// How far a time read back may stand from the one expected: SubViewer 1 writes whole seconds where
// SubViewer 2 writes hundredths, line by line in one file, and its cues end by their own times.
int64_t Tolerance(SubtitleFormat format)
{
    return format == SubtitleFormat::SubViewer ? 1000 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const double Rates[] = {23.976, 25, 29.97, 50};
    static const double Stretches[] = {1, 25 / 23.976, 23.976 / 25, 30000.0 / 1001 / 25};
    const SubtitleTiming fit{Rates[data[0] & 3], Stretches[(data[0] >> 2) & 3],
                             static_cast<int8_t>(data[1]) * ((data[0] & 16) != 0 ? 97 : 1)};
    const MemoryFile file(std::string(reinterpret_cast<const char*>(data + 2), size - 2));

    ReadFile before;
    std::string written;
    try {
        before = ReadCues(file.Path);
        if (before.Cues.empty())
            return 0;
        written = RetimeSubtitleFile(file.Path, Utf8, fit);
    } catch (const InOutError&) {
        return 0;
    }
    // A file whose text begins with bytes that read as a byte-order mark loses them to the reader.
    if (written.starts_with("\xEF\xBB\xBF") || written.starts_with("\xFF\xFE") ||
        written.starts_with("\xFE\xFF"))
        return 0;
    const MemoryFile again(written);
    const ReadFile after = ReadCues(again.Path);

    Require(after.Format == before.Format);
    // A time the fit moves before the movie's start is written as 0, one past the greatest the
    // format writes as that one, and MPL2's and TMPlayer's cues are written in tenths and in whole
    // seconds: cues so brought to the time of the cue beside them read back as one (TMPlayer gives
    // a subtitle's lines one by one with one time), or none at 0. Every other cue is there, in
    // order, with its text, at its times as written.
    const double delayMs = fit.DelayFrames * 1000.0 / fit.MovieFps;
    const int64_t step = Step(before.Format);
    const int64_t tolerance = Tolerance(before.Format);
    const int64_t greatest = Greatest(before.Format);
    const auto writtenAt = [&](int64_t ms) {
        const int64_t moved =
            std::clamp<int64_t>(std::llround(static_cast<double>(ms) * fit.Stretch + delayMs), 0, greatest);
        return std::min((moved + step / 2) / step * step, greatest);
    };
    // MPL2 and TMPlayer cues may have no end of their own: theirs is then the next cue's start or a
    // fixed length, which a stretch does not move as it moves the times.
    const bool oneLine = before.Format == SubtitleFormat::Mpl2 || before.Format == SubtitleFormat::TMPlayer;
    Require(after.Cues.size() <= before.Cues.size());
    size_t next = 0;
    for (size_t n = 0; n < before.Cues.size(); ++n) {
        const TimedCue& was = before.Cues[n];
        const int64_t start = writtenAt(was.StartMs);
        const auto besideAt = [&](size_t other) { return writtenAt(before.Cues[other].StartMs) == start; };
        if (start <= tolerance || start >= greatest - tolerance ||
            (oneLine && ((n > 0 && besideAt(n - 1)) || (n + 1 < before.Cues.size() && besideAt(n + 1)))))
            continue;
        // Found further on: the cues skipped here may stand between.
        const auto same = [&](const TimedCue& is) {
            return std::abs(is.StartMs - start) <= tolerance && is.Text == was.Text &&
                   (oneLine || tolerance > 0 || is.EndMs == writtenAt(was.EndMs));
        };
        while (next < after.Cues.size() && !same(after.Cues[next]))
            ++next;
        Require(next < after.Cues.size());
        ++next;
    }
    return 0;
}
