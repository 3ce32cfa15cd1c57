/*
 * Checks how a subtitle's raw bytes become the text shown: line ends become single newlines, and
 * the bytes are read as UTF-8 if all of them are valid, otherwise as Windows-1252. Markup passes
 * through as it is. A second test covers the limits on lines and bytes.
 */
#include <gtest/gtest.h>

#include "subtitles/SubtitleDisplayText.h"

namespace {

struct Display
{
    std::string Bytes;
    QString Shown;
};

void PrintTo(const Display& c, std::ostream* out)
{
    *out << testing::PrintToString(c.Bytes);
}

class SubtitleDisplayTextTest : public testing::TestWithParam<Display>
{};

TEST_P(SubtitleDisplayTextTest, ShowsUtf8WhenValidOtherwiseWindows1252)
{
    EXPECT_EQ(SubtitleDisplayText(GetParam().Bytes), GetParam().Shown);
}

// The choice is made for the text as a whole, with no replacement characters: the surrogate's
// bytes ED A0 80 come out as three characters, the last a euro sign. Bytes that Windows-1252
// leaves undefined, such as 0x81, keep their number as the code point.
INSTANTIATE_TEST_SUITE_P(
    Texts, SubtitleDisplayTextTest,
    testing::Values(Display{"Hello & <b>you</b>", QStringLiteral("Hello & <b>you</b>")},
                    Display{"Hello\r\nworld\r\n", QStringLiteral("Hello\nworld\n")},
                    Display{"caf\xC3\xA9", QStringLiteral(u"caf\u00E9")},
                    Display{"\xF0\x9F\x98\x80", QStringLiteral(u"\U0001F600")},
                    Display{"caf\xE9", QStringLiteral(u"caf\u00E9")},                   // Windows-1252
                    Display{"\x80 \x9F \x81", QStringLiteral(u"\u20AC \u0178 \u0081")}, // its 0x80..0x9F
                    Display{"caf\xC3", QStringLiteral(u"caf\u00C3")},                   // cut UTF-8 sequence
                    Display{"\xC0\xAF", QStringLiteral(u"\u00C0\u00AF")},               // overlong form
                    Display{"\xED\xA0\x80", QStringLiteral(u"\u00ED\u00A0\u20AC")},     // surrogate
                    Display{"\xF4\x90\x80\x80", QStringLiteral(u"\u00F4\u0090\u20AC\u20AC")}, // > U+10FFFF
                    Display{"\xC3\xA9\xE9",
                            QStringLiteral(u"\u00C3\u00A9\u00E9")})); // one bad byte: all 1252

} // namespace

namespace {

TEST(SubtitleDisplayText, HugeTextIsCutFarBeyondWhatTheBandShows)
{
    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "line\r\n";
    EXPECT_EQ(SubtitleDisplayText(lines).count(QLatin1Char('\n')), 100);

    // Cut at 32 KiB, between two UTF-8 sequences, so the text stays UTF-8.
    std::string words;
    // Each word is six bytes but five characters, so 32 KiB holds about 27,300 characters; more
    // than 20000 below shows that the cut does not come much too early.
    while (words.size() < 100000)
        words += "caf\xC3\xA9 ";
    const QString shown = SubtitleDisplayText(words);
    EXPECT_LE(shown.toUtf8().size(), 32 * 1024);
    EXPECT_GT(shown.size(), 20000);
    EXPECT_TRUE(shown.startsWith(QStringLiteral(u"caf\u00E9 caf\u00E9")));
    // U+00C3 would appear if the cut text had been read as Windows-1252.
    EXPECT_FALSE(shown.contains(QChar(0xC3)));
}

} // namespace
