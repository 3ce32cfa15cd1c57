/*
 * Feeds single lines to ParseSubtitleLine and checks its three ways out: frames with text, an
 * empty optional, or a thrown ConvertError. Each table entry pairs a line with its expected
 * outcome. The shared test body deals with the exception first, then with the empty result, and
 * compares frames and text only after that.
 */
#include <gtest/gtest.h>

#include "subtitles/SubtitleParser.h"

namespace {

// Malformed means an empty optional, for a line that lacks a closing brace; NotANumber means a
// ConvertError, for a field that does not convert.
enum class Outcome { Parsed, Malformed, NotANumber };

struct LineCase
{
    std::string Line;
    Outcome Result;
    int32_t Start = 0;
    int32_t End = 0;
    std::string Text = "";
    std::string Message = ""; // the conversion error's message
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << testing::PrintToString(c.Line);
}

class ParseSubtitleLineTest : public testing::TestWithParam<LineCase>
{};

TEST_P(ParseSubtitleLineTest, GivesFramesAndTextOrNothingOrRaises)
{
    const LineCase& c = GetParam();
    std::optional<ParsedSubtitleLine> parsed;
    try {
        parsed = ParseSubtitleLine(c.Line);
    } catch (const ConvertError& error) {
        EXPECT_EQ(c.Result, Outcome::NotANumber);
        EXPECT_EQ(error.what(), c.Message);
        return;
    }
    ASSERT_NE(c.Result, Outcome::NotANumber) << "no error raised";
    // The assert ends the test on a mismatch, so past the check below the optional is known to
    // hold a value.
    ASSERT_EQ(parsed.has_value(), c.Result == Outcome::Parsed);
    if (!parsed)
        return;
    EXPECT_EQ(parsed->StartFrame, c.Start);
    EXPECT_EQ(parsed->EndFrame, c.End);
    EXPECT_EQ(parsed->Text, c.Text);
}

// The character where an opening brace belongs is skipped unread, so "x100}y250}" and "{100}}250}"
// both give 100 and 250. A $ or x in front means hexadecimal: $64 is 100 and xFA is 250. Fields
// must fit 32 signed bits, so 2147483647 converts and 2147483648 raises; an end before the start
// is accepted. In the text each | becomes CR LF, while codes such as {y:i} pass through.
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
        LineCase{"{ 10 }{ 20 }Hello", Outcome::Parsed, 10, 20, "Hello"},
        LineCase{"{\t10\t}{20  }Hi", Outcome::Parsed, 10, 20, "Hi"},
        LineCase{"{$64}{x FA}", Outcome::NotANumber, 0, 0, "", "'x FA' is not a valid integer value"},
        LineCase{"{-$10}{30}Hi", Outcome::NotANumber, 0, 0, "", "'-$10' is not a valid integer value"},
        LineCase{"{2147483648}{0}Hi", Outcome::NotANumber, 0, 0, "",
                 "'2147483648' is not a valid integer value"},
        LineCase{"{}{250}x", Outcome::NotANumber, 0, 0, "", "'' is not a valid integer value"},
        LineCase{"{100}{}x", Outcome::NotANumber, 0, 0, "", "'' is not a valid integer value"},
        // The start frame is converted before the end frame is looked for.
        LineCase{"{x}", Outcome::NotANumber, 0, 0, "", "'x' is not a valid integer value"},
        LineCase{"", Outcome::Malformed}, LineCase{"{", Outcome::Malformed},
        LineCase{"}", Outcome::Malformed}, LineCase{"Hello", Outcome::Malformed},
        LineCase{"{100", Outcome::Malformed}, LineCase{"{100}", Outcome::Malformed},
        LineCase{"{100}}", Outcome::Malformed}, LineCase{"{100}{", Outcome::Malformed},
        LineCase{"{100}{250", Outcome::Malformed}));

} // namespace
