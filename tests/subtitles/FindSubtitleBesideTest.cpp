/*
 * Checks which subtitle file is picked for a movie from the names in its folder, and which names
 * count as subtitle files at all. The table-driven cases build a temporary folder, ask for the
 * movie's subtitle and compare full paths, an empty string meaning nothing was found. Text files
 * are tested apart because their content matters as well as their name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "subtitles/FindSubtitleBeside.h"
#include "tests/support/TemporaryFolder.h"

namespace {

struct Beside
{
    std::string Name;
    std::vector<std::string> Files; // in the movie's folder; a name ending in "/" is a folder
    std::string Movie;
    std::string Found; // a file name of the folder, or empty
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of a dump
// of the struct.
void PrintTo(const Beside& c, std::ostream* out)
{
    *out << c.Name;
}

class FindSubtitleBesideTest : public testing::TestWithParam<Beside>
{};

TEST_P(FindSubtitleBesideTest, FindsTheSameNamedSubtitleFile)
{
    const Beside& c = GetParam();
    TemporaryFolder folder;
    for (const std::string& name : c.Files) {
        // Files hold a lone "x", so the choice in these cases rests on names, not on readable
        // subtitles.
        if (name.ends_with('/'))
            std::filesystem::create_directory(folder.StdPath() + "/" + name);
        else
            folder.StdWrite(name, "x");
    }
    // An empty Found must stay an empty result; joined to the folder it would expect the folder's
    // own path.
    EXPECT_EQ(FindSubtitleBeside(folder.StdPath() + "/" + c.Movie),
              c.Found.empty() ? "" : folder.StdPath() + "/" + c.Found);
}

// With .ssa, .srt and .sub all present the .sub wins, whatever the order of creation. A folder
// named film.sub is passed over for film.vtt, and a missing folder gives an empty result.
INSTANTIATE_TEST_SUITE_P(
    Folders, FindSubtitleBesideTest,
    testing::Values(
        Beside{"SubRip", {"film.avi", "film.srt", "other.sub"}, "film.avi", "film.srt"},
        Beside{"FrameBasedFirst", {"film.avi", "film.ssa", "film.srt", "film.sub"}, "film.avi", "film.sub"},
        Beside{"ExtensionInAnyCase", {"film.avi", "film.SRT"}, "film.avi", "film.SRT"},
        Beside{"EveryExtension", {"film.mpg", "film.Ass"}, "film.mpg", "film.Ass"},
        Beside{"BaseNameMustMatchExactly", {"Film.srt", "film.en.srt", "film.srt.txt"}, "film.avi", ""},
        Beside{"DotsInTheName", {"my.film.srt"}, "my.film.avi", "my.film.srt"},
        Beside{"MovieWithoutExtension", {"film.vtt"}, "film", "film.vtt"},
        Beside{"FolderIsNoFile", {"film.sub/", "film.vtt"}, "film.avi", "film.vtt"},
        Beside{"None", {"film.avi"}, "film.avi", ""}, Beside{"MissingFolder", {}, "gone/film.avi", ""},
        Beside{"NotUtf8", {"bad\xFF.srt"}, "bad\xFF.avi", "bad\xFF.srt"}),
    [](const testing::TestParamInfo<Beside>& p) { return p.param.Name; });

// A .txt beside the movie is the last choice, and only when it reads as subtitles.
TEST(FindSubtitleBeside, TakesATextFileThatReadsAsSubtitles)
{
    const std::vector<std::tuple<std::string, std::string, bool>> table = {
        {"film.txt", "{1}{25}Hello|world\r\n", true},
        {"film.TXT", "\r\n[10][20]Hello\r\n", true},
        {"film.txt", "00:00:01:Hello\n", true},
        {"film.txt", "Dear diary,\r\ntoday nothing happened.\r\n", false},
        {"film.txt", "\r\n\r\n", false},
        {"film.txt", "", false},
    };
    for (const auto& [name, content, taken] : table) {
        // A new folder for each row keeps an earlier row's text file from being found in a later
        // one.
        TemporaryFolder folder;
        folder.StdWrite("film.avi", "movie");
        const std::string path = folder.StdWrite(name, content);
        EXPECT_EQ(FindSubtitleBeside(folder.StdPath() + "/film.avi"), taken ? path : "") << content;
    }
    TemporaryFolder folder;
    folder.StdWrite("film.txt", "{1}{25}Hello\r\n");
    const std::string subRip = folder.StdWrite("film.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
    // The text file reads as subtitles here, yet the .srt is still preferred.
    EXPECT_EQ(FindSubtitleBeside(folder.StdPath() + "/film.avi"), subRip);
    // The extension check refuses .txt even though the search may accept such a file after reading
    // it.
    EXPECT_FALSE(HasSubtitleExtension("film.txt"));
}

TEST(HasSubtitleExtension, TellsSubtitleFilesByTheirExtensionInAnyCase)
{
    // Only the last extension of the file name counts: film.srt.avi is no subtitle file, a bare
    // .srt is a name without an extension, and the dot in films.srt/film belongs to the folder.
    const std::pair<const char*, bool> table[] = {
        {"/films/film.sub", true}, {"film.SRT", true},        {"a.b.Vtt", true},       {"x.ass", true},
        {"x.ssa", true},           {"film.avi", false},       {"film.srt.avi", false}, {"film", false},
        {".srt", false},           {"films.srt/film", false},
    };
    for (const auto& [path, subtitle] : table)
        EXPECT_EQ(HasSubtitleExtension(path), subtitle) << path;
}

} // namespace
