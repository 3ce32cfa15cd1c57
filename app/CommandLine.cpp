#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <utility>

#include "app/Program.h"
#include "core/CommandLine.h"
#include "core/ErrorBox.h"
#include "core/FilePaths.h"
#include "core/UserPrompts.h"
#include "panel/ControlPanel.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "playback/PlayList.h"
#include "playback/PlaybackLoop.h"
#include "playback/PlaybackSettings.h"
#include "subtitles/SubtitleEngine.h"
#include "subtitles/SubtitlesNearby.h"

namespace {

// The subtitle file a movie opened without one takes: the best found near it, in the language the
// user reads.
std::string FoundSubtitles(const Program& program, const std::string& movie)
{
    return FindSubtitleFor(
        movie, WantedSubtitleLanguage(program.Settings ? program.Settings->SubtitleLanguage() : QString()));
}

// The subtitle file a movie of the list plays with: its own, or the one found near it.
std::string SubtitlesOf(const Program& program, const PlayItem& item)
{
    return item.Subtitles.empty() ? FoundSubtitles(program, item.Movie) : item.Subtitles;
}

// What a file list turned out to be: the names that are no file, and the files sorted into movies
// and their subtitle files. Reads every file's head, so a long list is sorted off the UI thread.
struct SortedFiles
{
    std::vector<std::string> Missing;
    PairedFiles Files;
};

SortedFiles SortFiles(const std::vector<std::string>& params)
{
    SortedFiles sorted;
    std::vector<std::string> existing;
    for (const std::string& path : params)
        (IsExistingFile(path) ? existing : sorted.Missing).push_back(path);
    sorted.Files = PairFiles(existing);
    return sorted;
}

// Says once what a list leaves out: `one` names a single file; several are named in one box under
// `many`, the first few of them, so that a list of a thousand missing files is one box, not a
// thousand.
void SayLeftOut(Program& program, const std::vector<std::string>& names, const char* one, const char* many)
{
    constexpr size_t Named = 10;
    if (names.empty())
        return;
    if (names.size() == 1) {
        program.Prompts->ShowMessage(
            QCoreApplication::translate("CommandLine", one).arg(DisplayName(names[0])));
        return;
    }
    QStringList shown;
    for (size_t i = 0; i < names.size() && i < Named; ++i)
        shown << DisplayName(names[i]);
    if (names.size() > Named)
        shown << QCoreApplication::translate("CommandLine", "... and %1 more").arg(names.size() - Named);
    program.Prompts->ShowMessage(QCoreApplication::translate("CommandLine", many)
                                     .arg(names.size())
                                     .arg(shown.join(QLatin1Char('\n'))));
}

// Takes sorted files for the play list and says what it cannot use; false when it has no movie.
bool TakeSortedFiles(Program& program, const SortedFiles& sorted)
{
    SayLeftOut(program, sorted.Missing,
               QT_TRANSLATE_NOOP("CommandLine", "%1 does not exist as a movie file!"),
               QT_TRANSLATE_NOOP("CommandLine", "These %1 files do not exist as movie files:\n%2"));
    const PairedFiles& files = sorted.Files;
    if (files.Movies.empty())
        SayLeftOut(program, files.LeftOver,
                   QT_TRANSLATE_NOOP("CommandLine", "%1 is a subtitle file: name its movie with it."),
                   QT_TRANSLATE_NOOP("CommandLine",
                                     "These %1 are subtitle files: name their movies with them.\n%2"));
    else
        SayLeftOut(program, files.LeftOver,
                   QT_TRANSLATE_NOOP("CommandLine", "%1 is left out: each movie takes one subtitle file."),
                   QT_TRANSLATE_NOOP(
                       "CommandLine",
                       "These %1 subtitle files are left out: each movie takes one subtitle file.\n%2"));
    program.List->Set(files.Movies);
    return !files.Movies.empty();
}

// Opens a movie of the list as Eject would, without the dialogs; a fullscreen movie's next one
// plays fullscreen too.
void OpenPlayItem(Program& program, const PlayItem& item, std::function<void()> then = {})
{
    const bool fullscreen = program.State.IsFullscreen && program.Form2->isVisible();
    program.Movies->OpenFiles(
        item.Movie, SubtitlesOf(program, item),
        [&program, fullscreen, then = std::move(then)] {
            if (fullscreen) {
                program.Form2->SetSubtitleFontSize(25);
                program.Layouts->ApplyLetterboxLayout();
            }
            program.Form1->ShowTransportState();
            if (then)
                then();
        },
        fullscreen);
}

// The end of the command line's handling: it is never handled again.
void EndCommandLine(PlayerState& state)
{
    state.StartupDone = true;
    // The auto-hide is for a movie the command line opened. Without one it never comes, so a movie
    // opened with Eject within the first two seconds keeps its panel on the screen.
    if (state.MovieFileName.empty())
        state.AutoHideDone = true;
}

// Takes sorted files for the play list and opens its first movie, then `then`; false when it has
// no movie.
bool OpenSortedFiles(Program& program, const SortedFiles& sorted, std::function<void()> then)
{
    if (!TakeSortedFiles(program, sorted))
        return false;
    OpenPlayItem(program, *program.List->Current(), std::move(then));
    return true;
}

} // namespace

