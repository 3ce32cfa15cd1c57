#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "subtitles/ConvertError.h"

// The subtitle line parser. A line reads "{100}{250}Hello|world": the start frame, the end frame,
// each closed by "}", then the text, in which "|" is a line break. The opening marks are skipped
// by position and never examined, so "x100}y250}Hello" parses alike; so is the character after
// the first "}", even when it is itself a "}".

struct ParsedSubtitleLine
{
    int32_t StartFrame = 0;
    int32_t EndFrame = 0;
    std::string Text; // the line's text part, every "|" turned into CR LF
};

// The frames and the text of a line; no value when the line ends before the "}" that closes either
// frame (a malformed line). Blanks around a frame number are allowed. A frame text that is not
// a number raises ConvertError; the start frame's is converted before the end frame is looked
// for. Only the first SubtitleReader::MaxLineLength bytes are looked at, as many as the reader
// ever hands out.
std::optional<ParsedSubtitleLine> ParseSubtitleLine(std::string_view line);
