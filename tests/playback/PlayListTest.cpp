// Files named together sorted into movies and their subtitle files, the natural order of a
// folder's movies, and what next and previous play.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <set>

#include "playback/PlayList.h"

#include "tests/support/TemporaryFolder.h"

namespace {

struct PairingCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from case to case.
    const char* name;
    std::vector<std::string> files;
    // In the order the movies were named, each with its subtitle file, or an empty path where it
    // has none.
    std::vector<PlayItem> movies;
    // Subtitle files that found no movie.
    std::vector<std::string> leftOver;
};

// Names the case in a failure message in place of the bytes of the struct.
void PrintTo(const PairingCase& c, std::ostream* out)
{
    *out << c.name;
}

class Pairing : public ::testing::TestWithParam<PairingCase>
{};

// Subtitle files here are those with a ".srt" or ".txt" ending, so the rule is seen alone.
TEST_P(Pairing, SubtitleFilesGoWithTheirMovies)
{
    const PairingCase& c = GetParam();
    // What counts as a subtitle file is passed in as a function, so pairing needs none of these
    // paths to exist.
    const PairedFiles paired = PairFiles(
        c.files, [](const std::string& path) { return path.ends_with(".srt") || path.ends_with(".txt"); });
    EXPECT_EQ(paired.Movies, c.movies);
    EXPECT_EQ(paired.LeftOver, c.leftOver);
}

// A match by name goes first: b.en.srt belongs to b.avi because a dot follows the shared name,
// while "film 2.srt" goes on with a space and so is not film.avi's. A file without a match goes to
// the movie named before it, or, as talk.txt shows, to the one after it when none came before. A
// movie takes one file only, so a.pl.srt is left over once a.srt is taken, and so is x.srt when
// a.avi has its own a.srt.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Pairing,
    ::testing::Values(PairingCase{"SubtitleBeforeItsMovie",
                                  {"/s/talk.txt", "/m/film.avi"},
                                  {{"/m/film.avi", "/s/talk.txt"}},
                                  {}},
                      PairingCase{"ByNameWhateverTheOrder",
                                  {"/m/b.avi", "/m/a.srt", "/m/a.avi", "/m/b.en.srt"},
                                  {{"/m/b.avi", "/m/b.en.srt"}, {"/m/a.avi", "/m/a.srt"}},
                                  {}},
                      PairingCase{"OtherwiseTheMovieNamedBefore",
                                  {"/m/a.avi", "/m/b.avi", "/s/x.srt"},
                                  {{"/m/a.avi", ""}, {"/m/b.avi", "/s/x.srt"}},
                                  {}},
                      PairingCase{"ANameThatOnlyBeginsAlikeIsNoMatch",
                                  {"/m/film 2.avi", "/m/film.avi", "/m/film 2.srt"},
                                  {{"/m/film 2.avi", "/m/film 2.srt"}, {"/m/film.avi", ""}},
                                  {}},
                      PairingCase{"OneSubtitleFileAMovie",
                                  {"/m/a.avi", "/m/a.srt", "/m/a.pl.srt"},
                                  {{"/m/a.avi", "/m/a.srt"}},
                                  {"/m/a.pl.srt"}},
                      PairingCase{"ItsNameWinsOverItsPlace",
                                  {"/s/x.srt", "/m/a.avi", "/m/a.srt"},
                                  {{"/m/a.avi", "/m/a.srt"}},
                                  {"/s/x.srt"}},
                      PairingCase{"SubtitlesWithoutAMovie", {"/m/a.srt"}, {}, {"/m/a.srt"}}),
    [](const ::testing::TestParamInfo<PairingCase>& param) { return std::string(param.param.name); });

TEST(NaturalOrder, NumbersByTheirValueAndLettersWithoutCase)
{
    // The folders differ on purpose: only file names are compared, so episode 2 from /y lands
    // between two files from /x. Compared as text, "10" would come before "2".
    std::vector<std::string> paths{"/x/Episode 10.mkv", "/y/episode 2.mkv", "/x/Episode 1.mkv", "/x/b.avi",
                                   "/x/A.avi"};
    SortNaturally(paths);
    EXPECT_EQ(paths, (std::vector<std::string>{"/x/A.avi", "/x/b.avi", "/x/Episode 1.mkv", "/y/episode 2.mkv",
                                               "/x/Episode 10.mkv"}));
}

// A folder on disk whose movies, in natural order, are ep1.avi, ep2.MKV and ep10.avi. The other
// entries are there to be passed over.
class Folder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The files are empty, so a movie is known here by its extension alone, in either case.
        // The ending that counts is the last one, which rules out ep3.avi.part.
        for (const char* name : {"ep1.avi", "ep2.MKV", "ep10.avi", "ep2.srt", "notes.txt", "ep3.avi.part"})
            Write(name, "");
        QDir(folder.Path()).mkdir("ep5.avi"); // a folder named like a movie is none
    }

    std::string Path(const char* name) const { return folder.FilePath(name).toStdString(); }
    void Write(const char* name, const QByteArray& bytes) const { folder.Write(name, bytes); }

    TemporaryFolder folder;
};

