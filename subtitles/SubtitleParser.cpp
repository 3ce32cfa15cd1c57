#include "subtitles/SubtitleParser.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "subtitles/ConvertFrameNumber.h"

namespace {

// The characters the parse may look at: the first SubtitleLineLength of the line.
std::string_view ParsedPart(const PlayerState& state)
{
    const size_t length = static_cast<size_t>(std::max<int32_t>(state.SubtitleLineLength, 0));
    return std::string_view(state.SubtitleLine).substr(0, length);
}

// Collects the characters from SubtitleCursor up to the next "}" and leaves the cursor right
// after it. At the end of the line the cursor is left just past the end and the result is false.
bool CollectFrameText(PlayerState& state, std::string_view& text)
{
    const std::string_view line = ParsedPart(state);
    const size_t from = static_cast<size_t>(std::max<int32_t>(state.SubtitleCursor, 1) - 1);
    const size_t brace = from < line.size() ? line.find('}', from) : std::string_view::npos;
    if (brace == std::string_view::npos) {
        state.SubtitleCursor = static_cast<int32_t>(std::max(line.size(), from) + 1);
        return false;
    }
    text = line.substr(from, brace - from);
    state.SubtitleCursor = static_cast<int32_t>(brace + 2);
    return true;
}

} // namespace

bool ParseStartFrame(PlayerState& state)
{
    state.SubtitleCursor = 2;
    state.SubtitleLineLength =
        static_cast<int32_t>(std::min(state.SubtitleLine.size(), SubtitleReader::MaxLineLength));
    std::string_view text;
    if (!CollectFrameText(state, text))
        return false;
    state.SubtitleStartFrame = ConvertFrameNumber(text);
    return true;
}

bool ParseEndFrame(PlayerState& state)
{
    // The character after the first "}" is skipped unexamined, even when it is itself a "}".
    if (state.SubtitleCursor <= state.SubtitleLineLength)
        ++state.SubtitleCursor;
    else
        state.SubtitleCursor = std::max(state.SubtitleLineLength, 0) + 1;
    std::string_view text;
    if (!CollectFrameText(state, text))
        return false;
    state.SubtitleEndFrame = ConvertFrameNumber(text);
    return true;
}

void ParseSubtitleText(PlayerState& state)
{
    // clear() keeps the capacity: the tick parses the same line every 10 ms.
    state.SubtitleText.clear();
    const std::string_view line = ParsedPart(state);
    const size_t from = static_cast<size_t>(std::max<int32_t>(state.SubtitleCursor, 1) - 1);
    if (from >= line.size())
        return;
    std::string_view rest = line.substr(from);
    for (;;) {
        const size_t bar = rest.find('|');
        state.SubtitleText.append(rest.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        state.SubtitleText.append("\r\n");
        rest.remove_prefix(bar + 1);
    }
    state.SubtitleCursor = static_cast<int32_t>(line.size() + 1);
}

bool ParseSubtitleLine(PlayerState& state)
{
    if (!ParseStartFrame(state) || !ParseEndFrame(state))
        return false;
    ParseSubtitleText(state);
    return true;
}
