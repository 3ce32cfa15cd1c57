#include "playback/MovieOperations.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "core/ErrorBox.h"
#include "core/FilePaths.h"
#include "core/OpenDialog.h"
#include "core/Program.h"
#include "core/UserPrompts.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"
#include "playback/PanelView.h"
#include "playback/PositionSlider.h"
#include "subtitles/FindSubtitleBeside.h"
#include "subtitles/SubtitleEngine.h"

namespace {

// What every way of opening a movie does once it is chosen: the old subtitles go, the new ones are
// loaded by `loadSubtitles` (none when it is empty), and the movie starts and is measured.
void StartChosenMovie(Program& program, const std::string& movie, const std::function<void()>& loadSubtitles)
{
    PlayerState& state = program.State;
    state.SubtitlesLoaded = false;
    state.SubtitleFileName.clear();
    program.Form2->SetBandHeight(0);
    state.MovieFileName = movie;
    if (loadSubtitles)
        LoadSubtitlesOrSay(program, loadSubtitles, 0);
    program.MediaPlayer1->FileName = state.MovieFileName;
    StartMovie(program);
    ShowMovieLength(program);
}

} // namespace

bool OpenMovieFromDialogs(Program& program)
{
    PanelView& panel = *program.Panel;
    // Nothing is given up before a movie is chosen: a cancelled movie dialog leaves the movie that
    // plays, its name, its subtitles and its band as they were.
    panel.MovieDialog().FileName.clear();
    panel.MovieDialog().Execute(*program.Prompts);
    const std::string movie = QFile::encodeName(panel.MovieDialog().FileName).toStdString();
    if (movie.empty())
        return false;

    // The subtitle dialog opens in the movie's folder, the subtitle file of its name shown selected.
    panel.SubtitleDialog().FileName = DisplayName(FindSubtitleBeside(movie));
    panel.SubtitleDialog().InitialDir = QFileInfo(DisplayName(movie)).absolutePath();
    StartChosenMovie(program, movie, [&program] { program.Subtitles->DialogStep(); });
    return true;
}

bool OpenMovieFiles(Program& program, const std::string& movie, const std::string& subtitles)
{
    if (!IsExistingFile(movie)) {
        program.Prompts->ShowMessage(DisplayName(movie) + QStringLiteral(" does not exist as a movie file!"));
        return false;
    }
    std::function<void()> loadSubtitles;
    if (!subtitles.empty())
        loadSubtitles = [&program, &subtitles] { program.Subtitles->Load(subtitles); };
    StartChosenMovie(program, movie, loadSubtitles);
    return true;
}

void LoadSubtitlesForMovie(Program& program, const std::string& subtitles)
{
    PlayerState& state = program.State;
    if (state.MovieFileName.empty()) {
        program.Prompts->ShowMessage(
            QStringLiteral("There is no movie for these subtitles: open a movie first."));
        return;
    }
    LoadSubtitlesOrSay(
        program, [&program, &subtitles] { program.Subtitles->Load(subtitles); }, program.Form2->BandHeight());
    if (!state.IsFullscreen)
        SizeWindowedMovie(program); // room for the band under the picture
}

void LoadSubtitlesOrSay(Program& program, const std::function<void()>& step, int bandWithout)
{
    try {
        step();
    } catch (const std::exception& error) {
        PlayerState& state = program.State;
        state.SubtitlesLoaded = false;
        state.SubtitleFileName.clear();
        program.Form2->SetBandHeight(bandWithout);
        program.Panel->ShowSubtitleName(QStringLiteral("-"));
        program.Prompts->ShowError(ErrorBoxText(ExceptionText(error)));
    }
}

