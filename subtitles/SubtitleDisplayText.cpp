#include "subtitles/SubtitleDisplayText.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (static_cast<size_t>(end - p) < length || p[1] < low || p[1] > high)
            return false;
        for (size_t i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += length;
    }
    return true;
}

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
