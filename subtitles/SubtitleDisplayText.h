#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

// What the subtitle label shows for a subtitle's bytes. Subtitle files carry no encoding: bytes
// that form valid UTF-8 are read as UTF-8, anything else as Windows-1252, the usual 8-bit
// subtitle encoding. The CR LF line breaks become "\n". Everything else is shown as it is, up to
// far more than the band can show (32 KiB and 100 line breaks); the rest is left out.
QString SubtitleDisplayText(std::string_view bytes);

// How many bytes of a subtitle SubtitleDisplayText looks at, at most.
constexpr size_t SubtitleShownBytesLimit = 32 * 1024;
