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
    std::string filter;
};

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

INSTANTIATE_TEST_SUITE_P(Angles, UprightFilterTest,
                         ::testing::Values(TurnCase{0, ""}, TurnCase{90, "transpose=clock"},
                                           TurnCase{180, "hflip,vflip"}, TurnCase{270, "transpose=cclock"},
                                           TurnCase{360, ""}, TurnCase{450, "transpose=clock"},
                                           TurnCase{-90, "transpose=cclock"}, TurnCase{-180, "hflip,vflip"},
                                           TurnCase{45, ""}, TurnCase{91, ""}));

TEST(TracksOf, ReadsEachTrackOfTheEnginesList)
{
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
    ASSERT_EQ(tracks.size(), 2);
    for (const MovieTrack& track : tracks) {
        EXPECT_EQ(track.Id, 0);
        EXPECT_TRUE(track.Type.isEmpty());
        EXPECT_TRUE(track.Title.isEmpty());
        EXPECT_FALSE(track.Selected);
    }
    EXPECT_TRUE(TracksOf(QVariant()).isEmpty());
    EXPECT_TRUE(TracksOf(QVariantMap{{"id", qlonglong(1)}}).isEmpty());
}

} // namespace
