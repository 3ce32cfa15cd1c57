// The playback clock: what runs when the position moves, how a subtitle catch-up goes on while the
// movie stands, and the auto-hide's ticks until it has decided.
#include <QTest>
#include <gtest/gtest.h>

#include "app/PlaybackClock.h"

namespace {

struct Counts
{
    int position = 0;
    int subtitles = 0;
    int autoHide = 0;
    int subtitleWorkLeft = 0; // ticks still to report "work left"
    bool autoHideDecides = false;
};

PlaybackClock::Handlers CountingHandlers(Counts& counts)
{
    return {
        .Position = [&counts] { ++counts.position; },
        .Subtitles =
            [&counts] {
                ++counts.subtitles;
                return counts.subtitleWorkLeft-- > 0;
            },
        .AutoHide =
            [&counts] {
                ++counts.autoHide;
                return counts.autoHideDecides;
            },
    };
}

TEST(PlaybackClock, AMoveRunsBothTicksAndACatchUpGoesOnUntilTheBandIsDone)
{
    Counts counts;
    PlaybackClock clock(CountingHandlers(counts));
    counts.subtitleWorkLeft = 2;
    clock.PositionChanged();
    EXPECT_EQ(counts.position, 1);
    EXPECT_EQ(counts.subtitles, 1);
    // The movie stands still, but the band had lines left to pass over: two more ticks, then none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts.subtitles == 3; }, 5000));
    QTest::qWait(10 * PlaybackClock::CatchUpMs);
    EXPECT_EQ(counts.subtitles, 3);
    EXPECT_EQ(counts.position, 1);
}

TEST(PlaybackClock, ChangesToTheSubtitlesWhileTheMovieStandsTickTheBandOnce)
{
    Counts counts;
    PlaybackClock clock(CountingHandlers(counts));
    clock.SubtitlesChanged();
    clock.SubtitlesChanged(); // a load and a new delay in one handler
    EXPECT_EQ(counts.subtitles, 0) << "not inside the handler that changed them";
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts.subtitles == 1; }, 5000));
    QTest::qWait(10 * PlaybackClock::CatchUpMs);
    EXPECT_EQ(counts.subtitles, 1);
    EXPECT_EQ(counts.position, 0);
}

TEST(PlaybackClock, TheAutoHideTicksUntilItHasDecidedThenStops)
{
    Counts counts;
    PlaybackClock clock(CountingHandlers(counts));
    EXPECT_TRUE(clock.AutoHidePending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts.autoHide == 1; }, 3 * PlaybackClock::AutoHideIntervalMs));
    EXPECT_TRUE(clock.AutoHidePending()) << "the command line was not handled yet";
    counts.autoHideDecides = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts.autoHide == 2; }, 3 * PlaybackClock::AutoHideIntervalMs));
    EXPECT_FALSE(clock.AutoHidePending()) << "nothing ticks once it has decided";
}

} // namespace
