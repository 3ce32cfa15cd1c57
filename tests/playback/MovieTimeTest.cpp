// A movie's frame positions as the times the panel shows, and the times a user types to go to.
#include <QString>
#include <gtest/gtest.h>
#include <optional>

#include "playback/MovieTime.h"

namespace {

TEST(TypedTime, ReadsHoursMinutesAndSecondsAndRefusesAnythingElse)
{
    const std::pair<const char*, std::optional<double>> table[] = {
        {"1:23:45", 5025},
        {"83:45", 5025},
        {"5025", 5025},
        {" 0:07 ", 7},    // blanks around it
        {"125:00", 7500}, // minutes past the hour without the hours
        {"1:02:03.5", 3723.5},
        {"12,25", 12.25}, // the decimal comma of many languages
        {"0", 0},
        {"1:5", 65}, // one digit after the colon
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1:60", std::nullopt},    // seconds past a colon are below 60
        {"1:60:00", std::nullopt}, // and so are the minutes between hours and seconds
        {"1:2:3:4", std::nullopt},
        {":30", std::nullopt},
        {"1::30", std::nullopt},
        {"1:", std::nullopt},
        {"-5", std::nullopt},
        {"5s", std::nullopt},
        {"1 23", std::nullopt},
        {"12.", std::nullopt},
        {"1.5:00", std::nullopt}, // a fraction only on the seconds
        {"99999999999", std::nullopt},
    };
    for (const auto& [typed, seconds] : table)
        EXPECT_EQ(ReadTypedTime(QString::fromLatin1(typed)), seconds) << '"' << typed << '"';
}

struct ClockCase
{
    double rate;
    int32_t length, frame;
    const char* clock;
};

TEST(MovieTime, ShowsHoursInAMovieOfAnHourOrMore)
{
    const ClockCase table[] = {
        {25, 138250, 138250, "1:32:10"}, {25, 138250, 2075, "0:01:23"},
        {25, 138250, 0, "0:00:00"},      {25, 89999, 89999, "59:59"},
        {25, 89999, 2075, "1:23"},       {25, 90000, 2075, "0:01:23"}, // an hour
        {25, 500, 499, "0:19"},          {25, 500, 500, "0:20"},       // the end
        {23.976, 1000, 24, "0:01"},      {23.976, 1000, 23, "0:00"},   // a frame's middle
    };
    for (const ClockCase& c : table)
        EXPECT_EQ(MovieTime(c.rate, c.length).ClockOf(c.frame), QString::fromLatin1(c.clock))
            << c.rate << " fps, " << c.length << " frames, frame " << c.frame;
    EXPECT_EQ(MovieTime().ClockOf(25), QString()) << "no rate, no time";
}

// A typed time lands on a frame whose shown time is the time typed, whatever the rate.
TEST(MovieTime, ATypedTimeGoesToTheFrameThatShowsIt)
{
    const std::pair<const char*, const char*> typedAndShown[] = {
        {"0:01", "0:00:01"},    {"1:23", "0:01:23"},    {"59:59", "0:59:59"},
        {"1:00:00", "1:00:00"}, {"1:23:45", "1:23:45"}, {"2:01:39", "2:01:39"},
    };
    for (const double rate : {25.0, 23.976, 29.97, 24000.0 / 1001, 60.0}) {
        const MovieTime time(rate, static_cast<int32_t>(rate * 7300)); // 2:01:40
        for (const auto& [typed, shown] : typedAndShown)
            EXPECT_EQ(time.ClockOf(time.FrameAt(*ReadTypedTime(QString::fromLatin1(typed)))),
                      QString::fromLatin1(shown))
                << rate << " fps: " << typed;
    }
    const MovieTime short500(25, 500);
    EXPECT_EQ(short500.FrameAt(12), 300);
    EXPECT_EQ(short500.FrameAt(1e9), 500) << "beyond the end: the end";
    EXPECT_EQ(short500.FrameAt(-3), 0);
}

} // namespace
