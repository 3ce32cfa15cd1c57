#include "subtitles/SubtitleDisplayText.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "subtitles/TextEncoding.h"

namespace {

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes keep their C1 code points.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString FromWindows1252(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        text.append(c >= 0x80 && c <= 0x9F ? QChar(Cp1252High[c - 0x80]) : QChar(c));
    }
    return text;
}

// The band shows a few lines at most; a hostile file's megabyte-long subtitle would only cost
// seconds of text layout for nothing that can be seen. So the label gets at most this many bytes
// and line breaks, cut between two UTF-8 sequences.
constexpr size_t ShownBytesLimit = SubtitleShownBytesLimit;
constexpr int ShownLineBreaksLimit = 100;

std::string_view VisiblePart(std::string_view bytes)
{
    size_t cut = std::min(bytes.size(), ShownBytesLimit);
    int breaks = 0;
    for (size_t at = bytes.find("\r\n"); at < cut; at = bytes.find("\r\n", at + 2)) {
        if (++breaks > ShownLineBreaksLimit) {
            cut = at;
            break;
        }
    }
    for (int back = 0;
         back < 3 && cut > 0 && cut < bytes.size() && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80;
         ++back)
        --cut;
    return bytes.substr(0, cut);
}

} // namespace

QString SubtitleDisplayText(std::string_view bytes)
{
    const std::string_view shown = VisiblePart(bytes);
    QString text = IsValidUtf8(shown) ? QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()))
                                      : FromWindows1252(shown);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