void StartMovie(Program& program)
{
    PlayerState& state = program.State;
    TForm2& window = *program.Form2;
    TMediaPlayer& player = *program.MediaPlayer1;
    try {
        player.Open();
    } catch (...) {
        state.MovieFileName.clear();
        throw;
    }
    program.Subtitles->MovieChanged(player.FrameRate()); // time-based subtitles take its frame rate
    player.Play();

    // A movie without a picture (sound alone, or a picture the engine cannot decode) measures 0 x 0:
    // the layouts give it black.
    const QSize native = player.DefaultDisplaySize();
    const bool hasPicture = native.width() > 0 && native.height() > 0 && !player.PictureUndecodable();
    program.Panel->ShowMovieSize(hasPicture ? native : QSize());
    state.MovieWidth = hasPicture ? native.width() : 0;
    state.MovieHeight = hasPicture ? native.height() : 0;

    window.SetBorderStyle(TForm2::TBorderStyle::bsSingle);
    player.SetDisplay(&window);
    window.SetSubtitleFontSize(14);
    // Sized before it is shown, so that its first showing centres it at its real size.
    SizeWindowedMovie(program);
    window.show();

    // The movie dialog opens where the last movie came from.
    program.Panel->MovieDialog().InitialDir = QFileInfo(DisplayName(state.MovieFileName)).absolutePath();

    const QString name = DisplayName(FileNamePart(state.MovieFileName));
    program.Panel->ShowMovieName(name);
    window.setWindowTitle(QStringLiteral("Zarvio - ") + name);
    if (player.PictureUndecodable())
        program.Prompts->ShowMessage(name + QStringLiteral(" has no picture that can be shown."));
}

void ShowMovieLength(Program& program)
{
    TMediaPlayer& player = *program.MediaPlayer1;
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    const int32_t n = player.Length();
    program.Panel->ShowLength(n);
    program.State.FramesPerPixel = n / PositionSlider::Travel;
}

void CloseMovie(Program& program)
{
    program.Panel->BringBack();
    program.MediaPlayer1->Close();
    program.State.MovieFileName.clear();
    program.Panel->ClearMovieInfo();
}

void PlayAction(Program& program)
{
    if (!program.State.MovieFileName.empty())
        program.MediaPlayer1->Play();
}

void PauseAction(Program& program)
{
    if (!program.State.MovieFileName.empty())
        program.MediaPlayer1->Pause();
}

void StopAction(Program& program)
{
    if (!program.State.MovieFileName.empty())
        program.MediaPlayer1->Stop();
}

void TogglePlayPause(Program& program)
{
    if (program.State.MovieFileName.empty())
        return;
    TMediaPlayer& player = *program.MediaPlayer1;
    const TMediaPlayer::Mode mode = player.GetMode();
    if (mode == TMediaPlayer::Mode::Playing || mode == TMediaPlayer::Mode::Paused)
        player.Pause();
    else
        player.Play();
    program.Panel->ShowTransportState();
}

namespace {

void SeekTo(Program& program, int64_t target)
{
    TMediaPlayer& player = *program.MediaPlayer1;
    const int32_t before = player.Position();
    const bool playing = player.GetMode() == TMediaPlayer::Mode::Playing;
    const auto to = static_cast<int32_t>(std::clamp<int64_t>(target, 0, player.Length()));
    player.Seek(to);
    if (playing)
        player.Play();
    // The subtitle file is only read forward: going back means starting it again.
    if (to < before && !program.State.SubtitleFileName.empty())
        program.Subtitles->Rewind();
}

} // namespace

void SeekBy(Program& program, int32_t frames)
{
    if (program.State.MovieFileName.empty())
        return;
    SeekTo(program, static_cast<int64_t>(program.MediaPlayer1->Position()) + frames);
}

void StepFrame(Program& program, int32_t frames)
{
    if (program.State.MovieFileName.empty() || program.MediaPlayer1->GetMode() == TMediaPlayer::Mode::Playing)
        return;
    SeekTo(program, static_cast<int64_t>(program.MediaPlayer1->Position()) + frames);
}

int32_t FramesOf(const Program& program, double seconds)
{
    return static_cast<int32_t>(std::lround(seconds * program.MediaPlayer1->FrameRate()));
}