void HandleCommandLine(Program& program)
{
    PlayerState& state = program.State;
    if (state.StartupDone || state.StartupBegun)
        return;
    state.StartupBegun = true;
    // An error ends the handling where it arose, and then too it is over.
    struct EndUnlessOpening
    {
        PlayerState& state;
        bool opening = false;
        ~EndUnlessOpening()
        {
            if (!opening)
                EndCommandLine(state);
        }
    } end{state};

    const CommandLine& line = program.Line;
    DesignedParameters designed = line.Designed;
    // A file list plays its first movie windowed, with the subtitle file it paired with it.
    if (line.FileList) {
        designed = {};
        if (TakeSortedFiles(program, SortFiles(line.Params))) {
            const PlayItem first = *program.List->Current();
            designed.Movie = first.Movie;
            if (!first.Subtitles.empty())
                designed.Subtitles = first.Subtitles;
        }
    }
    // A movie named without a subtitle file takes the one found near it, as every other way of
    // opening it does.
    if (designed.Movie && !designed.Subtitles && IsExistingFile(*designed.Movie))
        if (std::string beside = FoundSubtitles(program, *designed.Movie); !beside.empty())
            designed.Subtitles = std::move(beside);
    const bool fullscreen = designed.Fullscreen;

    state.SubtitlesLoaded = false;
    // Without subtitles the band keeps the height it has: nothing on this path changes it.
    program.Movies->LoadSubtitlesOrSay(
        [&program, &designed] { program.Subtitles->CommandLineStep(designed.Subtitles); },
        program.Form2->BandHeight());

    if (designed.Movie) {
        const std::string& movie = *designed.Movie;
        if (IsExistingFile(movie)) {
            // The rest of the handling follows once the movie plays, or could not be opened.
            end.opening = true;
            program.Movies->StartMovie(movie, [&program, fullscreen](bool started) { // the bytes as given
                // The handling ends once the last step below is done, whatever fails on the way.
                const std::shared_ptr<void> ended(nullptr,
                                                  [&program](void*) { EndCommandLine(program.State); });
                if (started) {
                    program.Movies->ShowMovieLength();
                    program.Form1->ShowTransportState();
                }
                if (!fullscreen)
                    return;
                // The movie window has just been shown bordered; it goes fullscreen once it is on
                // the screen.
                program.Form2->WhenOnScreen([&program, ended] {
                    RunHandler(*program.Prompts,
                               [&program] { program.Layouts->EnterFullscreenFromCommandLine(); });
                });
            });
            return;
        }
        program.Prompts->ShowMessage(
            QCoreApplication::translate("CommandLine", "%1 does not exist as a movie file!")
                .arg(DisplayName(movie)));
    }

    if (fullscreen)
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

void OpenHandedParameters(Program& program, const std::vector<std::string>& params)
{
    const bool sized = !params.empty() && IsSizeWord(params[0]);
    std::vector<std::string> files(params.begin() + (sized ? 1 : 0), params.end());
    if (!IsFileList(files))
        return;
    const bool fullscreen = sized && params[0] == "fullscreen";
    // The files are sorted on a worker; of lists handed while one is sorted, only the last is
    // taken. The worker never touches the program: what it found comes back to the UI thread,
    // where the panel tells whether the parts are still there.
    const uint64_t handover = ++program.Handovers;
    const QPointer<TForm1> panel = program.Form1;
    QThreadPool::globalInstance()->start([&program, panel, handover, fullscreen, files = std::move(files)] {
        SortedFiles sorted = SortFiles(files);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&program, panel, handover, fullscreen, sorted = std::move(sorted)] {
                if (!panel || handover != program.Handovers)
                    return;
                RunHandler(*program.Prompts, [&] {
                    OpenSortedFiles(program, sorted, [&program, fullscreen] {
                        program.Form1->ShowOpenedMovie(false); // its name, length and slider
                        if (fullscreen)
                            program.Layouts->EnterFullscreenFromCommandLine();
                        program.Form2->raise();
                        program.Form2->activateWindow();
                    });
                });
            },
            Qt::QueuedConnection);
    });
}

bool OpenFileList(Program& program, const std::vector<std::string>& files, std::function<void()> then)
{
    return OpenSortedFiles(program, SortFiles(files), std::move(then));
}

void StepMovie(Program& program, int step)
{
    const PlayerState& state = program.State;
    PlayList& list = *program.List;
    // A movie opened some other way (Eject, a dropped file) is a movie alone.
    if (!state.MovieFileName.empty() && !list.Holds(state.MovieFileName))
        list.Set({{state.MovieFileName, state.SubtitleFileName}});
    if (const std::optional<PlayItem> item = list.Step(step))
        OpenPlayItem(program, *item);
}

bool CanStepMovie(const Program& program, int step)
{
    const std::string& movie = program.State.MovieFileName;
    if (!movie.empty() && !program.List->Holds(movie))
        return !MovieBesideInFolder(movie, step).empty();
    return program.List->CanStep(step);
}

void MovieEnded(Program& program)
{
    if (program.Loop && program.Loop->GetStage() == PlaybackLoop::Stage::Looping)
        return; // a loop that ends at the movie's end goes back to its start
    if (program.List->Holds(program.State.MovieFileName) && program.List->HasNextInList())
        StepMovie(program, 1);
}
