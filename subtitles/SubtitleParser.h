#pragma once

#include "core/PlayerState.h"
#include "subtitles/ConvertError.h"

// The subtitle line parser. A line reads "{100}{250}Hello|world": the start frame, the end frame,
// each closed by "}", then the text, in which "|" is a line break. The opening marks are skipped
// by position and never examined, so "x100}y250}Hello" parses alike.
//
// The steps work on the line in hand (SubtitleLine) and carry the 1-based SubtitleCursor from one
// to the next; they never look beyond the line's end. A frame step returns false when the line
// ends before its "}" (the line is malformed; the frame keeps its previous value). A frame text
// that is not a number raises ConvertError and leaves the frame unchanged.

// Reads the start frame from character 2 up to the first "}"; begins a parse of the line.
[[nodiscard]] bool ParseStartFrame(PlayerState& state);
// Skips the character after the first "}", then reads the end frame up to the next "}".
[[nodiscard]] bool ParseEndFrame(PlayerState& state);
// The rest of the line into SubtitleText, every "|" turned into CR LF. Cannot fail.
void ParseSubtitleText(PlayerState& state);
// The three steps in order, stopping at the first failure.
[[nodiscard]] bool ParseSubtitleLine(PlayerState& state);
