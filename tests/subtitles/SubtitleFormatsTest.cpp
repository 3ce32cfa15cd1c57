/*
 * Checks how subtitle text is recognised and gathered into timed cues, and how times become frame
 * numbers, working on strings in memory with no subtitle file or player. The stages are tested
 * apart: detection gets the head of a file, the timing parsers get one line, and a TimedCueReader
 * gets its format from the table rather than from detection. A reader is built afresh for each
 * case, takes its lines in order through Feed, and needs Finish at the end to give up a cue still
 * open. The tests share no state that changes, just the constant timing lines T1 and T2.
 */
#include <gtest/gtest.h>

#include "subtitles/SubtitleFormats.h"

namespace {

// One row of the detection table. What is expected is a single verdict, since detection reports a
// format or Unknown and no reason for its choice.
struct Detection
{
    // Becomes the last part of the test's name, so googletest needs it unique within the table and
    // made of letters, digits or underscores.
    std::string Name;
    // The bytes a file begins with, line ends and control characters included, as detection has to
    // cope with them before anything has split the text into lines.
    std::string Head;
    SubtitleFormat Format;
};

// googletest finds this overload through the argument's type and uses it to describe the
// parameter. Without it a failure would print the raw bytes of the struct, or of a head of 70000
// characters.
void PrintTo(const Detection& c, std::ostream* out)
{
    *out << c.Name;
}

class DetectSubtitleFormatTest : public testing::TestWithParam<Detection>
{};

TEST_P(DetectSubtitleFormatTest, TellsTheFormatFromTheContent)
{
    EXPECT_EQ(DetectSubtitleFormat(GetParam().Head), GetParam().Format);
}

// The rows pin down the borders between formats. An empty head counts as FrameBased, while one of
// nothing but blank lines is Unknown. Blank lines before the first text are passed over, but not
// without end: 500 of them still lead to SubRip, 70000 hide the frame line behind them.
// Frame-based is judged by the shape of the braces, not by the numbers, so "{x}{250}bad" belongs
// to it and its bad number is left for a later stage to report. A lone number with no timing line
// after it proves nothing.
INSTANTIATE_TEST_SUITE_P(
    Heads, DetectSubtitleFormatTest,
    testing::Values(
        Detection{"FrameBased", "{100}{250}Hello|world\r\n", SubtitleFormat::FrameBased},
        Detection{"FrameBasedOpeningMarksAnyCharacter", "x100}y250}Hello", SubtitleFormat::FrameBased},
        Detection{"FrameBasedAfterAMalformedLine", "no frames here\r\n{1}{20}x", SubtitleFormat::FrameBased},
        Detection{"FrameBasedWithAFrameThatIsNoNumber", "{x}{250}bad", SubtitleFormat::FrameBased},
        Detection{"Empty", "", SubtitleFormat::FrameBased},
        Detection{"OnlyBlankLines", "\r\n \r\n\t\n", SubtitleFormat::Unknown},
        Detection{"SubRipBehindManyBlankLines",
                  std::string(500, '\n') + "1\n00:00:01,000 --> 00:00:02,000\nHi\n", SubtitleFormat::SubRip},
        Detection{"BlankHeadLongerThanTheLook", std::string(70000, '\n') + "{1}{2}x",
                  SubtitleFormat::Unknown},
        Detection{"SubRipWithAOneDashArrow", "1\n00:00:01,000 -> 00:00:02,000\nHi\n", SubtitleFormat::SubRip},
        Detection{"Mpl2", "[40][80]Hello|/world\n[90][]x\n", SubtitleFormat::Mpl2},
        Detection{"Mpl2WithBlanks", "\n [ 40 ][ 80 ]Hello\n", SubtitleFormat::Mpl2},
        Detection{"TMPlayerColon", "00:01:02:Hello\n", SubtitleFormat::TMPlayer},
        Detection{"TMPlayerEquals", "00:01:02=Hello\n", SubtitleFormat::TMPlayer},
        Detection{"TMPlayerOneDigitHours", "0:01:02:Hello\n", SubtitleFormat::TMPlayer},
        Detection{"NotTMPlayer", "0:1:02:Hello\n", SubtitleFormat::Unknown},
        Detection{"FrameBasedWithBlanksInTheBraces", "{ 10 }{ 20 }Hello\n", SubtitleFormat::FrameBased},
        Detection{"SubRip", "1\r\n00:00:01,000 --> 00:00:02,000\r\nHi\r\n", SubtitleFormat::SubRip},
        Detection{"SubRipWithoutNumbers", "\n\n00:00:01.000 --> 00:00:02.000\n{\\an8}Hi\n",
                  SubtitleFormat::SubRip},
        Detection{"WebVtt", "WEBVTT\n\n00:01.000 --> 00:02.000\nHi\n", SubtitleFormat::WebVtt},
        Detection{"WebVttWithTitle", "WEBVTT - a title\n", SubtitleFormat::WebVtt},
        Detection{"NotWebVtt", "WEBVTTX\n00:01.000 --> 00:02.000\n", SubtitleFormat::Unknown},
        Detection{"SubStation", "[Script Info]\r\nTitle: x\r\n", SubtitleFormat::SubStation},
        Detection{"SubStationEventsFirst",
                  "[events]\nDialogue: 0,0:00:01.00,0:00:02.00,,,0,0,0,,{\\i1}x{\\i0}\n",
                  SubtitleFormat::SubStation},
        Detection{"SubViewer2", "[INFORMATION]\r\n[TITLE]A film\r\n[END INFORMATION]\r\n[SUBTITLE]\r\n",
                  SubtitleFormat::SubViewer},
        Detection{"SubViewer2TimesFirst", "00:00:01.00,00:00:03.00\nHi\n", SubtitleFormat::SubViewer},
        Detection{"SubViewer1", "[TITLE]\nA film\n[BEGIN]\n******** START SCRIPT ********\n",
                  SubtitleFormat::SubViewer},
        Detection{"SubViewer1TimeFirst", "[00:00:01]\nHi\n[00:00:03]\n", SubtitleFormat::SubViewer},
        Detection{"SubViewer1ScriptMark", "******** START SCRIPT ********\n[00:00:01]\n",
                  SubtitleFormat::SubViewer},
        Detection{"StarsAreNoSubViewer", "** a note **\n", SubtitleFormat::Unknown},
        Detection{"Prose", "Hello\r\nworld\r\n", SubtitleFormat::Unknown},
        Detection{"NumberWithoutTiming", "1\r\nHello\r\n", SubtitleFormat::Unknown},
        Detection{"EndMarkBeforeAnything", "\x1A{1}{2}x", SubtitleFormat::FrameBased},
        Detection{"HugeLineWithoutBraces", std::string(70000, 'a'), SubtitleFormat::Unknown}),
    [](const testing::TestParamInfo<Detection>& p) { return p.param.Name; });

// The lenient parser: comma or point before the fraction, one dash or two in the arrow, hours
// optional. It gives both times in milliseconds or nothing at all, so a line with one good time
// yields no half result.
TEST(ParseCueTiming, ReadsBothTimesOrNothing)
{
    using Times = std::optional<std::pair<int64_t, int64_t>>;
    // A fraction is read by its place, not as a whole number: ".5" is 500 ms, and ",1234" is 123
    // ms with the fourth digit dropped, hence 1123. For 01:02:03.004 the sum is 3600000 + 120000 +
    // 3000 + 4 = 3723004. Letters straight after the second time are let through as settings, but
    // "#" there makes the line fail.
    const std::vector<std::pair<std::string, Times>> table = {
        {"00:00:01,000 --> 00:00:02,500", std::make_pair(1000, 2500)},
        {"  01:02:03.004-->01:02:04.5  ", std::make_pair(3723004, 3724500)},
        {"01:02.500 --> 01:03.000 align:start line:0", std::make_pair(62500, 63000)},
        {"00:00:01,000 -> 00:00:02,000", std::make_pair(1000, 2000)},
        {"01:02.500 --> 01:03.000align:start", std::make_pair(62500, 63000)},
        {"100:00:00,000 --> 100:00:01,000", std::make_pair(360000000, 360001000)},
        {"00:00:01 --> 00:00:02", std::make_pair(1000, 2000)},
        {"00:00:01,1234 --> 00:00:02,0", std::make_pair(1123, 2000)},
        {"00:00:01,000 > 00:00:02,000", std::nullopt},
        {"00:00:01,000 --> 00:00:02,000#", std::nullopt},
        {"00:00:01,000 -->", std::nullopt},
        {"1 --> 2", std::nullopt},
        {"00:00:01,000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [line, times] : table)
        EXPECT_EQ(ParseCueTiming(line), times) << line;
}

// WebVTT's times as its parser reads them: two digits of minutes and seconds, three of
// milliseconds, hours of any number of digits and needed when the first number is no minute.
TEST(ParseWebVttCueTiming, ReadsTimesByTheExactDigitCounts)
{
    using Times = std::optional<std::pair<int64_t, int64_t>>;
    // Lines the lenient parser takes are refused here, such as the comma and the one-dash arrow,
    // so the two must not be swapped for each other. Hours may have one digit or three:
    // 1:00:00.000 is 3600000 ms and 100:00:00.000 is 360000000 ms. Settings may still touch the
    // second time, as in "00:02.000line:0".
    const std::vector<std::pair<std::string, Times>> table = {
        {"00:01.000 --> 00:02.500", std::make_pair(1000, 2500)},
        {"01:02:03.004 --> 01:02:04.500 align:start", std::make_pair(3723004, 3724500)},
        {"\t00:01.000-->00:02.000", std::make_pair(1000, 2000)},
        {"1:00:00.000 --> 100:00:00.000", std::make_pair(3600000, 360000000)},
        {"00:01.000 --> 00:02.000line:0", std::make_pair(1000, 2000)},
        {"00:00:01,000 --> 00:00:02,000", std::nullopt}, // a comma is SubRip's
        {"00:01.00 --> 00:02.000", std::nullopt},
        {"00:01.0000 --> 00:02.000", std::nullopt},
        {"0:01.000 --> 00:02.000", std::nullopt}, // one digit: hours, so minutes and seconds follow
        {"00:1.000 --> 00:02.000", std::nullopt},
        {"00:001.000 --> 00:02.000", std::nullopt},
        {"60:00.000 --> 61:00.000", std::nullopt}, // over 59: hours
        {"00:60.000 --> 01:00.000", std::nullopt},
        {"00:00:60.000 --> 00:01:00.000", std::nullopt},
        {"00:01 --> 00:02.000", std::nullopt},
        {"00:01.000 -> 00:02.000", std::nullopt},
        {"00:01.000 --> 00:02.00a", std::nullopt},
        {"00:0a.000 --> 00:02.000", std::nullopt},
        {"x00:01.000 --> 00:02.000", std::nullopt},
        {"00:01.000 -->", std::nullopt},
    };
    for (const auto& [line, times] : table)
        EXPECT_EQ(ParseWebVttCueTiming(line), times) << line;
}

TEST(SubtitleFrames, TimesAndFrameRatesBecomeTheNearestFrame)
{
    // The exact fractions behind the rates usually written 29.97 and 23.976. The short forms drift
    // over a long film, so the expected frames are worked out from these.
    constexpr double Ntsc = 30000.0 / 1001, Film = 24000.0 / 1001;
    EXPECT_EQ(FrameAtTime(1000, 25), 25);
    EXPECT_EQ(FrameAtTime(19, 25), 0); // 0.475 frames
    EXPECT_EQ(FrameAtTime(20, 25), 1); // a half rounds upwards
    // 2 s at this rate are 47.952 frames, so cutting off the fraction would give 47 and show a cue
    // one frame early.
    EXPECT_EQ(FrameAtTime(2000, Film), 48);
    // An hour is 107892.1 frames at the exact rate; at a plain 30 it would be 108000.
    EXPECT_EQ(FrameAtTime(3600000, Ntsc), 107892);
    // The product is about 28 million million frames, far over what int32_t holds. The result
    // stops at the largest value, because converting such a double to int32_t directly is
    // undefined.
    EXPECT_EQ(FrameAtTime(INT64_C(1) << 50, 25), INT32_MAX);

    // 2398 / 23.976 * 25 is 2500.4, which rounds down to 2500.
    EXPECT_EQ(ConvertFrameRate(2398, 23.976, 25), 2500);
    // Negative frames convert too: -25.03 goes to -25, the nearest frame, not down to -26.
    EXPECT_EQ(ConvertFrameRate(-24, 23.976, 25), -25);
    // Held at the largest frame as above, so an end frame that means "very late" stays late and
    // does not wrap to a negative one.
    EXPECT_EQ(ConvertFrameRate(INT32_MAX, 1, 1000), INT32_MAX);
    // The written 23.976 and the exact fraction differ by about 0.00002 and must count as one
    // rate, or a file would be converted for a movie it already fits. The 0.024 up to 24 is a real
    // difference.
    EXPECT_TRUE(SameFrameRate(23.976, Film));
    EXPECT_FALSE(SameFrameRate(23.976, 24));

    // Compared for exact equality, so the parser has to arrive at the very double the compiler
    // makes of the same digits.
    EXPECT_EQ(ParseFrameRateText("23.976"), 23.976);
    EXPECT_EQ(ParseFrameRateText(" 25 "), 25.0);
    // A comma serves as the decimal sign as well as a point.
    EXPECT_EQ(ParseFrameRateText("29,97"), 29.97);
    // A rate line looks like any other subtitle line, so the text has to be a plain number in a
    // believable range. 0.5 and 5000 fall outside it, "1e3" and "25fps" hold more than digits and
    // a decimal sign, and each gives no rate.
    for (const char* text : {"", "Hello", "0.5", "-25", "1e3", "25fps", "5000"})
        EXPECT_EQ(ParseFrameRateText(text), std::nullopt) << text;
}

// A whole file as the reader meets it, and the cues it must yield in order. The third value of
// each expected cue is left empty because that place is not checked.
struct CueFile
{
    std::string Name;
    SubtitleFormat Format;
    // Already split and without line ends, so an empty string here is a blank line.
    std::vector<std::string> Lines;
    std::vector<TimedCue> Cues; // TimingLine is not compared
};

void PrintTo(const CueFile& c, std::ostream* out)
{
    *out << c.Name;
}

class TimedCueReaderTest : public testing::TestWithParam<CueFile>
{};

// Cues are collected from both places the reader can return them, and their times and text are
// then compared in order.
TEST_P(TimedCueReaderTest, GathersTheCuesOfBrokenFilesToo)
{
    TimedCueReader reader(GetParam().Format);
    std::vector<TimedCue> cues;
    for (const std::string& line : GetParam().Lines) {
        // A line can complete the cue before it: in SubRip a new timing line ends the text
        // gathered so far. The result therefore often belongs to earlier lines, not to the one
        // just fed.
        if (auto cue = reader.Feed(line))
            cues.push_back(*cue);
    }
    // Several cases end on a line of text with no blank line after it, and the reader cannot know
    // that nothing follows. Leaving this call out would lose their last cue.
    if (auto cue = reader.Finish())
        cues.push_back(*cue);
    // Stops the test on a mismatch, since the loop below uses one index for both vectors and would
    // run past the end of the shorter.
    ASSERT_EQ(cues.size(), GetParam().Cues.size());
    for (size_t i = 0; i < cues.size(); ++i) {
        SCOPED_TRACE("cue " + std::to_string(i));
        EXPECT_EQ(cues[i].StartMs, GetParam().Cues[i].StartMs);
        EXPECT_EQ(cues[i].EndMs, GetParam().Cues[i].EndMs);
        EXPECT_EQ(cues[i].Text, GetParam().Cues[i].Text);
    }
}

// T1 runs from 1000 to 2000 ms and T2 from 3000 to 4000 ms, which is where the times expected of
// the SubRip cases come from.
const std::string T1 = "00:00:01,000 --> 00:00:02,000";
const std::string T2 = "00:00:03,000 --> 00:00:04,000";

// A number line in SubRip is settled by what follows: "2" right before a timing line is dropped as
// a cue number, "42" before a blank line stays text. MPL2 counts tenths of a second, so [40] is
// 4000 ms; an open end takes the next start (12000), or 4 s when nothing follows (20000 to 24000).
// TMPlayer lines end at the next start but last 3 s at most, and lines with equal starts join into
// one cue. In SubStation the Format line sets the field order, and commas in the last field belong
// to the text.
INSTANTIATE_TEST_SUITE_P(
    Files, TimedCueReaderTest,
    testing::Values(
        CueFile{"SubRip",
                SubtitleFormat::SubRip,
                {"1", T1, "Hello", "world", "", "2", T2, "Second", ""},
                {{1000, 2000, "", "Hello\r\nworld"}, {3000, 4000, "", "Second"}}},
        CueFile{"MissingNumbersAndBlankRuns",
                SubtitleFormat::SubRip,
                {"", "", T1, "Hello", "", "", "", T2, "Second"},
                {{1000, 2000, "", "Hello"}, {3000, 4000, "", "Second"}}},
        CueFile{"NoBlankLineBeforeTheNextCue",
                SubtitleFormat::SubRip,
                {"1", T1, "Hello", "2", T2, "Second"},
                {{1000, 2000, "", "Hello"}, {3000, 4000, "", "Second"}}},
        CueFile{"NumberAsText",
                SubtitleFormat::SubRip,
                {T1, "The answer is", "42", "", T2, "1984", "1985"},
                {{1000, 2000, "", "The answer is\r\n42"}, {3000, 4000, "", "1984\r\n1985"}}},
        CueFile{"EmptyCue",
                SubtitleFormat::SubRip,
                {T1, "", T2, "x"},
                {{1000, 2000, "", ""}, {3000, 4000, "", "x"}}},
        CueFile{"WebVttHeaderNotesAndNames",
                SubtitleFormat::WebVtt,
                {"WEBVTT", "Kind: captions", "", "NOTE a note", "more note", "", "intro",
                 "00:01.000 --> 00:02.000 align:start", "<v Joe>Hi</v>", "", "00:03.500 --> 01:00:04.000",
                 "Bye"},
                {{1000, 2000, "", "<v Joe>Hi</v>"}, {3500, 3604000, "", "Bye"}}},
        CueFile{"WebVttCueWithTimesThatDoNotReadIsLeftOut",
                SubtitleFormat::WebVtt,
                {"WEBVTT", "", "00:01.000 --> 00:02.000", "kept", "00:03.00 --> 00:04.000", "left out", "",
                 "00:05.000 --> 00:06.000", "also kept", "", "00:07.000 --> 00:0x.000", "left out too"},
                {{1000, 2000, "", "kept"}, {5000, 6000, "", "also kept"}}},
        CueFile{"WebVttNulIsTheReplacementCharacter",
                SubtitleFormat::WebVtt,
                {"WEBVTT", "", "00:01.000 --> 00:02.000", std::string("a\0b", 3)},
                {{1000, 2000, "",
                  "a\xEF\xBF\xBD"
                  "b"}}},
        CueFile{"SubViewer2",
                SubtitleFormat::SubViewer,
                {"[INFORMATION]", "[TITLE]A film", "[END INFORMATION]", "[SUBTITLE]",
                 "[COLF]&HFFFFFF,[STYLE]bd,[SIZE]18,[FONT]Arial", "00:00:01.00,00:00:03.50", "One[br]two", "",
                 "00:00:04.00,00:00:05.00", "Three", "00:00:06.00,00:00:07.00", "Four[BR]", "and more"},
                {{1000, 3500, "", "One\r\ntwo"},
                 {4000, 5000, "", "Three"},
                 {6000, 7000, "", "Four\r\n\r\nand more"}}},
        CueFile{"SubViewer1",
                SubtitleFormat::SubViewer,
                {"[TITLE]", "A film", "[BEGIN]", "******** START SCRIPT ********", "[00:00:01]", "One|two",
                 "[00:00:03]", "", "[00:00:04]", "Three", "[00:00:06]", "[end]",
                 "******** END SCRIPT ********"},
                {{1000, 3000, "", "One\r\ntwo"}, {4000, 6000, "", "Three"}}},
        CueFile{
            "Mpl2ItalicsOnlyAtALinesStart",
            SubtitleFormat::Mpl2,
            {"[10][20] /Blanks first|  /and here", "[30][40]and/or|a /slash"},
            {{1000, 2000, "", "{y:i}Blanks first\r\n{y:i}and here"}, {3000, 4000, "", "and/or\r\na /slash"}}},
        CueFile{"SubStation",
                SubtitleFormat::SubStation,
                {"[Script Info]", "Dialogue: 0,0:00:09.00,0:00:10.00,,,0,0,0,,not an event", "[V4+ Styles]",
                 "Format: Name, Fontname", "[Events]",
                 "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text",
                 "Comment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,hidden",
                 "Dialogue: 0,0:00:01.50,0:00:02.05,Default,,0,0,0,,{\\i1}Hello{\\i0}, world\\Nagain",
                 "Dialogue: broken", "Dialogue: 0,0:00:0x.00,0:00:02.00,Default,,0,0,0,,bad time"},
                {{1500, 2050, "", "{\\i1}Hello{\\i0}, world\\Nagain"}}},
        CueFile{"SubStationStartingBeforeZero",
                SubtitleFormat::SubStation,
                {"[Events]", "Format: Layer, Start, End, Text", "Dialogue: 0,-0:00:01.00,0:00:02.00,early"},
                {{0, 2000, "", "early"}}},
        CueFile{"Mpl2",
                SubtitleFormat::Mpl2,
                {"[40][80]Hello|/world", "not a line", "[100][]open", "[120][130]x", "[200][]last"},
                {{4000, 8000, "", "Hello\r\n{y:i}world"},
                 {10000, 12000, "", "open"},
                 {12000, 13000, "", "x"},
                 {20000, 24000, "", "last"}}},
        CueFile{
            "TMPlayer",
            SubtitleFormat::TMPlayer,
            {"00:00:01:One|/two", "00:00:02=Until the next", "0:00:30:A few seconds",
             "0:00:30:and its second line", "01:00:00,5=Last"},
            {{1000, 2000, "", "One\r\n{y:i}two"},
             {2000, 5000, "", "Until the next"}, // three seconds at most, as TMPlayer's readers show a line
             {30000, 33000, "", "A few seconds\r\nand its second line"},
             {3600000, 3603000, "", "Last"}}},
        CueFile{"SubStationTimesWithoutATextFieldAfterThem",
                SubtitleFormat::SubStation,
                {"[Events]", "Format: Layer, Start, End", "Dialogue: 0,0:00:01.00,0:00:02.00",
                 "Dialogue: 0,0:00:01.00,0:00:02.00,text?", "Format: Start, End, Text",
                 "Dialogue: 0:00:03.00,0:00:04.00,read again"},
                {{3000, 4000, "", "read again"}}},
        CueFile{"SubStationFieldsInAnotherOrder",
                SubtitleFormat::SubStation,
                {"[events]", "format: End, Start, Text", "dialogue: 0:00:05.00, 0:00:04.00,a, b"},
                {{4000, 5000, "", "a, b"}}}),
    [](const testing::TestParamInfo<CueFile>& p) { return p.param.Name; });

TEST(FindFrameRateLine, FindsTheRateLineAmongTheFirstLines)
{
    // The search passes over blank lines and titles, which have equal frames such as {100}{100},
    // and ends at the first line with a real span such as {10}{20}. Equal frames alone are not
    // enough: the text must also read as a rate, so "{1}{1}Hello" gives nothing. "{1}{2}25" spans
    // a frame, so its 25 is text to show.
    const std::vector<std::pair<std::string, std::optional<double>>> table = {
        {"{1}{1}23.976\n{10}{20}x", 23.976},
        {"\n{0}{0}25\n", 25.0},
        {"{100}{100}Title\n{ 1 }{ 1 }29.97\n{10}{20}x", 29.97},
        {"{10}{20}x\n{1}{1}25\n", std::nullopt}, // after a subtitle: a subtitle's text
        {"{1}{1}Hello\n", std::nullopt},
        {"{1}{2}25\n", std::nullopt},
    };
    for (const auto& [head, rate] : table)
        EXPECT_EQ(FindFrameRateLine(head), rate) << head;
}

// A file that never ends its cue must not make the reader's memory grow with the file's length.
TEST(TimedCueReader, KeepsABoundedTextOfACueOfManyLines)
{
    TimedCueReader reader(SubtitleFormat::SubRip);
    reader.Feed(T1);
    const std::string line(1000, 'x');
    // Feeds a million characters before counting the line breaks between them. The results are
    // ignored because no line here is blank or a timing line, so the cue stays open until Finish.
    for (int i = 0; i < 1000; ++i)
        reader.Feed(line);
    const std::optional<TimedCue> cue = reader.Finish();
    ASSERT_TRUE(cue);
    // The text is filled exactly to the limit and the rest dropped, while the cue itself is still
    // delivered. This holds as long as the limit is no larger than what the loop feeds, so raising
    // it far enough means feeding more lines here.
    EXPECT_EQ(cue->Text.size(), TimedCueReader::CueTextLimit);
}

} // namespace
