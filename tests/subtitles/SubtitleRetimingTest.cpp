// Writing a subtitle file with the timing the player gives it (a fit's stretch, then the delay).
#include <gtest/gtest.h>

#include <cmath>

#include "subtitles/CueSpans.h"
#include "subtitles/SubtitleRetiming.h"
#include "tests/support/TemporaryFolder.h"

namespace {

struct RetimingCase
{
    const char* name;
    std::string bytes;
    SubtitleTiming timing;
    std::string written;
};

class RetimedFile : public testing::TestWithParam<RetimingCase>
{};

TEST_P(RetimedFile, MovesEveryCueAndKeepsTheRest)
{
    TemporaryFolder folder;
    EXPECT_EQ(RetimeSubtitleFile(folder.StdWrite("file", GetParam().bytes), {}, GetParam().timing),
              GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RetimedFile,
    testing::Values(
        // 2 s later at 25 fps: 50 frames.
        RetimingCase{"SubRipKeepsNumbersSettingsAndText",
                     "1\r\n00:00:01,500 --> 00:00:02,000 X1:10\r\nHi, 00:00:09,000\r\n\r\n"
                     "2\r\n 0:59.9->01:00:00.5\r\nBye\r\n",
                     {25, 1, 50},
                     "1\n00:00:03,500 --> 00:00:04,000 X1:10\nHi, 00:00:09,000\n\n"
                     "2\n 00:01:01,900->01:00:02,500\nBye\n"},
        RetimingCase{"WebVttWritesItsOwnTimes",
                     "WEBVTT\n\nNOTE 00:00:01.000 --> 00:00:02.000 is no cue here\n\n"
                     "00:01.000 --> 00:02.000 align:start\n<i>Hi</i>\n",
                     {25, 1, -25},
                     "WEBVTT\n\nNOTE 00:00:01.000 --> 00:00:02.000 is no cue here\n\n"
                     "00:00:00.000 --> 00:00:01.000 align:start\n<i>Hi</i>\n"},
        RetimingCase{
            "SubStationFollowsItsFormatLine",
            "[Script Info]\nTitle: x\n[V4+ Styles]\nFormat: Name, Fontname\n"
            "[Events]\nFormat: Layer, Start, End, Style, Text\n"
            "Dialogue: 0,0:00:01.00,0:00:02.50,Default,Hi, there\nComment: 0,0:00:01.00,0:00:02.00,,x\n",
            {25, 1.5, 0},
            "[Script Info]\nTitle: x\n[V4+ Styles]\nFormat: Name, Fontname\n"
            "[Events]\nFormat: Layer, Start, End, Style, Text\n"
            "Dialogue: 0,0:00:01.50,0:00:03.75,Default,Hi, there\nComment: 0,0:00:01.00,0:00:02.00,,x\n"},
        RetimingCase{"Mpl2KeepsAnOpenEnd",
                     "[10][25]/Hi|there\n[40][]Bye\n",
                     {25, 1, 25},
                     "[20][35]/Hi|there\n[50][]Bye\n"},
        RetimingCase{"TMPlayerInWholeSecondsKeepsItsSeparator",
                     "0:00:05:Hi\n00:01:00=Bye\n",
                     {25, 1, 38},
                     "00:00:07:Hi\n00:01:02=Bye\n"},
        RetimingCase{
            "SubViewerInHundredthsOrWholeSeconds",
            "[SUBTITLE]\n00:00:01.00,00:00:02.50\nHi[br]there\n\n[00:00:05]\nOld|style\n[00:00:06]\n",
            {25, 1, 50},
            "[SUBTITLE]\n00:00:03.00,00:00:04.50\nHi[br]there\n\n[00:00:07]\nOld|style\n[00:00:08]\n"},
        // Made for 23.976 on a 25 fps movie: the frame-rate line names 25 once the frames are 25's.
        RetimingCase{"FramesOfAnotherRateBecomeTheMoviesAndTheRateLineSaysSo",
                     "{1}{1}23.976\r\n{2398}{4796}Two|lines\r\n{x}{5}bad\r\nfree text\r\n",
                     {25, 1, 10},
                     "{1}{1}25\n{2510}{5011}Two|lines\n{x}{5}bad\nfree text\n"},
        RetimingCase{"FramesAreStretchedThenDelayedAndNeverBeforeZero",
                     "{ 100 }{200}One\n{10}{20}Two\n",
                     {23.976, 1.5, -20},
                     "{130}{280}One\n{0}{10}Two\n"},
        // Moved to frame 0 at both ends, a line that shows nothing would read as a frame-rate line.
        RetimingCase{"ALineMovedIntoTheShapeOfAFrameRateLineIsNotTakenForOne",
                     "{2}{2}25\n{5}{0}5\n{100}{200}One\n",
                     {25, 1, -2},
                     "{0}{-1}25\n{3}{0}5\n{98}{198}One\n"},
        RetimingCase{"NotASubtitleFileStaysAsItIs", "just some text\r\n", {25, 2, 50}, "just some text\n"}),
    [](const testing::TestParamInfo<RetimingCase>& p) { return std::string(p.param.name); });

// Written with a fit's timing, then again without one, a file stays as the first writing left it:
// among frame-based lines, no line becomes a frame-rate line or stops being one on the way.
TEST(RetimedFile, WrittenAgainWithoutAFitStaysAsItIs)
{
    const std::pair<const char*, SubtitleTiming> cases[] = {
        // A line moved into the shape of a frame-rate line.
        {"{2}{2}25\n{5}{0}5\n{100}{200}One\n", {25, 1, -2}},
        // The rate line after a line that starts before 0, which the search for it passes over;
        // moved, that line starts at 0 and ends the search.
        {"{-300}{300}x\n{0}{0}5\n{600}{700}y\n", {25, 1, 0}},
        // Blanks before a frame-rate-shaped line the player cannot read, after a line that moves
        // to show nothing.
        {"{-10}{-5}x\n{3}{5}y\n {1}{1}25\n", {25, 1, -5}},
        // A frame-rate line written with "00" for a frame, after a line that moves into showing
        // and so ends the search: read again, it is an ordinary line.
        {"{-1}{0}y\n{00}{00}14\n", {25, 1, 3}},
        {"1\n00:00:01,5 --> 00:00:02,000\nHi\n", {25, 25 / 23.976, 7}},
        // Times stretched past the most each format writes: the first line must still read as a
        // cue, or the file is taken for another format.
        {"98:00:01:x\n{-62}{300}y\n", {23.976, 25 / 23.976, 49}},
        {"[999999990][999999999]x\n{-62}{300}y\n", {25, 25 / 23.976, 0}},
        {"999999990:00:00,000 --> 999999999:00:00,000\nx\n\n{-62}{300}y\n", {25, 25 / 23.976, 0}},
    };
    for (const auto& [bytes, timing] : cases) {
        TemporaryFolder folder;
        const std::string written = RetimeSubtitleFile(folder.StdWrite("file", bytes), {}, timing);
        EXPECT_EQ(RetimeSubtitleFile(folder.StdWrite("again", written), {}, {timing.MovieFps, 1, 0}), written)
            << bytes;
    }
}

// What the player shows of the written file without any delay is what it showed of the original
// with the fit: for every format, within the precision the format writes.
TEST(RetimedFile, PlaysAsTheOriginalDidWithItsFit)
{
    struct Format
    {
        const char* name;
        std::string bytes;
        int64_t precisionMs;
    };
    const Format formats[] = {
        {"SubRip", "1\n00:00:10,000 --> 00:00:12,340\nA\n\n2\n00:20:00,010 --> 00:20:03,000\nB\n", 1},
        {"WebVTT", "WEBVTT\n\n00:00:10.000 --> 00:00:12.340\nA\n\n00:20:00.010 --> 00:20:03.000\nB\n", 1},
        {"SubStation",
         "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
         "Dialogue: 0,0:00:10.00,0:00:12.34,Default,,0,0,0,,A\nDialogue: "
         "0,0:20:00.01,0:20:03.00,Default,,0,0,0,,B\n",
         10},
        {"Mpl2", "[100][123]A\n[12000][12030]B\n", 100},
        {"TMPlayer", "00:00:10:A\n00:20:00:B\n", 1000},
        {"FrameBasedNamingItsRate", "{1}{1}23.976\n{240}{296}A\n{28771}{28843}B\n", 80},
        {"FrameBased", "{250}{308}A\n{30000}{30075}B\n", 80},
    };
    const SubtitleTiming timing{25, 25.0 / 23.976, 80};
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        TemporaryFolder folder;
        const std::string original = folder.StdWrite("original", format.bytes);
        const std::vector<TimeSpan> before = ReadCueSpans(original, {}, timing.MovieFps);
        const std::vector<TimeSpan> after = ReadCueSpans(
            folder.StdWrite("fitted", RetimeSubtitleFile(original, {}, timing)), {}, timing.MovieFps);
        ASSERT_EQ(after.size(), before.size());
        ASSERT_EQ(after.size(), 2U);
        for (size_t i = 0; i < after.size(); ++i) {
            const auto shown = [&timing](int64_t ms) {
                return std::llround(static_cast<double>(ms) * timing.Stretch) + 3200; // 80 frames
            };
            EXPECT_NEAR(after[i].StartMs, shown(before[i].StartMs), format.precisionMs) << i;
            EXPECT_NEAR(after[i].EndMs, shown(before[i].EndMs), format.precisionMs) << i;
        }
    }
}

} // namespace
