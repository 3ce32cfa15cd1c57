#pragma once

struct Program;

// The subtitle engine's steps, bound to the real windows: the movie window's band and label, the
// control panel's subtitle label and media player, the options window's delay controls.
void CommandLineSubtitleStep(Program& program);
void SubtitleDialogStep(Program& program);
void SubtitleTick(Program& program);
void RewindSubtitles(Program& program);
void SubtitleMovieChanged(Program& program); // after every movie open
