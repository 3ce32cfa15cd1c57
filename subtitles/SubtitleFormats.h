#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "subtitles/SubtitleReader.h"

// The subtitle files Zarvio reads, told apart by their content, never by their name.
enum class SubtitleFormat {
    FrameBased, // "{100}{250}Hello|world", one subtitle per line, in movie frames
    SubRip,     // numbered cues "00:00:01,000 --> 00:00:02,500" then text lines (.srt)
    WebVtt,     // "WEBVTT", then cues like SubRip's with "." before the milliseconds (.vtt)
    SubStation, // SubStation Alpha / Advanced SubStation "Dialogue:" lines under [Events] (.ssa, .ass)
    Mpl2,       // "[40][80]Hello|/world", one subtitle per line, in tenths of a second
    TMPlayer,   // "00:01:02:Hello|world" (also "=" after the time, or one digit of hours), lasting
                // until the next line or a few seconds
    SubViewer,  // SubViewer 2: "[SUBTITLE]", then "00:00:01.00,00:00:03.00" and text lines with
                // "[br]"; SubViewer 1: "[00:00:01]", a text line with "|", "[00:00:03]"
    Unknown,
};

// How much of a file's head DetectSubtitleFormat needs to see.
constexpr size_t SubtitleHeadBytes = 64 * 1024;

// The format of a file from its head (after the byte-order mark, as SubtitleReader gives it; at
// most SubtitleHeadBytes of it are looked at), blank lines passed over, in this order: a "WEBVTT"
// first line; a SubStation section header first; a SubViewer header or time first; a SubRip cue first (a
// timing line, or a number and then a timing line); an MPL2 line first; a TMPlayer line first; any line of
// the frame-based shape. An empty head counts as frame-based (an empty file has no subtitles, which is no
// error); a head of blank lines only, like anything else, is Unknown.
SubtitleFormat DetectSubtitleFormat(std::string_view head);

// A SubRip or WebVTT timing line: "[hh:]mm:ss[,.]mmm --> [hh:]mm:ss[,.]mmm [settings]", in
// milliseconds. Lenient about blanks, one to three digits of fraction, missing hours, an arrow of
// one dash and settings written straight after the end time.
std::optional<std::pair<int64_t, int64_t>> ParseCueTiming(std::string_view line);

// A WebVTT timing line by the WebVTT parser's rules: "[h...h:]mm:ss.mmm --> [h...h:]mm:ss.mmm",
// hours of any number of digits, minutes and seconds of two (at most 59), milliseconds of three,
// blanks about the arrow; what follows the end time is the cue's settings.
std::optional<std::pair<int64_t, int64_t>> ParseWebVttCueTiming(std::string_view line);

// A SubStation time "h:mm:ss.cc" in milliseconds; a time before zero ("-0:00:01.00") is zero.
std::optional<int64_t> ParseSubStationTime(std::string_view text);

// The frame-rate line among the first FrameRateLinesLooked lines of a frame-based file's head:
// "{1}{1}23.976" (or with 0 for the frames, blanks allowed), before the first line that shows a
// subtitle.
constexpr int FrameRateLinesLooked = 10;
std::optional<double> FindFrameRateLine(std::string_view head);

// How that search takes one line: a frame-rate line (with its rate), a line that shows a subtitle
// (the search ends there), or another line, which it passes over.
struct HeadLine
{
    enum class Kind { Other, FrameRate, Showing };
    Kind kind = Kind::Other;
    double rate = 0;
};
HeadLine ClassifyHeadLine(std::string_view line);

// The frame rate of a MicroDVD frame-rate line's text ("23.976" of "{1}{1}23.976"); none when
// the text is not a plain decimal number between 1 and 1000.
std::optional<double> ParseFrameRateText(std::string_view text);

// The movie frame shown at a time: the nearest frame, halves upwards, as the media player counts
// positions; pinned to the 32-bit range. fps must be positive.
int32_t FrameAtTime(int64_t milliseconds, double fps);

// A frame of a file made for another frame rate, as a frame of the movie: the nearest frame,
// halves upwards, pinned to the 32-bit range.
int32_t ConvertFrameRate(int32_t frame, double fileFps, double movieFps);

// Whether two frame rates are the same for subtitles (23.976 and 24000/1001 are).
bool SameFrameRate(double a, double b);

// A frame-based file's frame as the movie shows it: converted when the file names a frame rate
// (fileFps above 0) and the movie's is known (above 0) and not the same; as it is otherwise.
int32_t MovieFrameOfFileFrame(int32_t frame, double fileFps, double movieFps);

// What the head of a subtitle file tells before it is read: its format, and for a frame-based
// file the frame rate its frame-rate line names (0 without one).
struct SubtitleFileHead
{
    SubtitleFormat Format = SubtitleFormat::Unknown;
    double FileFps = 0;
};

