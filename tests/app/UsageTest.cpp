#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "app/Usage.h"
#include "core/Version.h"

namespace {

struct Case
{
    std::vector<const char*> arguments; // after the program's name
    std::optional<int> exitCode;        // nothing: the player handles the command line
    std::string output;                 // "usage" stands for the usage text
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << "zarvio";
    for (const char* argument : c.arguments)
        *out << ' ' << argument;
}

class InformationRequest : public ::testing::TestWithParam<Case>
{};

TEST_P(InformationRequest, AnswersOnlyTheExactLoneArgument)
{
    const Case& c = GetParam();
    std::vector<const char*> argv = {"zarvio"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::ostringstream out;
    EXPECT_EQ(AnswerInformationRequest(static_cast<int>(argv.size()), argv.data(), out), c.exitCode);
    EXPECT_EQ(out.str(), c.output == "usage" ? UsageText() : c.output);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, InformationRequest,
    ::testing::Values(Case{{"--help"}, 0, "usage"}, Case{{"-h"}, 0, "usage"},
                      Case{{"--version"}, 0, std::string("Zarvio ") + ZarvioVersion + "\n"},
                      // Anything else keeps the designed command line, even a file named like an option.
                      Case{{}, std::nullopt, ""}, Case{{"--help", "movie.avi"}, std::nullopt, ""},
                      Case{{"windowed", "--help"}, std::nullopt, ""},
                      Case{{"--version", "x"}, std::nullopt, ""}, Case{{"-help"}, std::nullopt, ""},
                      Case{{"--HELP"}, std::nullopt, ""}, Case{{"--version=1"}, std::nullopt, ""},
                      Case{{"-V"}, std::nullopt, ""}, Case{{"movie.avi"}, std::nullopt, ""}));

TEST(UsageText, NamesEveryFormAndThePlaceOfTheKeys)
{
    const std::string usage = UsageText();
    for (const char* part :
         {"zarvio [--new-window] [<moviesize>] [<moviefile>] [<subtitlefile>]",
          "zarvio [--new-window] <file>...", "fullscreen", "windowed", "--version", "zarvio(1)"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

} // namespace
