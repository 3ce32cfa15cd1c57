#include "app/SubtitleWiring.h"

#include "app/Program.h"

// FIXME: bound to the subtitle engine once it lands.
void CommandLineSubtitleStep(Program&)
{}
void SubtitleDialogStep(Program&)
{}
void SubtitleTick(Program&)
{}
void RewindSubtitles(Program&)
{}
