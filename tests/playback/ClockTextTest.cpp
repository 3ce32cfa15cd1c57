/*
 * Runs a table of seconds through ClockText and compares the written clock, with and without hours
 * asked for.
 */
#include <gtest/gtest.h>

#include "playback/ClockText.h"

namespace {

struct ClockCase
{
    double seconds;
    bool hours;
    const char* text;
};

TEST(ClockText, WholeSecondsCutAndHoursFromAnHourOnOrWhenAsked)
{
    // 3599.9 must stay 59:59, as rounding would show a full hour too early; a negative time shows
    // as zero.
    const ClockCase cases[] = {
        {0, false, "0:00"},           {8, false, "0:08"},
        {59.96, false, "0:59"}, // never later than it is
        {83, false, "1:23"},          {3599.9, false, "59:59"},
        {3600, false, "1:00:00"},     {5025, false, "1:23:45"},
        {8, true, "0:00:08"},         {-1, false, "0:00"},
        {36000.5, false, "10:00:00"},
    };
    for (const ClockCase& c : cases)
        EXPECT_EQ(ClockText(c.seconds, c.hours).toStdString(), c.text)
            << c.seconds << (c.hours ? " with hours" : "");
}

} // namespace
