#include "app/CommandLine.h"

#include "app/FilePaths.h"
#include "app/Program.h"
#include "app/UserPrompts.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "playback/PanelView.h"
#include "subtitles/SubtitleEngine.h"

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
    // Without subtitles the band keeps the height it has: nothing on this path changes it.
    LoadSubtitlesOrSay(
        program, [&program] { program.Subtitles->CommandLineStep(program.Params); }, program.Form2->BandHeight());

    if (program.ParamCount() >= 2) {
        const std::string movie = program.ParamStr(2);
        if (IsExistingFile(movie)) {
            state.MovieFileName = movie;
            program.MediaPlayer1->FileName = DisplayName(movie);
            StartMovie(program);
            ShowMovieLength(program);
            program.Panel->ShowTransportState();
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
        program.Panel->HideAway();
    state.AutoHideDone = true;
}
