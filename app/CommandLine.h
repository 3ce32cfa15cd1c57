#pragma once

struct Program;

// The command line "<moviesize> <moviefile> <subtitlefile>", handled once, the first time the
// control panel is shown. An error ends the handling where it arose; it is never handled again.
void HandleCommandLine(Program& program);

// The one-shot auto-hide: at the first tick after the command line was handled, the control panel
// hides when a movie was named and opened by then.
void AutoHideTick(Program& program);
