#pragma once

// Program entry: creates the four windows in their order, runs the event loop until the control
// panel closes, and returns the exit code.
int RunZarvio(int argc, char** argv);
