/*
 * Checks how subtitle markup becomes the text to show: styles turn into a small set of HTML tags,
 * and codes that give no style vanish. The table cases share one test body, which hands the raw
 * bytes and the format to ShowSubtitleMarkup and compares the text and the flag that tells rich
 * from plain. Separate tests pass several subtitles to be shown at once, and oversized input whose
 * surplus is counted in Cut.
 */
#include <gtest/gtest.h>

#include "subtitles/SubtitleMarkup.h"

namespace {

struct Markup
{
    SubtitleFormat Format;
    std::string Bytes;
    QString Shown; // the rich text without its frame, or the plain text
    // Plain text is left unescaped, so with a wrong flag its "<b>" would act as a style, or rich
    // text would show its tags as letters.
    bool Rich;
};

void PrintTo(const Markup& c, std::ostream* out)
{
    *out << testing::PrintToString(c.Bytes);
}

class SubtitleMarkupTest : public testing::TestWithParam<Markup>
{};

// With white-space:pre, runs of blanks keep their width and long lines do not wrap. The cases
// spell out only what stands inside this block.
QString Framed(const QString& html)
{
    return QStringLiteral("<div style=\"white-space:pre\">") + html + QStringLiteral("</div>");
}

TEST_P(SubtitleMarkupTest, ShowsStylesNeverTags)
{
    const Markup& c = GetParam();
    const ShownSubtitle shown = ShowSubtitleMarkup(c.Bytes, c.Format);
    EXPECT_EQ(shown.Rich, c.Rich);
    EXPECT_EQ(shown.Text, c.Rich ? Framed(c.Shown) : c.Shown);
}

constexpr auto FrameBased = SubtitleFormat::FrameBased;
constexpr auto SubRip = SubtitleFormat::SubRip;
constexpr auto WebVtt = SubtitleFormat::WebVtt;
constexpr auto SubStation = SubtitleFormat::SubStation;

// Colours are written blue, green, red, so $0000FF comes out as #ff0000. Tags are closed before
// each <br>, so a style set by an upper-case Y is opened anew on the next line. Codes such as
// {f:Arial} yield no tag but still make the result rich.
INSTANTIATE_TEST_SUITE_P(
    FrameBasedText, SubtitleMarkupTest,
    testing::Values(
        Markup{FrameBased, "Tom & Jerry <b>\r\n{not a code}", "Tom & Jerry <b>\n{not a code}", false},
        Markup{FrameBased, "{y:i}Hi & <bye>\r\nplain", "<i>Hi &amp; &lt;bye&gt;</i><br>plain", true},
        Markup{FrameBased, "{Y:b}{c:$0000FF}red\r\nbold",
               "<font color=\"#ff0000\"><b>red</b></font><br><b>bold</b>", true},
        Markup{FrameBased, "{y:i,u}{f:Arial}{s:20}x", "<i><u>x</u></i>", true},
        // Codes anywhere in a line, from where they stand; a lower-case one for its own line only.
        Markup{FrameBased, "Hello, {c:$0000FF}world!", "Hello, <font color=\"#ff0000\">world!</font>", true},
        Markup{FrameBased, "a {y:i}b\r\nc", "a <i>b</i><br>c", true},
        Markup{FrameBased, "a{Y:b}b\r\nc{y:I}d", "a<b>b</b><br><b>c</b><b><i>d</i></b>", true},
        Markup{FrameBased, "{f:Arial}{s:12}{P:0}{H:PL}{o:1,2}plain {F:x}end", "plain end", true},
        Markup{FrameBased, "{1}{2} and {x:unclosed", "{1}{2} and {x:unclosed", false},
        Markup{SubtitleFormat::Mpl2, "one\r\n{y:i}two", "one<br><i>two</i>", true},
        Markup{SubtitleFormat::TMPlayer, "plain", "plain", false}));

// These results are rich even without a tag, so "a < b" comes out escaped. A "<" before a digit or
// without its ">" is text. A tag that gives no style goes but its content stays, as with
// <marquee>. WebVTT entities are decoded first, so &nbsp; becomes U+00A0.
INSTANTIATE_TEST_SUITE_P(
    SubRipText, SubtitleMarkupTest,
    testing::Values(
        Markup{SubRip, "<i>Hello</i>\r\n<b>big</b> <u>u</u>", "<i>Hello</i><br><b>big</b> <u>u</u>", true},
        Markup{SubRip, "<font color=\"#00ff00\">green</font> x", "<font color=\"#00ff00\">green</font> x",
               true},
        Markup{SubRip, "<FONT COLOR=red>r</FONT>", "<font color=\"red\">r</font>", true},
        Markup{SubRip, "<font color=\"javascript:x\">c</font>", "c", true},
        Markup{SubRip, "{\\an8}<marquee>Top</marquee>", "Top", true},
        Markup{SubRip, "a < b && c > d", "a &lt; b &amp;&amp; c &gt; d", true},
        Markup{SubRip, "1 <2 and <i", "1 &lt;2 and &lt;i", true},
        Markup{SubRip, "2<3 and 4>1, I <3 you >:)", "2&lt;3 and 4&gt;1, I &lt;3 you &gt;:)", true},
        Markup{WebVtt, "<v Joe>Hi</v> <c.loud>there</c> <00:01.000>&amp; &lt;3&nbsp;!",
               QStringLiteral(u"Hi there &amp; &lt;3\u00A0!"), true},
        Markup{WebVtt, "<i>caf\xC3\xA9</i>", QStringLiteral(u"<i>caf\u00E9</i>"), true}));

// Here too blue comes first, so &H0000FF& gives #ff0000. The code \r ends bold and colour at once,
// \N and \n both break the line, and an unclosed brace stays as text.
INSTANTIATE_TEST_SUITE_P(SubStationText, SubtitleMarkupTest,
                         testing::Values(Markup{SubStation, "{\\i1}Hello{\\i0} world\\Nnext\\nlast",
                                                "<i>Hello</i> world<br>next<br>last", true},
                                         Markup{SubStation, "{\\b1\\c&H0000FF&}red bold{\\r}plain",
                                                "<font color=\"#ff0000\"><b>red bold</b></font>plain", true},
                                         Markup{SubStation, "{\\pos(10,20)\\fad(1,2)}a\\hb {\\u1}u",
                                                QStringLiteral(u"a\u00A0b <u>u</u>"), true},
                                         Markup{SubStation, "5 < 6 {unclosed", "5 &lt; 6 {unclosed", true}));

// Subtitles shown together: each on lines of its own, none carrying its style into the next, an
// empty one taking no line; plain text while none has a code.
TEST(SubtitleMarkupTogether, EachStartsOnItsOwnLineInThePlainStyle)
{
    using Texts = std::vector<std::string_view>;
    // The empty middle entry adds no <br>, and the italic is closed before the join.
    EXPECT_EQ(ShowSubtitleMarkup(Texts{"{\\i1}Sign", "", "Talk\\Nmore"}, SubStation).Text,
              Framed(QStringLiteral("<i>Sign</i><br>Talk<br>more")));
    EXPECT_EQ(ShowSubtitleMarkup(Texts{"<b>open", "next"}, SubRip).Text,
              Framed(QStringLiteral("<b>open</b><br>next")));
    // The upper-case Y carries over the line end inside its own subtitle but stops before Other.
    EXPECT_EQ(ShowSubtitleMarkup(Texts{"{Y:i}all\r\nof it", "Other"}, FrameBased).Text,
              Framed(QStringLiteral("<i>all</i><br><i>of it</i><br>Other")));
    const ShownSubtitle plain = ShowSubtitleMarkup(Texts{"Tom & Jerry", "a|b <i>"}, FrameBased);
    EXPECT_FALSE(plain.Rich);
    EXPECT_EQ(plain.Text, QStringLiteral("Tom & Jerry\na|b <i>"));
    EXPECT_TRUE(ShowSubtitleMarkup(Texts{"", ""}, SubRip).Text.isEmpty());
}

// A hostile subtitle costs only what the band can show: lines past 100, characters past 1000 of a
// line and style changes past 256 are cut and counted; the text before the cut is kept.
TEST(SubtitleMarkupBounds, WhatTheBandCannotShowIsCutAndCounted)
{
    std::string breaks;
    for (int k = 0; k < 10000; ++k)
        breaks += "a\\N";
    const ShownSubtitle lines = ShowSubtitleMarkup(breaks, SubStation);
    // 10000 breaks make 10001 lines, the last one empty. The 100 lines kept have 99 breaks between
    // them, and 10001 - 100 = 9901 are cut.
    EXPECT_EQ(lines.Text.count(QStringLiteral("<br>")), 99);
    EXPECT_EQ(lines.Cut.Lines, 10000 - 99);
    EXPECT_TRUE(lines.Text.contains(QStringLiteral("a<br>a<br>")));

    std::string tags;
    for (int k = 0; k < 1000; ++k)
        tags += "{\\i1}a{\\i0}b";
    const ShownSubtitle styled = ShowSubtitleMarkup(tags, SubStation);
    // Each round has two style changes, so 2000 in all. The 256 kept alternate between on and off,
    // which gives 128 openings; codes past the limit are still removed from the text, not shown as
    // letters.
    EXPECT_EQ(styled.Cut.Tags, 2000 - 256);
    EXPECT_EQ(styled.Text.count(QStringLiteral("<i>")), 128);
    EXPECT_EQ(styled.Cut.Chars, 1000); // one line of 2000 characters
    EXPECT_FALSE(styled.Text.contains(QLatin1Char('{')));

    const ShownSubtitle wide = ShowSubtitleMarkup(std::string(5000, 'w') + "\r\nnext", FrameBased);
    EXPECT_EQ(wide.Text, QString(1000, QLatin1Char('w')) + QStringLiteral("\nnext"));
    EXPECT_EQ(wide.Cut.Chars, 4000);
}

} // namespace
