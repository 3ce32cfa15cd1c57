#include "subtitles/SubtitleFormats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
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

bool IsDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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
    while (n < text.size() && n < 9 && text[n] >= '0' && text[n] <= '9')
        value = value * 10 + (text[n++] - '0');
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
        for (; digits < 3; ++digits)
            milliseconds *= 10;
        for (; digits > 3; --digits)
            milliseconds /= 10;
    }
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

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
    const size_t first = line.find('}', 1);
    return first != std::string_view::npos && line.find('}', first + 2) != std::string_view::npos;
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
    head = head.substr(0, std::min(head.find('\x1A'), head.size()));
    std::vector<std::string_view> lines;
    constexpr size_t LinesLooked = 200;
    while (!head.empty() && lines.size() < LinesLooked) {
        const size_t end = std::min(head.find_first_of("\r\n"), head.size());
        lines.push_back(head.substr(0, end));
        head.remove_prefix(end);
        if (head.starts_with("\r\n"))
            head.remove_prefix(2);
        else if (!head.empty())
            head.remove_prefix(1);
    }
    const auto first =
        std::find_if(lines.begin(), lines.end(), [](std::string_view l) { return !IsBlank(l); });
    if (first == lines.end())
        return SubtitleFormat::FrameBased;
    const std::string_view line = Trim(*first);
    if (line.starts_with("WEBVTT") && (line.size() == 6 || IsBlankChar(line[6])))
        return SubtitleFormat::WebVtt;
    if (IsSubStationSection(line))
        return SubtitleFormat::SubStation;
    if (ParseCueTiming(line) || (IsDigits(line) && first + 1 != lines.end() && ParseCueTiming(first[1])))
        return SubtitleFormat::SubRip;
    if (std::any_of(first, lines.end(), HasFrameShape))
        return SubtitleFormat::FrameBased;
    return SubtitleFormat::Unknown;
}

std::optional<std::pair<int64_t, int64_t>> ParseCueTiming(std::string_view line)
{
    line = Trim(line);
    const std::optional<int64_t> start = TakeTimestamp(line);
    if (!start)
        return std::nullopt;
    line = Trim(line);
    if (!line.starts_with("-->"))
        return std::nullopt;
    line = Trim(line.substr(3));
    const std::optional<int64_t> end = TakeTimestamp(line);
    if (!end || (!line.empty() && !IsBlankChar(line.front())))
        return std::nullopt;
    return std::make_pair(*start, *end);
}

std::optional<int64_t> ParseSubStationTime(std::string_view text)
{
    text = Trim(text);
    const std::optional<int64_t> time = TakeTimestamp(text);
    if (!time || !text.empty())
        return std::nullopt;
    return time;
}

std::optional<double> ParseFrameRateText(std::string_view text)
{
    text = Trim(text);
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    if (number.empty() || number.front() < '0' || number.front() > '9')
        return std::nullopt;
    double rate = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), rate, std::chars_format::fixed);
    if (error != std::errc() || end != number.data() + number.size() || !(rate >= 1 && rate <= 1000))
        return std::nullopt;
    return rate;
}

int32_t FrameAtTime(int64_t milliseconds, double fps)
{
    return Pinned(static_cast<double>(milliseconds) * fps / 1000.0);
}

int32_t ConvertFrameRate(int32_t frame, double fileFps, double movieFps)
{
    return Pinned(static_cast<double>(frame) * movieFps / fileFps);
}

bool SameFrameRate(double a, double b)
{
    return std::abs(a - b) <= 1e-4 * std::max(a, b);
}

TimedCueReader::TimedCueReader(SubtitleFormat format) : format_(format)
{}

std::optional<TimedCue> TimedCueReader::Feed(std::string_view line)
{
    return format_ == SubtitleFormat::SubStation ? FeedSubStationLine(line) : FeedBlockLine(line);
}

std::optional<TimedCue> TimedCueReader::Finish()
{
    if (!inCue_)
        return std::nullopt;
    if (heldNumber_)
        AppendText(*heldNumber_);
    return TakeCue();
}

std::optional<TimedCue> TimedCueReader::FeedBlockLine(std::string_view line)
{
    if (const auto timing = ParseCueTiming(line)) {
        // A held number was this new cue's number, even without a blank line before it.
        std::optional<TimedCue> done = inCue_ ? TakeCue() : std::nullopt;
        inCue_ = true;
        cue_.StartMs = timing->first;
        cue_.EndMs = timing->second;
        cue_.TimingLine = std::string(Trim(line));
        return done;
    }
    if (!inCue_)
        return std::nullopt; // numbers, cue names, the WebVTT header and its NOTE and STYLE blocks
    if (IsBlank(line)) {
        if (heldNumber_)
            AppendText(*heldNumber_);
        return TakeCue();
    }
    if (heldNumber_)
        AppendText(*heldNumber_);
    heldNumber_.reset();
    if (IsDigits(Trim(line)))
        heldNumber_ = std::string(line);
    else
        AppendText(line);
    return std::nullopt;
}

std::optional<TimedCue> TimedCueReader::FeedSubStationLine(std::string_view line)
{
    const std::string_view trimmed = Trim(line);
    if (trimmed.starts_with('[')) {
        inEvents_ = EqualsNoCase(trimmed, "[events]");
        return std::nullopt;
    }
    if (!inEvents_)
        return std::nullopt;
    if (StartsWithNoCase(trimmed, "format:")) {
        std::string_view names = trimmed.substr(7);
        size_t count = 0;
        startField_ = endField_ = std::string_view::npos;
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
        return std::nullopt;
    }
    if (!StartsWithNoCase(trimmed, "dialogue:") || startField_ >= fieldCount_ || endField_ >= fieldCount_)
        return std::nullopt;
    // The text is the last field and may hold commas: it is what follows the other fields.
    const size_t fieldsAt = static_cast<size_t>(trimmed.data() - line.data()) + 9;
    std::string_view rest = line.substr(fieldsAt);
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < fieldCount_) {
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos)
            return std::nullopt;
        fields.push_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    const std::optional<int64_t> start = ParseSubStationTime(fields[startField_]);
    const std::optional<int64_t> end = ParseSubStationTime(fields[endField_]);
    if (!start || !end)
        return std::nullopt;
    TimedCue cue;
    cue.StartMs = *start;
    cue.EndMs = *end;
    cue.TimingLine = std::string(line.substr(0, static_cast<size_t>(rest.data() - line.data())));
    cue.Text = std::string(rest.substr(0, CueTextLimit));
    return cue;
}

void TimedCueReader::AppendText(std::string_view line)
{
    std::string& text = cue_.Text;
    if (!text.empty() && text.size() < CueTextLimit)
        text += "\r\n";
    text.append(line.substr(0, CueTextLimit - std::min(text.size(), CueTextLimit)));
}

std::optional<TimedCue> TimedCueReader::TakeCue()
{
    inCue_ = false;
    heldNumber_.reset();
    TimedCue done = std::move(cue_);
    cue_ = TimedCue();
    return done;
}
