#include "app/CommandLine.h"

#include "app/FilePaths.h"
#include "app/Program.h"
#include "app/SubtitleWiring.h"
#include "app/UserPrompts.h"
#include "panel/ControlPanel.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"

void HandleCommandLine(Program& program)
{
    PlayerState& state = program.State;
    if (state.StartupDone)
        return;
    struct MarkDone
    {
        PlayerState& state;
        ~MarkDone() { state.StartupDone = true; }
    } markDone{state};

    state.SubtitlesLoaded = false;
    CommandLineSubtitleStep(program);

    if (program.ParamCount() >= 2) {
        const std::string movie = program.ParamStr(2);
        if (IsExistingFile(movie)) {
            state.MovieFileName = movie;
            program.Form1->MediaPlayer1->FileName = movie;
            StartMovie(program);
            ShowMovieLength(program);
        } else {
            program.Prompts->ShowMessage(DisplayName(movie) +
                                         QStringLiteral(" does not exist as a movie file!"));
        }
    }

    if (program.ParamCount() >= 1 && program.ParamStr(1) == "fullscreen")
        EnterFullscreenFromCommandLine(program);
}

void AutoHideTick(Program& program)
{
    PlayerState& state = program.State;
    if (!state.StartupDone || state.AutoHideDone)
        return;
    if (!state.MovieFileName.empty())
        program.Form1->hide();
    state.AutoHideDone = true;
}
