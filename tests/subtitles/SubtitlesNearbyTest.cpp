// Subtitle files named and placed as subtitle download tools and releases name and place them.
#include <gtest/gtest.h>

#include <QLocale>
#include <filesystem>

#include "subtitles/SubtitlesNearby.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// One search: the files laid out beside the movie, the language asked for, and the exact list
// expected back, so a missing, extra or misplaced name fails the case.
struct Layout
{
    std::string Name;
    std::vector<std::string> Files; // beside film.mkv; folders are made as the paths need them
    std::string Language;           // the one wanted
    std::vector<std::string> Found; // best first
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case with it
// instead of dumping the struct's bytes.
void PrintTo(const Layout& c, std::ostream* out)
{
    *out << c.Name;
}

class SubtitlesNearbyTest : public testing::TestWithParam<Layout>
{};

// Builds the layout in a fresh folder, then checks the whole ranking and that FindSubtitleFor
// agrees with its head.
TEST_P(SubtitlesNearbyTest, FindsDownloadedSubtitlesInTheWantedLanguageFirst)
{
    const Layout& c = GetParam();
    TemporaryFolder folder;
    folder.StdWrite("film.mkv", "movie");
    for (const std::string& name : c.Files) {
        // For "Subs/film/3_Polish.srt" this makes Subs/film. For a name ending in a slash, such as
        // "film.de.srt/", the parent path is the name itself, so the folder is made here and there
        // is no file left to write.
        std::filesystem::create_directories(
            std::filesystem::path(folder.StdPath() + "/" + name).parent_path());
        if (name.ends_with('/'))
            continue;
        folder.StdWrite(name, "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
    }
    std::vector<std::string> found;
    // Cutting the folder's path and one slash leaves names relative to the movie, comparable with
    // Found: "<folder>/Subs/film.srt" becomes "Subs/film.srt".
    for (const std::string& path : FindSubtitlesNearby(folder.StdPath() + "/film.mkv", c.Language))
        found.push_back(path.substr(folder.StdPath().size() + 1));
    EXPECT_EQ(found, c.Found);
    // The single answer has to be the best of the list, or an empty string when the list is empty.
    EXPECT_EQ(FindSubtitleFor(folder.StdPath() + "/film.mkv", c.Language),
              c.Found.empty() ? "" : folder.StdPath() + "/" + c.Found.front());
}

// Files are listed in another order than Found wherever ranking is tested, so creation order alone
// can't pass. FoldersInTheirOrder holds both Subs and subs, which needs a case-sensitive file
// system, and expects Subs/Film to be ignored for a movie named film. In NoSubsFolder, Subs is a
// plain file. Each name becomes part of a test's name, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SubtitlesNearbyTest,
    testing::Values(
        Layout{"ExactNameBeatsEveryLanguage", {"film.pl.srt", "film.srt"}, "pl", {"film.srt", "film.pl.srt"}},
        Layout{"WantedThenEnglishThenAny",
               {"film.de.srt", "film.en.srt", "film.pl.srt"},
               "pl",
               {"film.pl.srt", "film.en.srt", "film.de.srt"}},
        Layout{
            "WithoutAWishEnglishFirst", {"film.pl.srt", "film.en.srt"}, "", {"film.en.srt", "film.pl.srt"}},
        Layout{"CodesOfThreeLettersAndNamesInAnyCase",
               {"film.POL.srt", "film.English.ass", "film.ger.vtt"},
               "pl",
               {"film.POL.srt", "film.English.ass", "film.ger.vtt"}},
        Layout{"FullThenForcedThenHardOfHearing",
               {"film.pl.sdh.srt", "film.pl.forced.srt", "film.pl.srt"},
               "pl",
               {"film.pl.srt", "film.pl.forced.srt", "film.pl.sdh.srt"}},
        Layout{"TheLanguageBeforeTheFolder",
               {"film.en.srt", "Subs/film.pl.srt"},
               "pl",
               {"Subs/film.pl.srt", "film.en.srt"}},
        Layout{"FoldersInTheirOrder",
               {"Subs/Film/3_Polish.srt", "subs/film.pl.srt", "Subtitles/film.pl.srt", "Subs/film.pl.srt",
                "film.pl.srt"},
               "pl",
               {"film.pl.srt", "Subs/film.pl.srt", "Subtitles/film.pl.srt", "subs/film.pl.srt"}},
        Layout{"NumberedFilesOfAReleaseFolder",
               {"Subs/film/2_English.srt", "Subs/film/3_Polish.srt", "Subs/film/4_English_SDH.srt",
                "Subs/film/Polish.srt", "Subs/2_German.srt"},
               "pl",
               {"Subs/film/3_Polish.srt", "Subs/film/Polish.srt", "Subs/film/2_English.srt",
                "Subs/film/4_English_SDH.srt", "Subs/2_German.srt"}},
        Layout{"TheMoviesNameUnlabelledInASubsFolder",
               {"Subs/film.srt", "Subs/film.de.srt"},
               "pl",
               {"Subs/film.srt", "Subs/film.de.srt"}},
        Layout{"WhatNamesNoLanguageOrNoMovieIsLeft",
               {"film.x264.srt", "film.xx.srt", "film.pl.extended.srt", "film.pl.txt", "other.pl.srt",
                "film.plsrt", "Subs/other.srt", "Subs/English.srt", "film.mkv.pl/", "film.de.srt/"},
               "pl",
               {}},
        Layout{"NoSubsFolder", {"Subs"}, "pl", {}}),
    [](const testing::TestParamInfo<Layout>& p) { return p.param.Name; });

TEST(SubtitleLanguageCode, CodesAndEnglishNamesGiveTheShortestCode)
{
    // Two- and three-letter codes and English names count in either case; labels such as "sdh",
    // unknown words and the empty string give an empty code.
    const std::pair<const char*, const char*> table[] = {
        {"pl", "pl"},  {"PL", "pl"},  {"pol", "pl"}, {"Polish", "pl"},   {"eng", "en"}, {"ENGLISH", "en"},
        {"fre", "fr"}, {"fra", "fr"}, {"hr", "hr"},  {"Croatian", "hr"}, {"sdh", ""},   {"forced", ""},
        {"xx", ""},    {"", ""},      {"x264", ""},  {"Klingon", ""},    {"C", ""},
    };
    for (const auto& [part, code] : table)
        EXPECT_EQ(SubtitleLanguageCode(part), code) << part;
}

// The user's language comes from the locale unless chosen; the C locale names none, so English
// comes first there.
TEST(WantedSubtitleLanguage, TheChoiceOrTheLocalesLanguage)
{
    // The default locale belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    const QLocale before;
    TemporaryFolder folder;
    folder.StdWrite("film.mkv", "movie");
    const std::string polish = folder.StdWrite("film.pl.srt", "x");
    const std::string english = folder.StdWrite("film.en.srt", "x");
    const std::string movie = folder.StdPath() + "/film.mkv";

    QLocale::setDefault(QLocale(QStringLiteral("pl_PL")));
    EXPECT_EQ(WantedSubtitleLanguage({}), "pl");
    EXPECT_EQ(FindSubtitleFor(movie, WantedSubtitleLanguage({})), polish);
    // An explicit choice outweighs the Polish locale.
    EXPECT_EQ(FindSubtitleFor(movie, WantedSubtitleLanguage(QStringLiteral("en"))), english);

    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(WantedSubtitleLanguage({}), "");
    // With no language wanted, English wins although the Polish file lies beside it.
    EXPECT_EQ(FindSubtitleFor(movie, WantedSubtitleLanguage({})), english);
    EXPECT_EQ(FindSubtitleFor(movie, WantedSubtitleLanguage(QStringLiteral("pl"))), polish);
    QLocale::setDefault(before);
}

} // namespace
