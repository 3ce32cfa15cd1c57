#pragma once

#include <functional>
#include <string>
#include <vector>

struct Program;

// The command line as main read it (Program::Line), handled once, by start-up after the control
// panel was first shown. The form
// "<moviesize> <moviefile> <subtitlefile>" as it always was. A file list in any order: its
// subtitle files pair with its movies (PairFiles), the movies become the play list, and the first
// plays windowed with its subtitle file, or the one found near it. An error ends the
// handling where it arose; it is never handled again.
void HandleCommandLine(Program& program);

// Parameters a later start handed over: a file list, or the form with a size word, whose files
// replace what plays; nothing else.
void OpenHandedParameters(Program& program, const std::vector<std::string>& params);

// Files dropped together, opened as a file list on the command line is: its movies become the play
// list and the first plays with its subtitle file (or the one found near it), then `then`;
// what it cannot use is said. False when it holds no movie; then nothing changes.
bool OpenFileList(Program& program, const std::vector<std::string>& files, std::function<void()> then);

// Next (1) or previous (-1) movie of the play list, or of the playing movie's folder when it was
// opened alone. Nothing at either end.
void StepMovie(Program& program, int step);
// Whether StepMovie would find a movie to go to.
bool CanStepMovie(const Program& program, int step);

// The end of a movie: a play list of several movies goes on to the next.
void MovieEnded(Program& program);

// The one-shot auto-hide: at the first tick after the command line was handled, the control panel
// hides when a movie was named and opened by then.
void AutoHideTick(Program& program);