// Reads the head of the file at `path` apart (what it reads is not read again). Raises
// InOutError as SubtitleReader does.
SubtitleFileHead ReadSubtitleFileHead(const std::string& path, const TextEncodingChoice& encoding);

// One cue of a time-based file: its times, the line that gave them and its text with the
// file's own markup, lines joined by CR LF (SubStation keeps its "\N" breaks in one line). MPL2
// and TMPlayer lines are given in the markup of frame-based files: "/" at the start of a line,
// their sign of italics, becomes "{y:i}".
struct TimedCue
{
    int64_t StartMs = 0;
    int64_t EndMs = 0;
    std::string TimingLine;
    std::string Text;
};

// A Dialogue line of a SubStation file's [Events] section: its fields, the text last with its
// commas, which of them hold the times, and the times.
struct SubStationDialogue
{
    std::vector<std::string_view> Fields;
    size_t StartField = 0;
    size_t EndField = 0;
    int64_t StartMs = 0;
    int64_t EndMs = 0;
};

// Where the lines of a SubStation file's [Events] section keep their times, as its Format line
// names the fields; fed the file's lines one by one in file order.
class SubStationEvents
{
public:
    // Follows a section header or a Format line, and reads a Dialogue line of the [Events]
    // section. None for any other line, for a line with too few fields or times that do not read,
    // and when the times do not come before the text (a Format line that ends in Start or End has
    // no text field).
    std::optional<SubStationDialogue> Feed(std::string_view line);

private:
    bool Follow(std::string_view line);

    bool inEvents_ = false;
    size_t fieldCount_ = 10;
    size_t startField_ = 1;
    size_t endField_ = 2;
};

// Gathers the cues of a SubRip, WebVTT, SubStation, SubViewer, MPL2 or TMPlayer file from its lines, fed one
// by one in file order. Broken cues are tolerated: missing numbers, blank-line runs, a cue without the blank
// line before the next timing line; lines that belong to no cue are ignored. A cue keeps at most
// CueTextLimit bytes of text (the band shows far less).
class TimedCueReader
{
public:
    static constexpr size_t CueTextLimit = 64 * 1024;
    // How long a cue without an end time lasts when the next cue does not come sooner.
    static constexpr int64_t OpenCueMs = 4000;
    // TMPlayer gives no end times: its readers show a line for three seconds, or until the next.
    static constexpr int64_t TMPlayerLineMs = 3000;

    explicit TimedCueReader(SubtitleFormat format);

    // One line of the file; a cue when this line completed one.
    std::optional<TimedCue> Feed(std::string_view line);
    // The end of the file; the last cue when one was still open.
    std::optional<TimedCue> Finish();

private:
    std::optional<TimedCue> FeedBlockLine(std::string_view line);
    std::optional<TimedCue> FeedSubStationLine(std::string_view line);
    std::optional<TimedCue> FeedOneLineCue(std::string_view line);
    std::optional<TimedCue> FeedSubViewerLine(std::string_view line);
    void AppendText(std::string_view line);
    static void AppendLimited(std::string& text, std::string_view line);
    std::optional<TimedCue> TakeCue();

    SubtitleFormat format_;
    // SubRip and WebVTT: the cue being gathered, and a line of digits that may be the next cue's
    // number or a line of this cue's text; the next line decides.
    bool inCue_ = false;
    TimedCue cue_;
    std::optional<std::string> heldNumber_;
    // WebVTT: a cue whose times did not read, passed over up to a blank line.
    bool skipping_ = false;
    SubStationEvents events_;
    // MPL2 and TMPlayer: the last cue, held until the next line, whose start ends it when it has
    // no end time of its own. openEnded_ also marks a SubViewer 1 cue waiting for its end time.
    std::optional<TimedCue> open_;
    bool openEnded_ = false;
};

// Moves the times of a SubRip, WebVTT, SubStation, MPL2 or TMPlayer file, fed its lines one by one
// in file order: every time t that TimedCueReader would read becomes move(t), never before 0,
// written as the format writes its times (TMPlayer's in whole seconds, MPL2's in tenths,
// SubStation's in hundredths). Every other line, and the rest of a line with times, stays as it
// stands.
class CueTimeWriter
{
public:
    using TimeMove = std::function<int64_t(int64_t)>;

    CueTimeWriter(SubtitleFormat format, TimeMove move);

    // The line with its times moved, or as it stands.
    std::string Rewrite(std::string_view line);

private:
    std::string Time(int64_t milliseconds) const;

    SubtitleFormat format_;
    TimeMove move_;
    SubStationEvents events_;
};
