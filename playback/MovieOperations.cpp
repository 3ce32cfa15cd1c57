#include "playback/MovieOperations.h"

#include <QFile>

#include "app/FilePaths.h"
#include "app/OpenDialog.h"
#include "app/Program.h"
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
    state.SubtitlesLoaded = false;
    state.SubtitleFileName.clear();
    panel.SubtitleDialog().FileName.clear();
    panel.MovieDialog().FileName.clear();
    program.Form2->SetBandHeight(0);

    panel.MovieDialog().Execute(*program.Prompts);
    state.MovieFileName = QFile::encodeName(panel.MovieDialog().FileName).toStdString();
    if (state.MovieFileName.empty())
        return false;

    program.Subtitles->DialogStep();

    program.MediaPlayer1->FileName = DisplayName(state.MovieFileName);
    StartMovie(program);
    ShowMovieLength(program);
    return true;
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

    const QSize native = player.DefaultDisplaySize();
    program.Panel->ShowMovieSize(native);
    state.MovieWidth = native.width();
    state.MovieHeight = native.height();

    window.SetBorderStyle(TForm2::TBorderStyle::bsSingle);
    player.SetDisplay(&window);
    window.SetSubtitleFontSize(14);
    window.show();
    window.SetClientSize(*state.MovieWidth, *state.MovieHeight + window.BandHeight());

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
