/*
 * Parses one integer in a single pass after leading spaces: the prefix picks the hexadecimal or
 * decimal branch, and each branch checks its range as digits arrive. Any failure goes through
 * Fail, which throws, so no partial value is ever returned.
 */
#include "subtitles/ConvertFrameNumber.h"

#include <QCoreApplication>
#include <string>

namespace {

// A hostile subtitle file can hold a "frame number" megabytes long; quoting all of it would make
// the error box unusable. Real frame texts are far shorter than this.
constexpr size_t QuotedTextLimit = 80;

[[noreturn]] void Fail(std::string_view text)
{
    // Cut at 80 bytes, not characters; the dots are added only when something was cut.
    std::string quoted(text.substr(0, QuotedTextLimit));
    if (text.size() > QuotedTextLimit)
        quoted += "...";
    throw ConvertError(QCoreApplication::translate("ConvertFrameNumber", "'%1' is not a valid integer value")
                           .arg(QString::fromUtf8(quoted))
                           .toStdString());
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

int32_t ConvertFrameNumber(std::string_view text)
{
    size_t i = 0;
    // Only spaces are skipped; a tab is left in place and fails as a non-digit.
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::string_view rest = text.substr(i);

    size_t digitsAt = 0;
    bool hexadecimal = false;
    // The two-character prefixes come first: "0x1F" starts with "0", which the one-character test
    // would not recognise, and it would then fail as decimal at the "x".
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        hexadecimal = true;
        digitsAt = 2;
    } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        hexadecimal = true;
        digitsAt = 1;
    }

    if (hexadecimal) {
        const std::string_view digits = rest.substr(digitsAt);
        if (digits.empty())
            Fail(text);
        uint32_t value = 0;
        int significant = 0;
        for (char c : digits) {
            const int digit = HexDigitValue(c);
            if (digit < 0)
                Fail(text);
            // Leading zeros are not counted, so "$0000000012" passes and gives 18. The check below
            // runs before the shift, so no set bit is pushed out of the 32.
            if (significant > 0 || digit != 0)
                ++significant;
            if (significant > 8)
                Fail(text);
            value = (value << 4) | static_cast<uint32_t>(digit);
        }
        return static_cast<int32_t>(value);
    }

    bool negative = false;
    size_t at = 0;
    // A sign belongs to decimal only: "-$10" comes here and fails at the "$".
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        at = 1;
    }
    const std::string_view digits = rest.substr(at);
    if (digits.empty())
        Fail(text);
    // The magnitude is held in 64 bits and checked at every digit, so it never overflows.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            Fail(text);
        magnitude = magnitude * 10 + (c - '0');
        // "2147483648" fails at its last digit, while "-2147483648" just meets its limit and
        // passes.
        if (magnitude > limit)
            Fail(text);
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}
