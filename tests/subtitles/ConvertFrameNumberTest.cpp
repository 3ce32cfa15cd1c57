/*
 * Checks the conversion of a subtitle's frame number from text to a 32-bit integer, in decimal and
 * hexadecimal. Each row holds a text and either its value or nothing, and one test body serves
 * both kinds: it compares the value, or expects a ConvertError whose message quotes the text. A
 * separate test covers the message for a very long text.
 */
#include <gtest/gtest.h>

#include <optional>

#include "subtitles/ConvertFrameNumber.h"

namespace {

struct Conversion
{
    std::string Text;
    std::optional<int32_t> Value; // no value: the conversion fails
};

// Prints the text quoted and escaped, so that a failing row with a tab, spaces or nothing in it
// can still be told apart.
void PrintTo(const Conversion& c, std::ostream* out)
{
    *out << testing::PrintToString(c.Text);
}

class ConvertFrameNumberTest : public testing::TestWithParam<Conversion>
{};

TEST_P(ConvertFrameNumberTest, ConvertsOrFailsWithTheTextQuoted)
{
    const Conversion& c = GetParam();
    if (c.Value) {
        EXPECT_EQ(ConvertFrameNumber(c.Text), *c.Value);
        return;
    }
    // Only ConvertError is caught here, so an exception of another type fails the test too.
    try {
        ConvertFrameNumber(c.Text);
        FAIL() << "accepted '" << c.Text << "'";
    } catch (const ConvertError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + c.Text + "' is not a valid integer value");
    }
}

// Leading spaces and zeros are allowed, but a tab, a trailing space or a space after the sign is
// not. The limits are those of int32_t: one past either end fails instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ConvertFrameNumberTest,
    testing::Values(Conversion{"0", 0}, Conversion{"100", 100}, Conversion{"   100", 100},
                    Conversion{"007", 7}, Conversion{"+30", 30}, Conversion{"-20", -20}, Conversion{"-0", 0},
                    Conversion{"2147483647", 2147483647}, Conversion{"-2147483648", INT32_MIN},
                    Conversion{"000000000002147483647", 2147483647}, Conversion{"2147483648", {}},
                    Conversion{"-2147483649", {}}, Conversion{"99999999999999999999999", {}},
                    Conversion{"", {}}, Conversion{"   ", {}}, Conversion{"+", {}}, Conversion{"-", {}},
                    Conversion{"100 ", {}}, Conversion{"1 0", {}}, Conversion{"\t100", {}},
                    Conversion{"- 1", {}}, Conversion{"+-1", {}}, Conversion{"12a", {}},
                    Conversion{"1.5", {}}));

// The digits are the 32 bits of the number, so $FFFFFFFF is -1 and $80000000 the lowest value.
// Leading zeros do not count towards the eight digits, but $100000000 needs a 33rd bit and fails.
// No sign may stand before or after the prefix.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, ConvertFrameNumberTest,
    testing::Values(Conversion{"$64", 100}, Conversion{"x64", 100}, Conversion{"X64", 100},
                    Conversion{"0x64", 100}, Conversion{"0X64", 100}, Conversion{" $fA", 250},
                    Conversion{"$FFFFFFFF", -1}, Conversion{"$80000000", INT32_MIN},
                    Conversion{"$7FFFFFFF", 2147483647}, Conversion{"$0000000012345678", 0x12345678},
                    Conversion{"$100000000", {}}, Conversion{"$", {}}, Conversion{"0x", {}},
                    Conversion{"x", {}}, Conversion{"-$10", {}}, Conversion{"+x10", {}},
                    Conversion{"x FA", {}}, Conversion{"$1G", {}}, Conversion{"0x-1", {}},
                    Conversion{"$$1", {}}, Conversion{"00x1", {}}, Conversion{"$1 ", {}}));

TEST(ConvertFrameNumberMessage, QuotesAHugeTextOnlyInPart)
{
    // A hostile file's "frame" of a megabyte must not become a megabyte-long error box.
    const std::string text(1 << 20, '7');
    try {
        ConvertFrameNumber(text);
        FAIL();
    } catch (const ConvertError& error) {
        // Only the first 80 characters are quoted, and the dots stand inside the quotes.
        EXPECT_EQ(std::string(error.what()), "'" + text.substr(0, 80) + "...' is not a valid integer value");
    }
}

} // namespace
