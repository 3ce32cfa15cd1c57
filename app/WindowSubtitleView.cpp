#include "app/WindowSubtitleView.h"

#include "core/OpenDialog.h"
#include "core/Program.h"
#include "core/UserPrompts.h"
#include "dialogs/OptionsDialog.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"
#include "playback/PanelView.h"

int32_t WindowSubtitleView::MoviePosition()
{
    return program_.MediaPlayer1->Position();
}

void WindowSubtitleView::SetBandHeight(int pixels)
{
    program_.Form2->SetBandHeight(pixels);
}

void WindowSubtitleView::SetSubtitleText(const std::string& bytes, SubtitleFormat format)
{
    program_.Form2->ShowSubtitle(bytes, format);
}

double WindowSubtitleView::MovieFrameRate()
{
    return program_.MediaPlayer1->FrameRate();
}

void WindowSubtitleView::SetFileNameLabel(const QString& name)
{
    program_.Panel->ShowSubtitleName(name);
}

bool WindowSubtitleView::DelayEnabled()
{
    return program_.Form4->DelayEnabled();
}

QString WindowSubtitleView::DelayText()
{
    return program_.Form4->DelayText();
}

void WindowSubtitleView::ShowMessage(const QString& text)
{
    program_.Prompts->ShowMessage(text);
}

QString WindowSubtitleView::RunSubtitleDialog()
{
    // A name shown selected stays in the dialog after a cancel: only a chosen name is an answer.
    TOpenDialog& dialog = program_.Panel->SubtitleDialog();
    return dialog.Execute(*program_.Prompts) ? dialog.FileName : QString();
}
