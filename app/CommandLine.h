#pragma once

#include <string>
#include <vector>

struct Program;

// The parameters in the form "<moviesize> <moviefile> <subtitlefile>". Besides that form the
// command line takes the one a file manager and most users type, "<moviefile> [<subtitlefile>]":
// one or two parameters whose first is not a size word ("windowed", "fullscreen") but names an
// existing file mean that movie, windowed, and a movie alone takes the subtitle file of its name
// beside it (FindSubtitleBeside). Every other command line stays as it is.
std::vector<std::string> DesignedParameters(const std::vector<std::string>& params);

// The command line "<moviesize> <moviefile> <subtitlefile>", handled once, by start-up after the
// control panel was first shown. An error ends the handling where it arose; it is never handled
// again.
void HandleCommandLine(Program& program);

// The one-shot auto-hide: at the first tick after the command line was handled, the control panel
// hides when a movie was named and opened by then.
void AutoHideTick(Program& program);
