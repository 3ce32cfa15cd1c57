#include "app/WindowSubtitleView.h"

#include <QThread>
#include <QTimer>
#include <algorithm>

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

void WindowSubtitleView::SetSubtitleText(const std::vector<std::string_view>& texts, SubtitleFormat format)
{
    program_.Form2->ShowSubtitles(texts, format);
}

void WindowSubtitleView::SetFileNameLabel(const QString& name)
{
    program_.Form1->ShowSubtitleName(name);
}

void WindowSubtitleView::ShowMessage(const QString& text)
{
    program_.Prompts->ShowMessage(text);
}

namespace {

int LoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// Shows the message once the event loop is back at `level`: never inside the load or the tick
// that raised it. The box's own loop then runs the ticks and the engine's events. It is shown from
// a timer, never from a queued call: while a box opened from a queued call is up, the event loop
// holds back every other queued call (the engine's events among them) until it closes.
void ShowAtLevel(Program& program, const QString& text, int level, int delayMs)
{
    QTimer::singleShot(delayMs, program.Form2, [&program, text, level] {
        constexpr int RetryMs = 20;
        if (LoopLevel() > level)
            ShowAtLevel(program, text, level, RetryMs);
        else
            program.Prompts->ShowMessage(text);
    });
}

} // namespace

void WindowSubtitleView::ShowMessageLater(const QString& text)
{
    ShowAtLevel(program_, text, std::min(LoopLevel(), followLevel_), 1);
}

QString WindowSubtitleView::RunSubtitleDialog()
{
    // A name shown selected stays in the dialog after a cancel: only a chosen name is an answer.
    TOpenDialog& dialog = program_.Movies->SubtitleDialog();
    return dialog.Execute(*program_.Prompts) ? dialog.FileName : QString();
}

void WindowSubtitleView::FollowingStarted()
{
    followLevel_ = LoopLevel();
    if (program_.Clock != nullptr)
        program_.Clock->SubtitlesChanged();
}
