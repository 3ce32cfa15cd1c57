#include <QCoreApplication>
#include <QTranslator>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Usage.h"
#include "core/CommandLine.h"
#include "core/Version.h"
#include "tests/support/TemporaryFolder.h"

namespace {

struct Case
{
    std::vector<const char*> arguments; // after the program's name
    std::optional<int> exitCode;        // nothing: the player handles the command line
    std::string output;                 // "usage" stands for the usage text
    const char* unknown = nullptr;      // the option standard error names before the usage
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << "zarvio";
    for (const char* argument : c.arguments)
        *out << ' ' << argument;
}

// Runs in a fresh folder that holds the files "--movie.avi" and "-movie.avi" and a folder
// "--folder", so that an argument named like an option can name an existing file, or a folder, in
// the working folder.
class InformationRequest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        folder.StdWrite("--movie.avi", "RIFF");
        folder.StdWrite("-movie.avi", "RIFF");
        std::filesystem::create_directory(folder.StdPath() + "/--folder");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.StdPath());
    }
    void TearDown() override
    {
        if (!previous.empty())
            std::filesystem::current_path(previous);
    }

    TemporaryFolder folder;
    std::filesystem::path previous;
};

TEST_P(InformationRequest, AnswersTheLoneRequestAndRefusesUnknownOptions)
{
    const Case& c = GetParam();
    std::vector<const char*> argv = {"zarvio"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(AnswerInformationRequest(ParseCommandLine(static_cast<int>(argv.size()), argv.data()), argv[0],
                                       out, err),
              c.exitCode);
    EXPECT_EQ(out.str(), c.output == "usage" ? UsageText() : c.output);
    EXPECT_EQ(err.str(), c.unknown ? "zarvio: unknown option " + std::string(c.unknown) + "\n\n" + UsageText()
                                   : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, InformationRequest,
    ::testing::Values(
        Case{{"--help"}, 0, "usage"}, Case{{"-h"}, 0, "usage"},
        Case{{"--version"}, 0, std::string("Zarvio ") + ZarvioVersion + "\n"},
        // The player's own command lines, a file named like an option among them.
        Case{{}, std::nullopt, ""}, Case{{"movie.avi"}, std::nullopt, ""},
        Case{{"--new-window"}, std::nullopt, ""},
        Case{{"windowed", "movie.avi", "movie.sub", "--new-window"}, std::nullopt, ""},
        Case{{"--stats", "windowed", "movie.avi"}, std::nullopt, ""}, Case{{"--movie.avi"}, std::nullopt, ""},
        Case{{"--new-window", "--movie.avi", "movie.sub"}, std::nullopt, ""},
        Case{{"--picture=opengl", "windowed", "movie.avi"}, std::nullopt, ""},
        Case{{"movie.avi", "--picture=software"}, std::nullopt, ""},
        // After "--" nothing is an option; "-" alone is a name, and so is an existing file.
        Case{{"--"}, std::nullopt, ""}, Case{{"--", "--bogus", "-v"}, std::nullopt, ""},
        Case{{"--", "--help"}, std::nullopt, ""}, Case{{"windowed", "--", "-movie.avi"}, std::nullopt, ""},
        Case{{"-"}, std::nullopt, ""}, Case{{"-movie.avi"}, std::nullopt, ""},
        // Unknown options, short ones too, and the requests where they are not alone.
        Case{{"--bogus"}, 2, "", "--bogus"}, Case{{"--HELP"}, 2, "", "--HELP"},
        Case{{"--version=1"}, 2, "", "--version=1"}, Case{{"-v"}, 2, "", "-v"}, Case{{"-V"}, 2, "", "-V"},
        Case{{"-help"}, 2, "", "-help"}, Case{{"windowed", "-x", "movie.avi"}, 2, "", "-x"},
        Case{{"--bogus", "--"}, 2, "", "--bogus"}, Case{{"-h", "movie.avi"}, 2, "", "-h"},
        Case{{"--folder"}, 2, "", "--folder"}, Case{{"--movie.avi", "--bogus"}, 2, "", "--bogus"},
        Case{{"--help", "movie.avi"}, 2, "", "--help"}, Case{{"windowed", "--help"}, 2, "", "--help"},
        Case{{"--version", "x"}, 2, "", "--version"}, Case{{"--picture=fast"}, 2, "", "--picture=fast"},
        Case{{"--picture", "opengl"}, 2, "", "--picture"}));

// The player's options come out of the command line wherever they stand; the rest stays in order.
TEST(CommandLineParse, TakesTheOptionsFromAnywhereAndTheParametersKeepTheirOrder)
{
    const char* const argv[] = {"zarvio",      "windowed", "--picture=opengl", "movie.avi", "--stats",
                                "--picture=x", "s"};
    const CommandLine line = ParseCommandLine(7, argv);
    EXPECT_FALSE(line.NewWindow);
    EXPECT_TRUE(line.Stats);
    EXPECT_EQ(line.Picture, "opengl");
    EXPECT_EQ(line.Params, (std::vector<std::string>{"windowed", "movie.avi", "--picture=x", "s"}));
    EXPECT_EQ(line.Asked, CommandLine::Request::UnknownOption);
    EXPECT_EQ(line.UnknownOption, "--picture=x");
    EXPECT_EQ(ParseCommandLine(1, argv).Picture, "auto");
    EXPECT_TRUE(ParseCommandLine({"--new-window", "windowed"}).NewWindow);

    // "--" ends the options: it is no parameter itself, and every word after it is one.
    const CommandLine ended = ParseCommandLine({"--stats", "windowed", "--", "--new-window", "-v"});
    EXPECT_TRUE(ended.Stats);
    EXPECT_FALSE(ended.NewWindow);
    EXPECT_EQ(ended.Params, (std::vector<std::string>{"windowed", "--new-window", "-v"}));
    EXPECT_EQ(ended.Asked, CommandLine::Request::Play);
}

// The parameters as the designed form reads them, and which of them a running player is handed.
TEST(CommandLineParse, ReadsTheDesignedFormAndTellsAFileList)
{
    TemporaryFolder folder;
    const std::string movie = folder.StdWrite("movie.avi", "RIFF");
    struct Case
    {
        std::vector<std::string> arguments;
        bool fullscreen;
        std::optional<std::string> movie, subtitles;
        bool fileList, namesFiles;
    };
    const Case cases[] = {
        {{}, false, std::nullopt, std::nullopt, false, false},
        {{"fullscreen"}, true, std::nullopt, std::nullopt, false, false},
        {{"Fullscreen", "m.avi"}, false, "m.avi", std::nullopt, false, false}, // spelled exactly
        {{"windowed", "m.avi"}, false, "m.avi", std::nullopt, false, false},
        {{"anything", "m.avi", "s.sub", "extra"}, false, "m.avi", "s.sub", false, false},
        {{"fullscreen", movie, ""}, true, movie, "", false, true}, // an empty name is still named
        {{"--stats", "fullscreen", "--new-window", movie}, true, movie, std::nullopt, false, true},
        {{movie, "movie.sub"}, false, "movie.sub", std::nullopt, true, true}, // read, but a file list
        {{"/no/such.avi", movie}, false, movie, std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.Designed.Fullscreen, c.fullscreen);
        EXPECT_EQ(line.Designed.Movie, c.movie);
        EXPECT_EQ(line.Designed.Subtitles, c.subtitles);
        EXPECT_EQ(line.FileList, c.fileList);
        EXPECT_EQ(line.NamesFiles, c.namesFiles);
        EXPECT_EQ(line.Asked, CommandLine::Request::Play);
    }
}

TEST(UsageText, NamesEveryFormThePlaceOfTheKeysAndTheKeysForTime)
{
    const std::string usage = UsageText();
    for (const char* part : {"zarvio [--new-window] [--stats] [--picture=auto|software|opengl]\n"
                             "              [<moviesize>] [<moviefile>] [<subtitlefile>]",
                             "zarvio [--new-window] [--stats] [--picture=auto|software|opengl] <file>...",
                             "fullscreen", "windowed", "--stats", "--version", "zarvio(1)", "Ctrl+T",
                             "Ctrl+Right, Ctrl+Left", "] and [", "Backspace", "Ctrl+plus and Ctrl+minus",
                             "M (or the", "Page Down", "  L  ", "Shift+S", "  D  ", "  Home  "})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

// The options named in each of the usage's forms of playing (its first lines, up to the first empty
// one; a line that does not start a form with "zarvio" goes on the one before), as "--stats" or
// "--picture=auto", "--picture=software"... for "[--picture=auto|software]".
std::vector<std::set<std::string>> OptionsOfEachForm(const std::string& usage)
{
    std::vector<std::string> forms;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        if (line.find(" zarvio ") != std::string::npos || forms.empty())
            forms.push_back(line);
        else
            forms.back() += line;
    }
    std::vector<std::set<std::string>> options;
    const std::regex bracketed(R"(\[(--[a-z-]+)(=([a-z|]+))?\])");
    for (const std::string& form : forms) {
        if (form.find("--help") != std::string::npos)
            continue;
        std::set<std::string>& named = options.emplace_back();
        for (auto it = std::sregex_iterator(form.begin(), form.end(), bracketed);
             it != std::sregex_iterator(); ++it) {
            if (!(*it)[2].matched) {
                named.insert((*it)[1]);
                continue;
            }
            std::istringstream values((*it)[3]);
            for (std::string value; std::getline(values, value, '|');)
                named.insert((*it)[1].str() + "=" + value);
        }
    }
    return options;
}

// Each form of playing names every option the command line takes, and only those, in every
// language the program speaks: a user reading any of them learns every option, spelled as the
// program takes it.
TEST(UsageText, EveryFormNamesEveryOptionTheCommandLineTakesInEveryLanguage)
{
    const std::set<std::string> taken(PlayerOptionWords().begin(), PlayerOptionWords().end());
    for (const std::string& word : taken) {
        const CommandLine line = ParseCommandLine({word});
        EXPECT_EQ(line.Asked, CommandLine::Request::Play) << word;
        EXPECT_TRUE(line.Params.empty()) << word << " is taken for a parameter";
    }
    int argc = 1;
    char name[] = "zarvio";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    for (const char* language : {"", "de", "pl"}) {
        SCOPED_TRACE(language);
        QTranslator translator;
        if (*language != '\0') {
            ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/zarvio_") + QLatin1String(language)));
            QCoreApplication::installTranslator(&translator);
        }
        const std::string usage = UsageText();
        const std::vector<std::set<std::string>> forms = OptionsOfEachForm(usage);
        EXPECT_EQ(forms.size(), 2u) << usage;
        for (const std::set<std::string>& named : forms)
            EXPECT_EQ(named, taken) << usage;
        QCoreApplication::removeTranslator(&translator);
    }
}

} // namespace
