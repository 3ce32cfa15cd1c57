/*
 * Prints one line of frame totals and CPU time, taken from the player and the operating system at
 * the moment of the call.
 */
#include "app/PlaybackStats.h"

#include <sys/resource.h>

#include <cstdio>

#include "playback/MediaPlayer.h"

void PrintPlaybackStats(const TMediaPlayer& player, std::ostream& out)
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    const TMediaPlayer::FrameTotals totals = player.Totals();
    char cpu[32];
    // User and system time are added: 3.00 s and 0.21 s print as "3.21".
    std::snprintf(cpu, sizeof cpu, "%.2f", seconds(usage.ru_utime) + seconds(usage.ru_stime));
    out << "zarvio: " << totals.drawn << " frames drawn, " << totals.dropped << " dropped, " << cpu
        << " CPU s\n";
    out.flush();
}
