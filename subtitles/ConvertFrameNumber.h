#pragma once

#include <cstdint>
#include <string_view>

#include "subtitles/ConvertError.h"

// The one text-to-integer conversion of the program's own data (subtitle frames and the subtitle
// delay). Accepts, after leading spaces (character 32 only):
//   decimal: an optional "+" or "-", one or more digits, within the 32-bit signed range;
//   hexadecimal: "$", "x", "X", "0x" or "0X", then at most eight significant hexadecimal digits,
//   the 32-bit pattern taken as signed ("$FFFFFFFF" is -1).
// Nothing may follow the digits. Anything else raises ConvertError.
int32_t ConvertFrameNumber(std::string_view text);
