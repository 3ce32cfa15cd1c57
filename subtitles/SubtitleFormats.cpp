/*
 * Recognises which text format a subtitle file has from its first bytes, turns its lines into cues
 * timed in milliseconds, and writes cue lines back with moved times. The small Take and Parse
 * helpers eat a string_view from the front, and detection, reading and rewriting share them, so
 * the three agree on what a cue line looks like. TimedCueReader gets the lines in file order and
 * hands a cue out once a line has shown where it ends; Finish must follow the last line to release
 * the cue still held. CueTimeWriter also needs the lines in order, since a SubStation file's
 * Format line decides where later times stand. For frame-based files there is only the search for
 * a frame rate line and the conversion of frame numbers.
 */
#include "subtitles/SubtitleFormats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

bool IsBlankChar(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlankChar(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankChar(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsBlank(std::string_view line)
{
    return Trim(line).empty();
}

// Empty text is not a number, so a blank line is never taken for a cue's number.
bool IsDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Changes ASCII letters only and ignores the locale, so bytes of other encodings compare as they
// are.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Up to nine digits from the front of text, consumed.
std::optional<int64_t> TakeNumber(std::string_view& text, size_t* digitCount = nullptr)
{
    size_t n = 0;
    int64_t value = 0;
    // Nine digits keep later sums inside int64_t: as hours they come to about 3.6e15 ms. A tenth
    // digit stays in text, where a caller that expects a separator or the end then refuses the
    // line.
    while (n < text.size() && n < 9 && text[n] >= '0' && text[n] <= '9')
        value = value * 10 + (text[n++] - '0');
    // Without a digit, text is left as it was.
    if (n == 0)
        return std::nullopt;
    text.remove_prefix(n);
    if (digitCount)
        *digitCount = n;
    return value;
}

// "[h:]mm:ss[,.]fff" from the front of text, consumed; the fraction's first three digits are
// milliseconds (".5" is half a second, SubStation's ".05" is 50 ms).
std::optional<int64_t> TakeTimestamp(std::string_view& text)
{
    std::array<int64_t, 3> groups{};
    size_t count = 0;
    // Reads one to three numbers joined by colons and leaves a fourth colon unread. On failure
    // text may already be partly consumed, so the callers give the whole line up.
    for (;;) {
        const std::optional<int64_t> value = TakeNumber(text);
        if (!value)
            return std::nullopt;
        groups[count++] = *value;
        if (count == 3 || text.empty() || text.front() != ':')
            break;
        text.remove_prefix(1);
    }
    if (count < 2)
        return std::nullopt;
    const int64_t hours = count == 3 ? groups[0] : 0;
    // Counted from the end, so "02:03" has its minutes in groups[0] and "1:02:03" in groups[1].
    // Neither is held to 59 here: "0:75:00" is 75 minutes.
    const int64_t minutes = groups[count - 2];
    const int64_t seconds = groups[count - 1];
    int64_t milliseconds = 0;
    if (!text.empty() && (text.front() == ',' || text.front() == '.')) {
        text.remove_prefix(1);
        size_t digits = 0;
        const std::optional<int64_t> fraction = TakeNumber(text, &digits);
        if (!fraction)
            return std::nullopt;
        milliseconds = *fraction;
        // Scales by the digits written: ",5" goes 5, 50, 500 and ".05" goes 5, 50.
        for (; digits < 3; ++digits)
            milliseconds *= 10;
        // Further digits are cut, not rounded: ".123999" gives 123.
        for (; digits > 3; --digits)
            milliseconds /= 10;
    }
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

// A WebVTT timestamp from the front of text, consumed, by the rules of the WebVTT parser: the
// first number is the hours when it has other than two digits or is above 59, and then all three
// groups must be there; minutes and seconds have two digits each, at most 59, and the
// milliseconds three.
std::optional<int64_t> TakeWebVttTimestamp(std::string_view& text)
{
    size_t digits = 0;
    const std::optional<int64_t> first = TakeNumber(text, &digits);
    if (!first || (!text.empty() && text.front() >= '0' && text.front() <= '9'))
        return std::nullopt;
    // With "75:10.000" the 75 must be hours, so a third group is demanded below and the text is
    // refused.
    const bool hours = digits != 2 || *first > 59;
    // Takes ":" and a number of exactly two digits. The range is checked at the end, when it is
    // settled which group is which.
    const auto takeTwo = [&text](int64_t& value) {
        if (!text.starts_with(':'))
            return false;
        text.remove_prefix(1);
        size_t count = 0;
        const std::optional<int64_t> taken = TakeNumber(text, &count);
        if (!taken || count != 2)
            return false;
        value = *taken;
        return true;
    };
    int64_t h = 0, m = *first, sec = 0;
    if (!takeTwo(sec))
        return std::nullopt;
    // A third group shifts the first two up: "01:02:03.000" is first read as 1 minute 2 seconds,
    // then becomes 1 hour, 2 minutes, 3 seconds.
    if (hours || text.starts_with(':')) {
        h = *first;
        m = sec;
        if (!takeTwo(sec))
            return std::nullopt;
    }
    if (!text.starts_with('.'))
        return std::nullopt;
    text.remove_prefix(1);
    const std::optional<int64_t> milliseconds = TakeNumber(text, &digits);
    if (!milliseconds || digits != 3 || (!text.empty() && text.front() >= '0' && text.front() <= '9') ||
        m > 59 || sec > 59)
        return std::nullopt;
    return ((h * 60 + m) * 60 + sec) * 1000 + *milliseconds;
}

// "hh:mm:ss.cc,hh:mm:ss.cc", a SubViewer 2 cue's times.
std::optional<std::pair<int64_t, int64_t>> ParseSubViewerTiming(std::string_view line)
{
    line = Trim(line);
    const std::optional<int64_t> start = TakeTimestamp(line);
    // TakeTimestamp also accepts a comma before a fraction, so the first time needs its own
    // fraction. In "00:00:01,00:00:02" the ",00" goes into the first time, a colon follows, and
    // the line is refused.
    if (!start || !line.starts_with(','))
        return std::nullopt;
    line.remove_prefix(1);
    const std::optional<int64_t> end = TakeTimestamp(line);
    if (!end || !line.empty())
        return std::nullopt;
    return std::make_pair(*start, *end);
}

// "[hh:mm:ss]", a SubViewer 1 time, which starts a cue or ends it.
std::optional<int64_t> ParseSubViewerTime(std::string_view line)
{
    line = Trim(line);
    if (!line.starts_with('[') || !line.ends_with(']'))
        return std::nullopt;
    std::string_view inside = line.substr(1, line.size() - 2);
    std::array<int64_t, 3> groups{};
    for (size_t n = 0; n < 3; ++n) {
        size_t digits = 0;
        const std::optional<int64_t> value = TakeNumber(inside, &digits);
        // The first two groups must be followed by a colon and the third must not; the comparison
        // checks both cases at once.
        if (!value || digits != 2 || (n < 2) != inside.starts_with(':'))
            return std::nullopt;
        groups[n] = *value;
        if (n < 2)
            inside.remove_prefix(1);
    }
    if (!inside.empty() || groups[1] > 59 || groups[2] > 59)
        return std::nullopt;
    return ((groups[0] * 60 + groups[1]) * 60 + groups[2]) * 1000;
}

// The first line of a SubViewer file: one of its headers, or a cue's times.
bool StartsSubViewer(std::string_view line)
{
    // A header must be the whole line, in either case of letters; the caller has trimmed it
    // already.
    for (std::string_view header : {"[information]", "[subtitle]", "[title]", "[begin]"}) {
        if (EqualsNoCase(line, header))
            return true;
    }
    return (line.starts_with("**") && line.find("START SCRIPT") != std::string_view::npos) ||
           ParseSubViewerTiming(line) || ParseSubViewerTime(line);
}

// A SubViewer text line: "[br]" breaks it (SubViewer 2), and so does "|" (SubViewer 1).
std::string SubViewerText(std::string_view text)
{
    std::string result;
    while (!text.empty()) {
        if (StartsWithNoCase(text, "[br]")) {
            result += "\r\n";
            text.remove_prefix(4);
        } else if (text.front() == '|') {
            result += "\r\n";
            text.remove_prefix(1);
        } else {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return result;
}

// Rounds to the nearest whole number, halves upwards (37.5 gives 38, -2.5 gives -2), and stops at
// the limits of int32_t. The limits are tested before the cast because casting a double that does
// not fit is undefined.
int32_t Pinned(double value)
{
    if (!(value == value)) // not a number
        return 0;
    const double rounded = std::floor(value + 0.5);
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

// The frame-based parser's shape: a "}" at or after the second character, one character
// skipped, then another "}".
bool HasFrameShape(std::string_view line)
{
    // In "{10}{20}Hi" the braces are found at 3 and 7. What stands between them is not checked, so
    // this is a much looser test than those for the other formats.
    const size_t first = line.find('}', 1);
    return first != std::string_view::npos && line.find('}', first + 2) != std::string_view::npos;
}

// "[40][80]text", "[40][]text": the times in tenths of a second, the end perhaps left out.
struct OneLineCue
{
    int64_t StartMs = 0;
    std::optional<int64_t> EndMs;
    // Timing and Text are views into the line that was parsed and last only as long as it does.
    // They adjoin: Timing runs up to the first character of Text.
    std::string_view Timing;
    std::string_view Text;
};

// Takes "[number]" with blanks allowed inside. Empty brackets give -1 where they are allowed,
// which no number read here can be, since TakeNumber knows no sign.
std::optional<int64_t> TakeBracketedNumber(std::string_view& text, bool mayBeEmpty)
{
    if (!text.starts_with('['))
        return std::nullopt;
    const size_t close = text.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view inside = Trim(text.substr(1, close - 1));
    text.remove_prefix(close + 1);
    if (inside.empty())
        return mayBeEmpty ? std::optional<int64_t>(-1) : std::nullopt;
    // Anything left after the number, a tenth digit included, refuses the brackets.
    const std::optional<int64_t> value = TakeNumber(inside);
    if (!value || !inside.empty())
        return std::nullopt;
    return value;
}

// "[40][80]Hi" gives 4000 to 8000 ms with the text "Hi"; "[40][]Hi" leaves EndMs unset. An end
// before the start is not refused here.
std::optional<OneLineCue> ParseMpl2Line(std::string_view line)
{
    std::string_view rest = Trim(line);
    const std::string_view whole = rest;
    const std::optional<int64_t> start = TakeBracketedNumber(rest, false);
    if (!start)
        return std::nullopt;
    const std::optional<int64_t> end = TakeBracketedNumber(rest, true);
    if (!end)
        return std::nullopt;
    OneLineCue cue;
    cue.StartMs = *start * 100;
    if (*end >= 0)
        cue.EndMs = *end * 100;
    // rest has lost only what was consumed from the front, so the difference in length is the
    // length of the timing part.
    cue.Timing = whole.substr(0, whole.size() - rest.size());
    cue.Text = rest;
    return cue;
}

// "h:mm:ss:text", "hh:mm:ss=text", "hh:mm:ss,f=text".
std::optional<OneLineCue> ParseTMPlayerLine(std::string_view line)
{
    std::string_view rest = Trim(line);
    const std::string_view whole = rest;
    std::array<int64_t, 3> groups{};
    for (size_t n = 0; n < 3; ++n) {
        size_t digits = 0;
        const std::optional<int64_t> value = TakeNumber(rest, &digits);
        // The hours may have one or two digits and go up to 99; minutes and seconds need two
        // digits and stop at 59. "1:02:03:Hi" starts at 3723000 ms.
        if (!value || digits > 2 || (n > 0 && digits != 2) || (n > 0 && *value > 59))
            return std::nullopt;
        groups[n] = *value;
        if (n < 2) {
            if (!rest.starts_with(':'))
                return std::nullopt;
            rest.remove_prefix(1);
        }
    }
    if (rest.starts_with(',')) { // tenths after the seconds
        rest.remove_prefix(1);
        // The tenths are read past and not used: "00:00:05,3=Hi" starts at 5000 ms.
        if (!TakeNumber(rest))
            return std::nullopt;
    }
    // The separator is required. It keeps a SubRip timing line out, where a blank or an arrow
    // follows the fraction.
    if (!rest.starts_with(':') && !rest.starts_with('='))
        return std::nullopt;
    rest.remove_prefix(1);
    OneLineCue cue;
    cue.StartMs = ((groups[0] * 60 + groups[1]) * 60 + groups[2]) * 1000;
    cue.Timing = whole.substr(0, whole.size() - rest.size());
    cue.Text = rest;
    return cue;
}

// The text of an MPL2 or TMPlayer line in the frame-based markup: "|" breaks the line, and a line
// that starts with "/" is in italics.
std::string OneLineCueText(std::string_view text)
{
    std::string result;
    // Each pass handles the text up to the next "|" and the last one returns: "/Hi|there" becomes
    // "{y:i}Hi", a line break, "there".
    for (bool first = true;; first = false) {
        const size_t bar = text.find('|');
        std::string_view part = text.substr(0, bar);
        if (!first)
            result += "\r\n";
        // Only at the line's start, blanks before it passed over; a "/" further on is text.
        if (const std::string_view trimmed = Trim(part); trimmed.starts_with('/')) {
            result += "{y:i}";
            // Leading and trailing blanks go only from an italic part; other parts keep theirs.
            part = trimmed.substr(1);
        }
        result.append(part);
        if (bar == std::string_view::npos)
            return result;
        text.remove_prefix(bar + 1);
    }
}

bool IsSubStationSection(std::string_view line)
{
    for (std::string_view name : {"[script info]", "[v4 styles]", "[v4+ styles]", "[events]"}) {
        if (EqualsNoCase(line, name))
            return true;
    }
    return false;
}

} // namespace

SubtitleFormat DetectSubtitleFormat(std::string_view head)
{
    // Text ends at a 0x1A character or at the size limit, whichever comes first. When the
    // character is absent, find gives npos, the greatest size, and the limit wins.
    head = head.substr(0, std::min(head.find('\x1A'), SubtitleHeadBytes));
    // An empty head counts as frame-based, while one that holds nothing but blank lines is
    // Unknown.
    if (head.empty())
        return SubtitleFormat::FrameBased;
    std::vector<std::string_view> lines;
    while (!head.empty()) {
        const size_t end = std::min(head.find_first_of("\r\n"), head.size());
        lines.push_back(head.substr(0, end));
        head.remove_prefix(end);
        // "\r\n" is one line break, and a lone "\r" or "\n" is one too. Splitting a pair in two
        // would put an empty line between a SubRip number and its times, and the test below looks
        // at the very next line.
        if (head.starts_with("\r\n"))
            head.remove_prefix(2);
        else if (!head.empty())
            head.remove_prefix(1);
    }
    const auto first =
        std::find_if(lines.begin(), lines.end(), [](std::string_view l) { return !IsBlank(l); });
    if (first == lines.end())
        return SubtitleFormat::Unknown;
    const std::string_view line = Trim(*first);
    // The signature is case-sensitive and must end there or be followed by a blank, so "WEBVTTX"
    // does not count.
    if (line.starts_with("WEBVTT") && (line.size() == 6 || IsBlankChar(line[6])))
        return SubtitleFormat::WebVtt;
    if (IsSubStationSection(line))
        return SubtitleFormat::SubStation;
    if (StartsSubViewer(line))
        return SubtitleFormat::SubViewer;
    // A SubRip file opens with a cue's times, or with a number whose next line holds them. A
    // number alone proves nothing.
    if (ParseCueTiming(line) || (IsDigits(line) && first + 1 != lines.end() && ParseCueTiming(first[1])))
        return SubtitleFormat::SubRip;
    if (ParseMpl2Line(line))
        return SubtitleFormat::Mpl2;
    if (ParseTMPlayerLine(line))
        return SubtitleFormat::TMPlayer;
    // Comes last and looks at every line from the first non-blank one, because it asks only for
    // two braces and would claim text of other formats.
    if (std::any_of(first, lines.end(), HasFrameShape))
        return SubtitleFormat::FrameBased;
    return SubtitleFormat::Unknown;
}

// Reads "start --> end", with "->" accepted as well and blanks around the arrow optional. An end
// before the start is passed on as it is.
std::optional<std::pair<int64_t, int64_t>> ParseCueTiming(std::string_view line)
{
    line = Trim(line);
    const std::optional<int64_t> start = TakeTimestamp(line);
    if (!start)
        return std::nullopt;
    line = Trim(line);
    if (line.starts_with("-->"))
        line.remove_prefix(3);
    else if (line.starts_with("->"))
        line.remove_prefix(2);
    else
        return std::nullopt;
    line = Trim(line);
    const std::optional<int64_t> end = TakeTimestamp(line);
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // After the end time a blank or a letter may follow, as in "00:00:02,000 X1:100". Other
    // characters refuse the line, so "00:00:02:05" is no end time.
    if (!end || (!line.empty() && !IsBlankChar(line.front()) && !isLetter(line.front())))
        return std::nullopt;
    return std::make_pair(*start, *end);
}

// Stricter than ParseCueTiming: only "-->" will do and the times must follow WebVTT's rules. What
// follows the end time, such as cue settings, is not looked at.
std::optional<std::pair<int64_t, int64_t>> ParseWebVttCueTiming(std::string_view line)
{
    line = Trim(line);
    const std::optional<int64_t> start = TakeWebVttTimestamp(line);
    if (!start)
        return std::nullopt;
    line = Trim(line);
    if (!line.starts_with("-->"))
        return std::nullopt;
    line = Trim(line.substr(3));
    const std::optional<int64_t> end = TakeWebVttTimestamp(line);
    if (!end)
        return std::nullopt;
    return std::make_pair(*start, *end);
}

std::optional<int64_t> ParseSubStationTime(std::string_view text)
{
    text = Trim(text);
    const bool beforeZero = text.starts_with('-');
    if (beforeZero)
        text.remove_prefix(1);
    const std::optional<int64_t> time = TakeTimestamp(text);
    if (!time || !text.empty())
        return std::nullopt;
    // A time before zero must still read correctly, but counts as zero: "-0:00:01.50" gives 0.
    return beforeZero ? 0 : *time;
}

HeadLine ClassifyHeadLine(std::string_view line)
{
    line = Trim(line);
    // Must come before substr(1), which throws on an empty view.
    if (line.empty())
        return {};
    // "{a}{b}text" with a and b numbers, blanks allowed inside the braces.
    std::string_view rest = line.substr(1);
    int64_t frames[2] = {};
    for (int64_t& frame : frames) {
        const size_t close = rest.find('}');
        std::string_view number =
            close == std::string_view::npos ? std::string_view() : Trim(rest.substr(0, close));
        const std::optional<int64_t> value = TakeNumber(number);
        if (!value || !number.empty())
            return {};
        frame = *value;
        // Skips the brace and one more character, the same step HasFrameShape takes. The min is
        // needed because remove_prefix must not go past the end.
        rest.remove_prefix(std::min(close + 2, rest.size()));
    }
    // Only "{0}{0}" and "{1}{1}" lines can state a rate. In "{1}{1}25" the braces stand at 2 and
    // 5, so the text is read from 6 and gives 25. With other text the line falls through and, its
    // frames being equal, counts as neither kind.
    if (frames[0] == frames[1] && frames[0] <= 1) {
        // The text begins right after the second brace; rest skipped one more character.
        const size_t textAt = line.find('}', line.find('}') + 2) + 1;
        if (const std::optional<double> rate = ParseFrameRateText(line.substr(textAt)))
            return {HeadLine::Kind::FrameRate, *rate};
    }
    if (frames[1] > frames[0])
        return {HeadLine::Kind::Showing, 0};
    return {};
}

std::optional<double> FindFrameRateLine(std::string_view head)
{
    head = head.substr(0, std::min(head.find('\x1A'), SubtitleHeadBytes));
    for (int n = 0; n < FrameRateLinesLooked && !head.empty(); ++n) {
        const size_t end = std::min(head.find_first_of("\r\n"), head.size());
        const HeadLine line = ClassifyHeadLine(head.substr(0, end));
        head.remove_prefix(std::min(end + 1, head.size()));
        if (line.kind == HeadLine::Kind::FrameRate)
            return line.rate;
        if (line.kind == HeadLine::Kind::Showing)
            return std::nullopt; // a subtitle that shows: the rate line would have come before
    }
    return std::nullopt;
}

std::optional<double> ParseFrameRateText(std::string_view text)
{
    text = Trim(text);
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    // The first character must be a digit. That keeps out a sign, and also "nan" and "inf", which
    // from_chars would accept.
    if (number.empty() || number.front() < '0' || number.front() > '9')
        return std::nullopt;
    double rate = 0;
    // from_chars ignores the locale, which is why a comma was turned into a point first. The fixed
    // format takes no exponent: "25e1" stops at the "e" and fails the test for the end.
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), rate, std::chars_format::fixed);
    if (error != std::errc() || end != number.data() + number.size() || !(rate >= 1 && rate <= 1000))
        return std::nullopt;
    return rate;
}

// 1500 ms at 25 frames a second is 37.5, which becomes frame 38.
int32_t FrameAtTime(int64_t milliseconds, double fps)
{
    return Pinned(static_cast<double>(milliseconds) * fps / 1000.0);
}

// Keeps the moment and changes the count: frame 1000 at 25 fps becomes 959 at 23.976. fileFps must
// not be zero; MovieFrameOfFileFrame checks that before it calls.
int32_t ConvertFrameRate(int32_t frame, double fileFps, double movieFps)
{
    return Pinned(static_cast<double>(frame) * movieFps / fileFps);
}

bool SameFrameRate(double a, double b)
{
    // The tolerance is relative, about 0.0024 at 24 fps, so 23.976 and 23.97602 are the same rate
    // while 23.976 and 24 are not.
    return std::abs(a - b) <= 1e-4 * std::max(a, b);
}

// A rate of zero or less means it is not known, and the frame number then stays as it is.
int32_t MovieFrameOfFileFrame(int32_t frame, double fileFps, double movieFps)
{
    if (fileFps > 0 && movieFps > 0 && !SameFrameRate(fileFps, movieFps))
        return ConvertFrameRate(frame, fileFps, movieFps);
    return frame;
}

SubtitleFileHead ReadSubtitleFileHead(const std::string& path, const TextEncodingChoice& encoding)
{
    SubtitleReader reader;
    reader.Open(path, encoding);
    const std::string head = reader.ReadHead(SubtitleHeadBytes);
    SubtitleFileHead found;
    found.Format = DetectSubtitleFormat(head);
    // Only a frame-based file is searched for a rate. Zero stands for no rate line found, which
    // MovieFrameOfFileFrame takes as a rate not known.
    if (found.Format == SubtitleFormat::FrameBased)
        found.FileFps = FindFrameRateLine(head).value_or(0);
    return found;
}

TimedCueReader::TimedCueReader(SubtitleFormat format) : format_(format)
{}

// Takes one line without its line break and returns the cue that this line completed, if any. In
// several formats that is the cue before, as its end shows only when the next one begins.
std::optional<TimedCue> TimedCueReader::Feed(std::string_view line)
{
    switch (format_) {
    case SubtitleFormat::SubStation:
        return FeedSubStationLine(line);
    case SubtitleFormat::SubViewer:
        return FeedSubViewerLine(line);
    case SubtitleFormat::WebVtt:
        if (line.find('\0') != std::string_view::npos) {
            // WebVTT reads a NUL as U+FFFD, the sign of a character that cannot be shown.
            std::string replaced;
            for (const char c : line)
                replaced += c == '\0' ? std::string_view("\xEF\xBF\xBD") : std::string_view(&c, 1);
            // The replaced text may be local because FeedBlockLine copies what it keeps.
            return FeedBlockLine(replaced);
        }
        return FeedBlockLine(line);
    case SubtitleFormat::Mpl2:
    case SubtitleFormat::TMPlayer:
        return FeedOneLineCue(line);
    default:
        return FeedBlockLine(line);
    }
}

std::optional<TimedCue> TimedCueReader::Finish()
{
    if (open_) {
        std::optional<TimedCue> last = std::move(open_);
        // A moved-from optional still holds a value, so without the reset a second Finish would
        // return an empty cue.
        open_.reset();
        return last;
    }
    if (!inCue_)
        return std::nullopt;
    // No timing line came after the held number, so it was the cue's last line of text and not the
    // number of another cue.
    if (heldNumber_)
        AppendText(*heldNumber_);
    return TakeCue();
}

// Outside a cue, lines are passed over until one holds times; then lines are text until a blank
// line or the next times. A line of digits inside a cue is held back, since only the line after it
// tells whether it is text or the next cue's number.
std::optional<TimedCue> TimedCueReader::FeedBlockLine(std::string_view line)
{
    const bool webVtt = format_ == SubtitleFormat::WebVtt;
    if (skipping_) {
        // A WebVTT cue whose times do not read is left out up to the next blank line.
        skipping_ = !IsBlank(line);
        return std::nullopt;
    }
    if (const auto timing = webVtt ? ParseWebVttCueTiming(line) : ParseCueTiming(line)) {
        // A held number was this new cue's number, even without a blank line before it.
        std::optional<TimedCue> done = inCue_ ? TakeCue() : std::nullopt;
        inCue_ = true;
        cue_.StartMs = timing->first;
        cue_.EndMs = timing->second;
        cue_.TimingLine = std::string(Trim(line));
        return done;
    }
    if (webVtt && line.find("-->") != std::string_view::npos) {
        // Times that do not read: the cue before ends, this one is left out.
        skipping_ = true;
        if (heldNumber_)
            AppendText(*heldNumber_);
        return inCue_ ? TakeCue() : std::nullopt;
    }
    if (!inCue_)
        return std::nullopt; // numbers, cue names, the WebVTT header and its NOTE and STYLE blocks
    if (IsBlank(line)) {
        if (heldNumber_)
            AppendText(*heldNumber_);
        return TakeCue();
    }
    // Another line of text has come, so the held number was text too and goes in first to keep the
    // order. With the lines "7", "8" and then times, the 7 becomes text and the 8 is dropped as a
    // number.
    if (heldNumber_)
        AppendText(*heldNumber_);
    heldNumber_.reset();
    if (IsDigits(Trim(line)))
        heldNumber_ = std::string(line);
    else
        AppendText(line);
    return std::nullopt;
}

// Follows the file's structure and returns true when the line was part of it, a section header or
// a Format line, so that the caller need not look at it further.
bool SubStationEvents::Follow(std::string_view line)
{
    const std::string_view trimmed = Trim(line);
    if (trimmed.starts_with('[')) {
        inEvents_ = EqualsNoCase(trimmed, "[events]");
        return true;
    }
    if (!inEvents_ || !StartsWithNoCase(trimmed, "format:"))
        return false;
    std::string_view names = trimmed.substr(7);
    size_t count = 0;
    // A new Format line replaces the one before entirely; npos marks a field it does not name.
    startField_ = endField_ = std::string_view::npos;
    // Counts the names and notes two positions: "Format: Layer, Start, End, Style, Text" gives
    // start 1, end 2 and five fields. The loop also runs for the last name, which has no comma
    // after it.
    for (bool more = true; more; ++count) {
        const size_t comma = names.find(',');
        more = comma != std::string_view::npos;
        const std::string_view name = Trim(names.substr(0, comma));
        if (EqualsNoCase(name, "start"))
            startField_ = count;
        else if (EqualsNoCase(name, "end"))
            endField_ = count;
        names.remove_prefix(more ? comma + 1 : names.size());
    }
    fieldCount_ = count;
    return true;
}

std::optional<SubStationDialogue> SubStationEvents::Feed(std::string_view line)
{
    if (Follow(line))
        return std::nullopt;
    const std::string_view trimmed = Trim(line);
    // The last field is the text, so Start and End must both come before it. A field the Format
    // line left out is npos and fails the same test.
    const size_t timeFields = fieldCount_ > 0 ? fieldCount_ - 1 : 0;
    if (!inEvents_ || !StartsWithNoCase(trimmed, "dialogue:") || startField_ >= timeFields ||
        endField_ >= timeFields)
        return std::nullopt;
    // The text is the last field and may hold commas: it is what follows the other fields.
    const size_t fieldsAt = static_cast<size_t>(trimmed.data() - line.data()) + 9;
    std::string_view rest = line.substr(fieldsAt);
    SubStationDialogue dialogue;
    std::vector<std::string_view>& fields = dialogue.Fields;
    // Cuts all fields but the last. With five fields, "Dialogue:
    // 0,0:00:01.00,0:00:02.00,Default,Hello, you" gives four by commas and "Hello, you" whole. Too
    // few commas refuse the line.
    while (fields.size() + 1 < fieldCount_) {
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos)
            return std::nullopt;
        fields.push_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    fields.push_back(rest);
    const std::optional<int64_t> start = ParseSubStationTime(fields[startField_]);
    const std::optional<int64_t> end = ParseSubStationTime(fields[endField_]);
    if (!start || !end)
        return std::nullopt;
    dialogue.StartField = startField_;
    dialogue.EndField = endField_;
    dialogue.StartMs = *start;
    dialogue.EndMs = *end;
    return dialogue;
}

std::optional<TimedCue> TimedCueReader::FeedSubStationLine(std::string_view line)
{
    const std::optional<SubStationDialogue> dialogue = events_.Feed(line);
    if (!dialogue)
        return std::nullopt;
    const std::string_view text = dialogue->Fields.back();
    TimedCue cue;
    cue.StartMs = dialogue->StartMs;
    cue.EndMs = dialogue->EndMs;
    // The fields are views into line, so the distance to the text is the length of everything
    // before it, the last comma included.
    cue.TimingLine = std::string(line.substr(0, static_cast<size_t>(text.data() - line.data())));
    cue.Text = std::string(text.substr(0, CueTextLimit));
    return cue;
}

std::optional<TimedCue> TimedCueReader::FeedSubViewerLine(std::string_view line)
{
    if (const auto timing = ParseSubViewerTiming(line)) {
        std::optional<TimedCue> done = inCue_ ? TakeCue() : std::nullopt;
        inCue_ = true;
        cue_.StartMs = timing->first;
        cue_.EndMs = timing->second;
        cue_.TimingLine = std::string(Trim(line));
        return done;
    }
    if (const std::optional<int64_t> time = ParseSubViewerTime(line)) {
        // SubViewer 1: a time before the text starts a cue, one after it ends it.
        if (inCue_ && openEnded_) {
            // "[00:00:10]", text, "[00:00:12]" gives 10000 to 12000 ms. An end earlier than the
            // start is raised to the start.
            cue_.EndMs = std::max(*time, cue_.StartMs);
            openEnded_ = false;
            return TakeCue();
        }
        // A cue still open here had both its times, so this time begins another. TakeCue clears
        // openEnded_ and must run before it is set below.
        std::optional<TimedCue> done = inCue_ ? TakeCue() : std::nullopt;
        inCue_ = true;
        openEnded_ = true;
        cue_.StartMs = *time;
        // A provisional end, kept only if no further time comes before Finish or before a line
        // with both times.
        cue_.EndMs = *time + OpenCueMs;
        cue_.TimingLine = std::string(Trim(line));
        return done;
    }
    if (!inCue_)
        return std::nullopt; // headers, [COLF] and the like, the script's marks
    if (IsBlank(line)) {
        if (openEnded_)
            return std::nullopt; // SubViewer 1 ends a cue by its time only
        return TakeCue();
    }
    AppendText(SubViewerText(Trim(line)));
    return std::nullopt;
}

std::optional<TimedCue> TimedCueReader::FeedOneLineCue(std::string_view line)
{
    const std::optional<OneLineCue> parsed =
        format_ == SubtitleFormat::Mpl2 ? ParseMpl2Line(line) : ParseTMPlayerLine(line);
    if (!parsed)
        return std::nullopt;
    // The text is limited before the conversion and again when stored, as line breaks and italic
    // marks can make it longer.
    const std::string text = OneLineCueText(parsed->Text.substr(0, CueTextLimit));
    // TMPlayer gives the lines of one subtitle one by one, each with the same time.
    if (open_ && openEnded_ && !parsed->EndMs && open_->StartMs == parsed->StartMs) {
        AppendLimited(open_->Text, text);
        return std::nullopt;
    }
    // The cue before is handed on once this line has told when it ends.
    const int64_t lasting = format_ == SubtitleFormat::TMPlayer ? TMPlayerLineMs : OpenCueMs;
    std::optional<TimedCue> done = std::move(open_);
    // An open end becomes the next cue's start, but no earlier than its own start and no later
    // than the time it may last. A cue at 5000 followed by one at 7000 ends at 7000 if it may last
    // that long; followed by one at 4000 it ends at 5000.
    if (done && openEnded_)
        done->EndMs = std::clamp(parsed->StartMs, done->StartMs, done->StartMs + lasting);
    open_.emplace();
    open_->StartMs = parsed->StartMs;
    open_->EndMs = parsed->EndMs.value_or(parsed->StartMs + lasting);
    open_->TimingLine = std::string(parsed->Timing);
    open_->Text = text.substr(0, CueTextLimit);
    // Set last, because up to here openEnded_ still speaks of the cue before.
    openEnded_ = !parsed->EndMs;
    return done;
}

void TimedCueReader::AppendText(std::string_view line)
{
    AppendLimited(cue_.Text, line);
}

void TimedCueReader::AppendLimited(std::string& text, std::string_view line)
{
    if (!text.empty() && text.size() < CueTextLimit)
        text += "\r\n";
    // With one byte left, the line break alone takes text past the limit; the inner min then keeps
    // the unsigned subtraction from wrapping round to a huge length.
    text.append(line.substr(0, CueTextLimit - std::min(text.size(), CueTextLimit)));
}

// Hands out the cue being built and makes the reader ready for the next. A held number is dropped
// here, so a caller for which it is text must append it first.
std::optional<TimedCue> TimedCueReader::TakeCue()
{
    inCue_ = false;
    if (format_ == SubtitleFormat::SubViewer)
        openEnded_ = false;
    heldNumber_.reset();
    TimedCue done = std::move(cue_);
    // A moved-from cue has unspecified text, so a fresh one takes its place and the next cue
    // starts empty.
    cue_ = TimedCue();
    return done;
}

CueTimeWriter::CueTimeWriter(SubtitleFormat format, TimeMove move) : format_(format), move_(std::move(move))
{}

// Returns the line with its times passed through Time. A line that does not read as a cue's timing
// comes back unchanged, so a whole file can be sent through line by line.
std::string CueTimeWriter::Rewrite(std::string_view line)
{
    // Works only for views that point into line itself, as those from Trim and the parsers do.
    const auto offset = [line](std::string_view part) {
        return static_cast<size_t>(part.data() - line.data());
    };
    switch (format_) {
    case SubtitleFormat::SubViewer: {
        if (const auto timing = ParseSubViewerTiming(line))
            return std::string(line.substr(0, offset(Trim(line)))) + Time(timing->first) + ',' +
                   Time(timing->second);
        if (const std::optional<int64_t> time = ParseSubViewerTime(line)) {
            const std::string moved = Time(*time); // hh:mm:ss.cc
            // Cuts the last three characters, the hundredths, because this form has whole seconds
            // only: 12990 ms gives "[00:00:12]".
            return std::string(line.substr(0, offset(Trim(line)))) + '[' + moved.substr(0, moved.size() - 3) +
                   ']';
        }
        return std::string(line);
    }
    case SubtitleFormat::SubRip:
    case SubtitleFormat::WebVtt: {
        // This test is what allows the two dereferences below. TakeTimestamp reads each WebVTT
        // time too, with the same value, so one path serves both formats.
        if (!(format_ == SubtitleFormat::WebVtt ? ParseWebVttCueTiming(line) : ParseCueTiming(line)))
            return std::string(line);
        // The same steps as the parse, to find where each time stands.
        std::string_view rest = Trim(line);
        const size_t startAt = offset(rest);
        const int64_t start = *TakeTimestamp(rest);
        const size_t startEnd = offset(rest);
        rest = Trim(rest);
        rest.remove_prefix(rest.starts_with("-->") ? 3 : 2);
        rest = Trim(rest);
        const size_t endAt = offset(rest);
        const int64_t end = *TakeTimestamp(rest);
        // Only the two times are replaced: the arrow with its blanks is copied from the line, and
        // so is what follows the end time.
        return std::string(line.substr(0, startAt)) + Time(start) +
               std::string(line.substr(startEnd, endAt - startEnd)) + Time(end) + std::string(rest);
    }
    case SubtitleFormat::SubStation: {
        // Every line must pass through here, because Feed also learns the field order from the
        // section headers and Format lines.
        const std::optional<SubStationDialogue> dialogue = events_.Feed(line);
        if (!dialogue)
            return std::string(line);
        const std::vector<std::string_view>& fields = dialogue->Fields;
        std::string result(line.substr(0, offset(fields.front())));
        for (size_t n = 0; n + 1 < fields.size(); ++n) {
            result += n == dialogue->StartField ? Time(dialogue->StartMs)
                      : n == dialogue->EndField ? Time(dialogue->EndMs)
                                                : std::string(fields[n]);
            result += ',';
        }
        return result + std::string(fields.back());
    }
    case SubtitleFormat::Mpl2:
    case SubtitleFormat::TMPlayer: {
        const std::optional<OneLineCue> cue =
            format_ == SubtitleFormat::Mpl2 ? ParseMpl2Line(line) : ParseTMPlayerLine(line);
        if (!cue)
            return std::string(line);
        std::string timing;
        if (format_ == SubtitleFormat::Mpl2) {
            // An end left out stays out as "[]", so the cue goes on ending by the same rule as
            // before.
            timing = '[' + Time(cue->StartMs) + "][" + (cue->EndMs ? Time(*cue->EndMs) : std::string()) + ']';
        } else {
            // Timing ends with the line's own separator, which is kept. Tenths after the seconds
            // are not written again.
            timing = Time(cue->StartMs) + cue->Timing.back(); // ":" or "="
        }
        return std::string(line.substr(0, offset(cue->Timing))) + timing +
               std::string(line.substr(offset(cue->Timing) + cue->Timing.size()));
    }
    default:
        return std::string(line);
    }
}

std::string CueTimeWriter::Time(int64_t milliseconds) const
{
    // A time moved past the greatest one its format can write (TMPlayer's two digits of hours,
    // nine digits of any number) is written as that one: beyond it, the line would no longer read
    // as a cue, nor, when it is the first, the file as one of its format.
    constexpr int64_t NineDigits = 999'999'999;
    const int64_t greatest = format_ == SubtitleFormat::TMPlayer ? (99 * 3600 + 59 * 60 + 59) * 1000
                             : format_ == SubtitleFormat::Mpl2   ? NineDigits * 100
                                                                 : NineDigits * 3600 * 1000 + 999;
    // A move to before zero is written as zero, since none of these formats is written with a sign
    // here.
    const int64_t moved = std::clamp<int64_t>(move_(milliseconds), 0, greatest);
    char text[48];
    const auto clock = [&text](int64_t hours, int64_t minutes, int64_t seconds, const char* format,
                               int64_t fraction) {
        std::snprintf(text, sizeof text, format, static_cast<long long>(hours),
                      static_cast<long long>(minutes), static_cast<long long>(seconds),
                      static_cast<long long>(fraction));
    };
    switch (format_) {
    case SubtitleFormat::Mpl2:
        // To the nearest tenth: 4049 ms gives 40 and 4050 gives 41.
        return std::to_string((moved + 50) / 100);
    case SubtitleFormat::TMPlayer: {
        const int64_t seconds = (moved + 500) / 1000;
        // This format string has no place for the fraction; printf ignores arguments left over.
        clock(seconds / 3600, seconds / 60 % 60, seconds % 60, "%02lld:%02lld:%02lld", 0);
        return text;
    }
    case SubtitleFormat::SubViewer: {
        // Rounding comes before the split so that it carries: 59996 ms becomes 6000 hundredths and
        // is written as 00:01:00.00, not with 60 seconds.
        const int64_t hundredths = (moved + 5) / 10;
        const int64_t seconds = hundredths / 100;
        clock(seconds / 3600, seconds / 60 % 60, seconds % 60, "%02lld:%02lld:%02lld.%02lld",
              hundredths % 100);
        return text;
    }
    case SubtitleFormat::SubStation: {
        const int64_t hundredths = (moved + 5) / 10;
        const int64_t seconds = hundredths / 100;
        // The hours are not padded here, unlike SubViewer's, whose bracketed times are read back
        // only with two digits.
        clock(seconds / 3600, seconds / 60 % 60, seconds % 60, "%lld:%02lld:%02lld.%02lld", hundredths % 100);
        return text;
    }
    default: {
        const int64_t seconds = moved / 1000;
        // Milliseconds are written exactly, so nothing is rounded. WebVTT needs the point, as its
        // parser refuses a comma, and SubRip gets the comma.
        clock(seconds / 3600, seconds / 60 % 60, seconds % 60,
              format_ == SubtitleFormat::WebVtt ? "%02lld:%02lld:%02lld.%03lld"
                                                : "%02lld:%02lld:%02lld,%03lld",
              moved % 1000);
        return text;
    }
    }
}
