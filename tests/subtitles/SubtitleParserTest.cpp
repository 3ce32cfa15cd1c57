#include <gtest/gtest.h>

#include "subtitles/SubtitleParser.h"

namespace {

enum class Outcome { Parsed, MalformedStart, MalformedEnd, StartNotANumber, EndNotANumber };

struct LineCase
{
    std::string Line;
    Outcome Result;
    int32_t Start = Untouched; // expected frames; Untouched where the step does not set them
    int32_t End = Untouched;
    std::string Text = "";
    std::string Message = ""; // the conversion error's message

    static constexpr int32_t Untouched = -7777;
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.Line);
}

class ParseSubtitleLineTest : public testing::TestWithParam<LineCase>
{};

// The steps one by one, as the tick calls them, from a state holding another line's results: a
// step that fails leaves its frame as it was and the later steps do not run.
TEST_P(ParseSubtitleLineTest, StepsGiveFramesTextOrTheirFailure)
{
    const LineCase& c = GetParam();
    PlayerState state;
    state.SubtitleLine = c.Line;
    state.SubtitleStartFrame = state.SubtitleEndFrame = LineCase::Untouched;
    state.SubtitleText = "previous";

    Outcome outcome = Outcome::Parsed;
    try {
        if (!ParseStartFrame(state))
            outcome = Outcome::MalformedStart;
    } catch (const ConvertError& error) {
        outcome = Outcome::StartNotANumber;
        EXPECT_EQ(error.what(), c.Message);
    }
    if (outcome == Outcome::Parsed) {
        try {
            if (!ParseEndFrame(state))
                outcome = Outcome::MalformedEnd;
        } catch (const ConvertError& error) {
            outcome = Outcome::EndNotANumber;
            EXPECT_EQ(error.what(), c.Message);
        }
    }
    EXPECT_EQ(outcome, c.Result);
    EXPECT_EQ(state.SubtitleStartFrame, c.Start);
    EXPECT_EQ(state.SubtitleEndFrame, c.End);
    EXPECT_LE(state.SubtitleCursor, static_cast<int32_t>(c.Line.size()) + 2);
    if (outcome != Outcome::Parsed)
        return;
    ParseSubtitleText(state);
    EXPECT_EQ(state.SubtitleText, c.Text);
    EXPECT_EQ(state.SubtitleLineLength, static_cast<int32_t>(c.Line.size()));
    EXPECT_EQ(state.SubtitleCursor, state.SubtitleLineLength + 1);
}

// ParseSubtitleLine is the same three steps, stopping at the first failure.
TEST_P(ParseSubtitleLineTest, WholeLineAgreesWithTheSteps)
{
    const LineCase& c = GetParam();
    PlayerState state;
    state.SubtitleLine = c.Line;
    state.SubtitleStartFrame = state.SubtitleEndFrame = LineCase::Untouched;
    state.SubtitleText = "previous";
    const bool notANumber = c.Result == Outcome::StartNotANumber || c.Result == Outcome::EndNotANumber;
    if (notANumber) {
        EXPECT_THROW((void)ParseSubtitleLine(state), ConvertError);
    } else {
        EXPECT_EQ(ParseSubtitleLine(state), c.Result == Outcome::Parsed);
    }
    EXPECT_EQ(state.SubtitleText, c.Result == Outcome::Parsed ? c.Text : "previous");
}

const int32_t U = LineCase::Untouched;

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseSubtitleLineTest,
    testing::Values(
        LineCase{"{100}{250}Hello|world", Outcome::Parsed, 100, 250, "Hello\r\nworld"},
        LineCase{"x100}y250}Hello", Outcome::Parsed, 100, 250, "Hello"},
        LineCase{"{100}}250}Hi", Outcome::Parsed, 100, 250, "Hi"},
        LineCase{"{ 100}{250}Hi", Outcome::Parsed, 100, 250, "Hi"},
        LineCase{"{$64}{xFA}", Outcome::Parsed, 100, 250, ""},
        LineCase{"{-20}{+30}Hi", Outcome::Parsed, -20, 30, "Hi"},
        LineCase{"{2147483647}{0}Hi", Outcome::Parsed, 2147483647, 0, "Hi"},
        LineCase{"{-2147483648}{0}Hi", Outcome::Parsed, INT32_MIN, 0, "Hi"},
        LineCase{"{100}{250}|", Outcome::Parsed, 100, 250, "\r\n"},
        LineCase{"{100}{250}a||b|", Outcome::Parsed, 100, 250, "a\r\n\r\nb\r\n"},
        LineCase{"{100}{250}{y:i}Hi", Outcome::Parsed, 100, 250, "{y:i}Hi"},
        LineCase{"{1}{2}\x01\xFF\t\n x", Outcome::Parsed, 1, 2, "\x01\xFF\t\n x"},
        LineCase{"{100 }{250}Hi", Outcome::StartNotANumber, U, U, "", "'100 ' is not a valid integer value"},
        LineCase{"{$64}{x FA}", Outcome::EndNotANumber, 100, U, "", "'x FA' is not a valid integer value"},
        LineCase{"{-$10}{30}Hi", Outcome::StartNotANumber, U, U, "", "'-$10' is not a valid integer value"},
        LineCase{"{2147483648}{0}Hi", Outcome::StartNotANumber, U, U, "",
                 "'2147483648' is not a valid integer value"},
        LineCase{"{}{250}x", Outcome::StartNotANumber, U, U, "", "'' is not a valid integer value"},
        LineCase{"{100}{}x", Outcome::EndNotANumber, 100, U, "", "'' is not a valid integer value"},
        LineCase{"", Outcome::MalformedStart}, LineCase{"{", Outcome::MalformedStart},
        LineCase{"}", Outcome::MalformedStart}, LineCase{"Hello", Outcome::MalformedStart},
        LineCase{"{100", Outcome::MalformedStart}, LineCase{"{100}", Outcome::MalformedEnd, 100},
        LineCase{"{100}}", Outcome::MalformedEnd, 100}, LineCase{"{100}{", Outcome::MalformedEnd, 100},
        LineCase{"{100}{250", Outcome::MalformedEnd, 100}));

} // namespace
