#include "subtitles/SubtitleParser.h"

#include <algorithm>

#include "subtitles/ConvertFrameNumber.h"
#include "subtitles/SubtitleReader.h"

namespace {

std::string BarsAsLineBreaks(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '|')));
    for (;;) {
        const size_t bar = text.find('|');
        result.append(text.substr(0, bar));
        if (bar == std::string_view::npos)
            return result;
        result.append("\r\n");
        text.remove_prefix(bar + 1);
    }
}

// Blanks around a frame number ("{ 10 }") are the writer's layout, not part of the number.
std::string_view FrameText(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<ParsedSubtitleLine> ParseSubtitleLine(std::string_view line)
{
    line = line.substr(0, SubtitleReader::MaxLineLength);
    // The first character opens the start frame, whatever it is.
    const size_t startClose = line.find('}', 1);
    if (startClose == std::string_view::npos)
        return std::nullopt;
    ParsedSubtitleLine parsed;
    parsed.StartFrame = ConvertFrameNumber(FrameText(line.substr(1, startClose - 1)));
    // The character after the first "}" opens the end frame, whatever it is.
    const size_t endFrom = startClose + 2;
    const size_t endClose = line.find('}', endFrom);
    if (endClose == std::string_view::npos)
        return std::nullopt;
    parsed.EndFrame = ConvertFrameNumber(FrameText(line.substr(endFrom, endClose - endFrom)));
    parsed.Text = BarsAsLineBreaks(line.substr(endClose + 1));
    return parsed;
}
