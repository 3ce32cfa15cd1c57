#include "app/CommandLine.h"

#include <utility>

#include "app/Program.h"
#include "core/FilePaths.h"
#include "core/UserPrompts.h"
#include "panel/ControlPanel.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "subtitles/FindSubtitleBeside.h"
#include "subtitles/SubtitleEngine.h"

std::vector<std::string> DesignedParameters(const std::vector<std::string>& params)
{
    if (params.empty() || params.size() > 2 || params[0] == "windowed" || params[0] == "fullscreen" ||
        !IsExistingFile(params[0]))
        return params;
    std::vector<std::string> designed{"windowed"};
    designed.insert(designed.end(), params.begin(), params.end());
    if (designed.size() == 2) {
        // A movie alone takes the subtitle file of its name beside it, if there is one.
        std::string beside = FindSubtitleBeside(params[0]);
        if (!beside.empty())
            designed.push_back(std::move(beside));
    }
    return designed;
}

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

    const std::vector<std::string> params = DesignedParameters(program.Params);
    const auto count = params.size();

    state.SubtitlesLoaded = false;
    // Without subtitles the band keeps the height it has: nothing on this path changes it.
    program.Movies->LoadSubtitlesOrSay([&program, &params] { program.Subtitles->CommandLineStep(params); },
                                       program.Form2->BandHeight());

    if (count >= 2) {
        const std::string& movie = params[1];
        if (IsExistingFile(movie)) {
            program.Movies->StartMovie(movie); // the bytes as given
            program.Movies->ShowMovieLength();
            program.Form1->ShowTransportState();
        } else {
            program.Prompts->ShowMessage(DisplayName(movie) +
                                         QStringLiteral(" does not exist as a movie file!"));
        }
    }

    if (count >= 1 && params[0] == "fullscreen")
        program.Layouts->EnterFullscreenFromCommandLine();
}

void AutoHideTick(Program& program)
{
    PlayerState& state = program.State;
    if (!state.StartupDone || state.AutoHideDone)
        return;
    if (!state.MovieFileName.empty())
        program.Form1->HideAway();
    state.AutoHideDone = true;
}
