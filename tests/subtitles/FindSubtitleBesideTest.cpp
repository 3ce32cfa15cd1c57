#include <gtest/gtest.h>

#include <filesystem>

#include "subtitles/FindSubtitleBeside.h"
#include "tests/subtitles/TemporaryFolder.h"

namespace {

struct Beside
{
    std::string Name;
    std::vector<std::string> Files; // in the movie's folder; a name ending in "/" is a folder
    std::string Movie;
    std::string Found; // a file name of the folder, or empty
};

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
        if (name.ends_with('/'))
            std::filesystem::create_directory(folder.Path + "/" + name);
        else
            folder.Write(name, "x");
    }
    EXPECT_EQ(FindSubtitleBeside(folder.Path + "/" + c.Movie),
              c.Found.empty() ? "" : folder.Path + "/" + c.Found);
}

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

TEST(HasSubtitleExtension, TellsSubtitleFilesByTheirExtensionInAnyCase)
{
    const std::pair<const char*, bool> table[] = {
        {"/films/film.sub", true}, {"film.SRT", true},        {"a.b.Vtt", true},       {"x.ass", true},
        {"x.ssa", true},           {"film.avi", false},       {"film.srt.avi", false}, {"film", false},
        {".srt", false},           {"films.srt/film", false},
    };
    for (const auto& [path, subtitle] : table)
        EXPECT_EQ(HasSubtitleExtension(path), subtitle) << path;
}

} // namespace