TEST_F(Folder, NextAndPreviousStepThroughTheMoviesOfTheFolderInNaturalOrder)
{
    EXPECT_EQ(MovieBesideInFolder(Path("ep1.avi"), 1), Path("ep2.MKV"));
    EXPECT_EQ(MovieBesideInFolder(Path("ep2.MKV"), 1), Path("ep10.avi"));
    // A step may be longer than one: two back from ep10 passes over ep2. At either end there is no
    // wrapping round, and an empty path means no movie.
    EXPECT_EQ(MovieBesideInFolder(Path("ep10.avi"), -2), Path("ep1.avi"));
    EXPECT_EQ(MovieBesideInFolder(Path("ep10.avi"), 1), "") << "the end of the folder";
    EXPECT_EQ(MovieBesideInFolder(Path("ep1.avi"), -1), "");
    EXPECT_EQ(MovieBesideInFolder("/no/such/folder/ep1.avi", 1), "");

    PlayList alone;
    // With one movie in the list, stepping goes through its folder instead, although HasNextInList
    // still says no.
    alone.Set({{Path("ep2.MKV"), Path("ep2.srt")}});
    EXPECT_FALSE(alone.HasNextInList()) << "a movie alone does not go on by itself";
    EXPECT_EQ(alone.Step(1), (PlayItem{Path("ep10.avi"), ""}));
    // A step that finds nothing leaves the place as it was, which is why the step back below
    // starts from ep10.
    EXPECT_EQ(alone.Step(1), std::nullopt);
    EXPECT_TRUE(alone.Holds(Path("ep10.avi")));
    // A movie reached through the folder comes without subtitles, even this one, which was set
    // with ep2.srt at the start.
    EXPECT_EQ(alone.Step(-1), (PlayItem{Path("ep2.MKV"), ""}));
}

TEST_F(Folder, AListOfSeveralMoviesPlaysInItsOwnOrder)
{
    PlayList list;
    // The order is deliberately not that of the folder, and the second movie carries a subtitle
    // file of another name, which the step must hand on as it was set.
    list.Set({{Path("ep10.avi"), ""}, {Path("ep1.avi"), Path("ep2.srt")}});
    EXPECT_TRUE(list.HasNextInList());
    EXPECT_EQ(list.Step(-1), std::nullopt);
    EXPECT_EQ(list.Step(1), (PlayItem{Path("ep1.avi"), Path("ep2.srt")}));
    EXPECT_FALSE(list.HasNextInList());
    EXPECT_EQ(list.Step(1), std::nullopt) << "the list does not run into the folder";
    EXPECT_TRUE(list.Holds(Path("ep1.avi")));
    // ep2.MKV lies in the same folder but was not named in the list.
    EXPECT_FALSE(list.Holds(Path("ep2.MKV")));
}

// What the desktop's media controls offer as next and previous is what stepping then finds.
TEST_F(Folder, WhetherAStepFindsAMovieIsKnownWithoutTakingIt)
{
    PlayList empty;
    PlayList alone;
    alone.Set({{Path("ep1.avi"), ""}});
    PlayList list;
    list.Set({{Path("ep10.avi"), ""}, {Path("ep1.avi"), ""}, {Path("ep2.MKV"), ""}});
    list.Step(1); // the middle one
    PlayList lastOfFolder;
    lastOfFolder.Set({{Path("ep10.avi"), ""}});
    // Pointers keep the loop on the lists themselves, so a CanStep that moved one would show in
    // the checks below.
    for (PlayList* each : {&empty, &alone, &list, &lastOfFolder}) {
        for (const int step : {-2, -1, 0, 1, 2}) {
            // The step is taken on a copy, so all five questions are asked from the same place.
            // The answers must agree for an empty list and a step of 0 too.
            PlayList stepped = *each;
            EXPECT_EQ(each->CanStep(step), stepped.Step(step).has_value()) << "step " << step;
        }
    }
    EXPECT_TRUE(alone.CanStep(1));
    EXPECT_FALSE(alone.CanStep(-1)) << "the first of its folder";
    EXPECT_TRUE(list.CanStep(1) && list.CanStep(-1));
    // From the middle of three movies there is one step each way, and two go past the end.
    EXPECT_FALSE(list.CanStep(2));
    EXPECT_FALSE(lastOfFolder.CanStep(1));
    EXPECT_TRUE(list.Holds(Path("ep1.avi"))) << "asking steps nowhere";
}

TEST_F(Folder, SubtitleFilesAreKnownByTheirExtensionOrTheirText)
{
    Write("cues.txt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n");
    // The first three bytes are the UTF-8 byte order mark, which must not hide the frame numbers
    // that follow it.
    Write("frames.txt", "\xEF\xBB\xBF{1}{25}Hello\n");
    Write("blank.txt", "\n\n");
    Write("letter.txt", "Dear friend,\nsee you.\n");
    // The length is given because the data holds zero bytes, and a plain C string would end at the
    // first one: 7 characters, 2 zeros and 4 letters make 13. It begins like frames.txt and must
    // still be refused.
    Write("movie.bin", QByteArray("{1}{25}\0\0RIFF", 13));
    // The names expected to count as subtitles; the others in the loop must not, among them a
    // blank text and an ordinary letter.
    const std::set<std::string> subtitles{"ep2.srt", "cues.txt", "frames.txt"};
    for (const char* name :
         {"ep2.srt", "cues.txt", "frames.txt", "blank.txt", "letter.txt", "movie.bin", "ep1.avi"})
        EXPECT_EQ(IsSubtitleFile(Path(name)), subtitles.contains(name)) << name;
}

} // namespace
