/*
 * Tests what is made of the values the playback engine reports about a movie. A stored rotation
 * becomes the text of a filter that turns the picture upright, and variant lists of maps become
 * typed tracks and chapters. The lists are built by hand in the engine's shape, including fields
 * of the wrong kind, so no engine is needed to run these tests.
 */
#include <gtest/gtest.h>

#include <QVariantList>
#include <QVariantMap>
#include <ostream>
#include <string>

#include "playback/TrackList.h"
#include "playback/UprightTurn.h"

namespace {

struct TurnCase
{
    int64_t degrees; // the clockwise rotation stored with the picture
    // Empty where the picture is to be left as it is.
    std::string filter;
};

// GoogleTest finds this by the argument's type and uses it to name the case in a failure, where it
// would otherwise print the raw bytes of the struct.
void PrintTo(const TurnCase& c, std::ostream* out)
{
    *out << c.degrees << " degrees";
}

class UprightFilterTest : public ::testing::TestWithParam<TurnCase>
{};

TEST_P(UprightFilterTest, TurnsAQuarterTurnBackAndLeavesOtherAnglesAlone)
{
    EXPECT_EQ(UprightFilter(GetParam().degrees), GetParam().filter);
}

// Angles count round the circle, so 450 acts as 90 and -90 as 270. Only exact quarter turns get a
// filter: 91 is not rounded to 90.
INSTANTIATE_TEST_SUITE_P(Angles, UprightFilterTest,
                         ::testing::Values(TurnCase{0, ""}, TurnCase{90, "transpose=clock"},
                                           TurnCase{180, "hflip,vflip"}, TurnCase{270, "transpose=cclock"},
                                           TurnCase{360, ""}, TurnCase{450, "transpose=clock"},
                                           TurnCase{-90, "transpose=cclock"}, TurnCase{-180, "hflip,vflip"},
                                           TurnCase{45, ""}, TurnCase{91, ""}));

TEST(TracksOf, ReadsEachTrackOfTheEnginesList)
{
    // The ids are 64-bit integers on purpose, since a double there reads as missing. The second
    // map has no "default" field, which must read as false.
    const QVariantList list{
        QVariantMap{{"id", qlonglong(1)},
                    {"type", "video"},
                    {"codec", "mpeg4"},
                    {"selected", true},
                    {"default", true}},
        QVariantMap{{"id", qlonglong(2)},
                    {"type", "sub"},
                    {"lang", "pol"},
                    {"title", QString::fromUtf8("Napisy \u0142")},
                    {"codec", "subrip"},
                    {"selected", false}},
    };
    const QList<MovieTrack> tracks = TracksOf(list);
    // An assertion that ends the test, because the lines below index into the list.
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].Id, 1);
    EXPECT_EQ(tracks[0].Type, "video");
    EXPECT_EQ(tracks[0].Codec, "mpeg4");
    EXPECT_TRUE(tracks[0].Selected);
    EXPECT_TRUE(tracks[0].Default);
    EXPECT_EQ(tracks[1].Id, 2);
    EXPECT_EQ(tracks[1].Type, "sub");
    EXPECT_EQ(tracks[1].Language, "pol");
    EXPECT_EQ(tracks[1].Title, QString::fromUtf8("Napisy \u0142"));
    EXPECT_FALSE(tracks[1].Selected);
    EXPECT_FALSE(tracks[1].Default);
}

// The engine's node may hold a field of another kind, or no map at all: those read as missing.
TEST(TracksOf, FieldsOfAnotherKindReadAsMissing)
{
    const QVariantList list{
        QVariantMap{{"id", 3.0}, {"type", qlonglong(2)}, {"title", QVariantList{}}, {"selected", "yes"}},
        QString("not a track"),
    };
    const QList<MovieTrack> tracks = TracksOf(list);
    // The string that is no map still takes its place as an empty track, so the result has as many
    // entries as the list.
    ASSERT_EQ(tracks.size(), 2);
    for (const MovieTrack& track : tracks) {
        EXPECT_EQ(track.Id, 0);
        EXPECT_TRUE(track.Type.isEmpty());
        EXPECT_TRUE(track.Title.isEmpty());
        EXPECT_FALSE(track.Selected);
    }
    EXPECT_TRUE(TracksOf(QVariant()).isEmpty());
    // A single map outside a list is not taken for a list of one track.
    EXPECT_TRUE(TracksOf(QVariantMap{{"id", qlonglong(1)}}).isEmpty());
}

// Chapters count from the movie's first frame, in the order they begin, whatever order the engine
// lists them in; one without a time cannot be gone to and is left out.
TEST(ChaptersOf, CountFromTheFirstFrameInTheOrderTheyBegin)
{
    const QVariantList list{
        QVariantMap{{"time", 14.5}},
        QVariantMap{{"time", 0.5}, {"title", "Opening"}},
        QVariantMap{{"title", "No time"}},
        QVariantMap{{"time", 8.5}, {"title", qlonglong(2)}},
        QVariantMap{{"time", 0.25}, {"title", "Before the first frame"}},
    };
    // With the first frame at 0.5, the chapter at 14.5 begins at 14 and the one at 8.5 at 8. The
    // one at 0.25 would begin at -0.25 and is held at 0. It still comes before "Opening", which
    // also begins at 0, because 0.25 is the earlier time.
    const QList<MovieChapter> chapters = ChaptersOf(list, 0.5);
    ASSERT_EQ(chapters.size(), 4);
    EXPECT_EQ(chapters[0].Title, "Before the first frame");
    EXPECT_EQ(chapters[0].Seconds, 0) << "not before the movie's start";
    EXPECT_EQ(chapters[1].Title, "Opening");
    EXPECT_EQ(chapters[1].Seconds, 0);
    EXPECT_EQ(chapters[2].Seconds, 8);
    // This chapter's title was a number, which reads as no title, yet the chapter itself is kept.
    EXPECT_TRUE(chapters[2].Title.isEmpty());
    EXPECT_EQ(chapters[3].Seconds, 14);
    EXPECT_TRUE(ChaptersOf(QVariant(), 0).isEmpty());
}

} // namespace
