#pragma once

#include <ostream>

class TMediaPlayer;

// What `zarvio --stats` prints at exit: the frames the player drew and the engine dropped over
// every movie of the run, and the CPU time the process used, as peers print their playback
// statistics. One line on `out`, "zarvio: 240 frames drawn, 0 dropped, 3.21 CPU s".
void PrintPlaybackStats(const TMediaPlayer& player, std::ostream& out);
