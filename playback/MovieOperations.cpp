#include "playback/MovieOperations.h"

#include <QFile>

#include "app/ErrorBox.h"
#include "app/FilePaths.h"
#include "app/OpenDialog.h"
#include "app/Program.h"
#include "app/UserPrompts.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"
#include "playback/PanelView.h"
#include "subtitles/SubtitleEngine.h"

namespace {

constexpr int SliderTravel = 157; // pixels of position-knob travel

} // namespace

bool OpenMovieFromDialogs(Program& program)
{
    PlayerState& state = program.State;
    PanelView& panel = *program.Panel;
    // Nothing is given up before a movie is chosen: a cancelled movie dialog leaves the movie that
    // plays, its name, its subtitles and its band as they were.
    panel.MovieDialog().FileName.clear();
    panel.MovieDialog().Execute(*program.Prompts);
    const std::string movie = QFile::encodeName(panel.MovieDialog().FileName).toStdString();
    if (movie.empty())
        return false;

    state.SubtitlesLoaded = false;
    state.SubtitleFileName.clear();
    panel.SubtitleDialog().FileName.clear();
    program.Form2->SetBandHeight(0);
    state.MovieFileName = movie;

    LoadSubtitlesOrSay(program, [&program] { program.Subtitles->DialogStep(); }, 0);

    program.MediaPlayer1->FileName = DisplayName(state.MovieFileName);
    StartMovie(program);
    ShowMovieLength(program);
    return true;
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
    player.Play();

    // A movie without a picture (sound alone) measures 0 x 0: the layouts give it black.
    const QSize native = player.DefaultDisplaySize();
    const bool hasPicture = native.width() > 0 && native.height() > 0;
    program.Panel->ShowMovieSize(hasPicture ? native : QSize());
    state.MovieWidth = hasPicture ? native.width() : 0;
    state.MovieHeight = hasPicture ? native.height() : 0;

    window.SetBorderStyle(TForm2::TBorderStyle::bsSingle);
    player.SetDisplay(&window);
    window.SetSubtitleFontSize(14);
    // Sized before it is shown, so that its first showing centres it at its real size.
    SizeWindowedMovie(program);
    window.show();

    const QString name = DisplayName(FileNamePart(state.MovieFileName));
    program.Panel->ShowMovieName(name);
    window.setWindowTitle(QStringLiteral("Zarvio - ") + name);
}

void ShowMovieLength(Program& program)
{
    TMediaPlayer& player = *program.MediaPlayer1;
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    const int32_t n = player.Length();
    program.Panel->ShowLength(n);
    program.State.FramesPerPixel = n / SliderTravel;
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
