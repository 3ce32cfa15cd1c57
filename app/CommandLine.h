#pragma once

#include <string>
#include <vector>

struct Program;

// Whether the parameters are the form a file manager and most users type, "<file> [<file>...]":
// the first is not a size word ("windowed", "fullscreen") but names an existing file. Every other
// command line is the form "<moviesize> <moviefile> <subtitlefile>".
bool IsFileList(const std::vector<std::string>& params);

// The command line, handled once, by start-up after the control panel was first shown. The form
// "<moviesize> <moviefile> <subtitlefile>" as it always was. A file list in any order: its
// subtitle files pair with its movies (PairFiles), the movies become the play list, and the first
// plays windowed with its subtitle file, or the one of its name beside it. An error ends the
// handling where it arose; it is never handled again.
void HandleCommandLine(Program& program);

// Parameters a later start handed over: a file list, or the form with a size word, whose files
// replace what plays; nothing else.
void OpenHandedParameters(Program& program, const std::vector<std::string>& params);

// Next (1) or previous (-1) movie of the play list, or of the playing movie's folder when it was
// opened alone. Nothing at either end.
void StepMovie(Program& program, int step);

// The end of a movie: a play list of several movies goes on to the next.
void MovieEnded(Program& program);

// The one-shot auto-hide: at the first tick after the command line was handled, the control panel
// hides when a movie was named and opened by then.
void AutoHideTick(Program& program);
