#include "playback/MovieOperations.h"

#include <QFile>
#include <QLabel>

#include "app/FilePaths.h"
#include "app/Program.h"
#include "app/SubtitleWiring.h"
#include "app/WindowPlacement.h"
#include "panel/ControlPanel.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"

namespace {

constexpr int SliderTravel = 157; // pixels of position-knob travel

} // namespace

void ShowControlPanel(Program& program)
{
    ShowInFront(program.Form1);
}

bool OpenMovieFromDialogs(Program& program)
{
    PlayerState& state = program.State;
    TForm1& panel = *program.Form1;
    state.SubtitlesLoaded = false;
    state.SubtitleFileName.clear();
    panel.SubtitleDialog.FileName.clear();
    panel.MovieDialog.FileName.clear();
    program.Form2->SetBandHeight(0);

    panel.MovieDialog.Execute(*program.Prompts);
    state.MovieFileName = QFile::encodeName(panel.MovieDialog.FileName).toStdString();
    if (state.MovieFileName.empty())
        return false;

    SubtitleDialogStep(program);

    panel.MediaPlayer1->FileName = state.MovieFileName;
    StartMovie(program);
    ShowMovieLength(program);
    return true;
}

void StartMovie(Program& program)
{
    PlayerState& state = program.State;
    TForm1& panel = *program.Form1;
    TForm2& window = *program.Form2;
    TMediaPlayer& player = *panel.MediaPlayer1;
    try {
        player.Open();
    } catch (...) {
        state.MovieFileName.clear();
        throw;
    }
    player.Play();

    const QSize native = player.DefaultDisplaySize();
    panel.Label6->setText(QStringLiteral("%1 x %2 pixels").arg(native.width()).arg(native.height()));
    state.MovieWidth = native.width();
    state.MovieHeight = native.height();

    window.SetBorderStyle(TForm2::TBorderStyle::bsSingle);
    player.SetDisplay(&window);
    window.SetSubtitleFontSize(14);
    window.show();
    window.SetClientSize(*state.MovieWidth, *state.MovieHeight + window.BandHeight());

    const QString name = DisplayName(FileNamePart(state.MovieFileName));
    panel.Label1->setText(name);
    window.setWindowTitle(QStringLiteral("Zarvio - ") + name);
}

void ShowMovieLength(Program& program)
{
    TForm1& panel = *program.Form1;
    TMediaPlayer& player = *panel.MediaPlayer1;
    player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    const int32_t n = player.Length();
    panel.Label4->setText(QStringLiteral("%1 frames").arg(n));
    program.State.FramesPerPixel = n / SliderTravel;
}

void CloseMovie(Program& program)
{
    TForm1& panel = *program.Form1;
    ShowControlPanel(program);
    panel.MediaPlayer1->Close();
    program.State.MovieFileName.clear();
    for (QLabel* label : {panel.Label1, panel.Label6, panel.Label4, panel.Label11, panel.Label8})
        label->setText(QStringLiteral("-"));
}

void PlayAction(Program& program)
{
    if (!program.State.MovieFileName.empty())
        program.Form1->MediaPlayer1->Play();
}

void PauseAction(Program& program)
{
    if (!program.State.MovieFileName.empty())
        program.Form1->MediaPlayer1->Pause();
}

void StopAction(Program& program)
{
    if (!program.State.MovieFileName.empty())
        program.Form1->MediaPlayer1->Stop();
}
