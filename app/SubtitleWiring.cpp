/*
 * Connects the subtitle steps, which know only a PlayerState and a SubtitleView, to the program's
 * windows. Each function here builds a view on the stack, passes it on with program.State and
 * drops it on return. The view holds nothing but a reference to Program, so whatever must last
 * from one step to the next has to live in the state or the windows.
 */
#include "app/SubtitleWiring.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "app/Program.h"
#include "app/UserPrompts.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"
#include "subtitles/SubtitleEngine.h"

namespace {

// The subtitle engine's view of the real windows.
class WindowsSubtitleView : public SubtitleView
{
public:
    explicit WindowsSubtitleView(Program& program) : program_(program) {}

    int32_t MoviePosition() override { return program_.Form1->MediaPlayer1->Position(); }
    void SetBandHeight(int pixels) override { program_.Form2->SetBandHeight(pixels); }
    void SetSubtitleText(const std::string& bytes, SubtitleFormat format) override
    {
        program_.Form2->ShowSubtitle(bytes, format);
    }
    double MovieFrameRate() override { return program_.Form1->MediaPlayer1->FrameRate(); }
    void SetFileNameLabel(const QString& name) override { program_.Form1->Label11->setText(name); }
    // This and the delay text are read from the widgets at each call, so a change in the options
    // window counts from the next question on. The text is passed on as typed, unparsed.
    bool DelayEnabled() override { return program_.Form4->CheckBox2->isChecked(); }
    QString DelayText() override { return program_.Form4->Edit1->text(); }
    void ShowMessage(const QString& text) override { program_.Prompts->ShowMessage(text); }
    QString RunSubtitleDialog() override
    {
        // The dialog belongs to Form1 and is used by reference, so what it holds outlives this
        // view.
        TOpenDialog& dialog = program_.Form1->SubtitleDialog;
        dialog.Execute(*program_.Prompts);
        return dialog.FileName;
    }

private:
    Program& program_;
};

} // namespace

void CommandLineSubtitleStep(Program& program)
{
    WindowsSubtitleView view(program);
    // The extra arguments select the overload that takes a state and a view; this is not a call to
    // itself.
    CommandLineSubtitleStep(program.State, view, program.Params);
}

void SubtitleDialogStep(Program& program)
{
    WindowsSubtitleView view(program);
    SubtitleDialogStep(program.State, view);
}

void SubtitleTick(Program& program)
{
    WindowsSubtitleView view(program);
    FollowSubtitles(program.State, view);
}

void RewindSubtitles(Program& program)
{
    WindowsSubtitleView view(program);
    RewindSubtitles(program.State, view);
}

void SubtitleMovieChanged(Program& program)
{
    WindowsSubtitleView view(program);
    SubtitleMovieChanged(program.State, view);
}
