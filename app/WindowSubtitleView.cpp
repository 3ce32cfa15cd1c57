#include "app/WindowSubtitleView.h"

#include "app/PlaybackClock.h"
#include "app/Program.h"
#include "core/OpenDialog.h"
#include "core/UserPrompts.h"
#include "panel/ControlPanel.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"

void WindowSubtitleView::SetBandHeight(int pixels)
{
    program_.Form2->SetBandHeight(pixels);
}

void WindowSubtitleView::SetSubtitleText(const std::string& bytes, SubtitleFormat format)
{
    program_.Form2->ShowSubtitle(bytes, format);
}

void WindowSubtitleView::SetFileNameLabel(const QString& name)
{
    program_.Form1->ShowSubtitleName(name);
}

void WindowSubtitleView::ShowMessage(const QString& text)
{
    program_.Prompts->ShowMessage(text);
}

QString WindowSubtitleView::RunSubtitleDialog()
{
    // A name shown selected stays in the dialog after a cancel: only a chosen name is an answer.
    TOpenDialog& dialog = program_.Movies->SubtitleDialog();
    return dialog.Execute(*program_.Prompts) ? dialog.FileName : QString();
}

void WindowSubtitleView::FollowingStarted()
{
    if (program_.Clock != nullptr)
        program_.Clock->SubtitlesChanged();
}
