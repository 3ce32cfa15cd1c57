#pragma once

struct CommandLine;

// Program entry, with the program's name and the command line main read: creates the four windows
// in their order, runs the event loop until the control panel closes, and returns the exit code.
int RunZarvio(char* name, const CommandLine& line);
