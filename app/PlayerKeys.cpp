#include "app/PlayerKeys.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "core/ErrorBox.h"
#include "panel/ControlPanel.h"
#include "playback/Layouts.h"
#include "playback/MovieOperations.h"
#include "playback/MovieTracks.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"
#include "playback/Screenshots.h"
#include "subtitles/SubtitleFitting.h"

namespace {

constexpr double SeekSeconds = 5;

} // namespace

PlayerKeys::PlayerKeys(Program& program, QObject* parent) : QObject(parent), program_(program)
{}

void PlayerKeys::ToggleFullscreenFromKey()
{
    if (program_.Layouts->ToggleFullscreen())
        program_.Form1->ShowTransportState();
}

bool PlayerKeys::Press(int key, Qt::KeyboardModifiers modifiers)
{
    const bool plain = (modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == 0;
    if (key == Qt::Key_O && (plain || modifiers == Qt::ControlModifier)) {
        program_.Form1->OpenMovie();
        return true;
    }
    if (!plain)
        return false; // other shortcuts belong to the desktop
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_P:
        program_.Movies->TogglePlayPause();
        return true;
    case Qt::Key_F:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ToggleFullscreenFromKey();
        return true;
    case Qt::Key_Escape:
        if (program_.State.IsFullscreen && program_.Form2->isVisible())
            ToggleFullscreenFromKey();
        return true;
    case Qt::Key_Right:
    case Qt::Key_Left:
        program_.Movies->SeekBy((key == Qt::Key_Right ? 1 : -1) * program_.Movies->FramesOf(SeekSeconds));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        program_.Form1->StepVolume(key == Qt::Key_Up ? 1 : -1);
        return true;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        program_.Movies->StepFrame(key == Qt::Key_Period ? 1 : -1);
        return true;
    case Qt::Key_S:
        if (modifiers & Qt::ShiftModifier)
            program_.Screenshots->Take();
        else
            program_.Settings->SetSubtitlesShown(!program_.Settings->SubtitlesShown());
        return true;
    case Qt::Key_D: {
        const bool on = !program_.Settings->Deinterlace();
        program_.Settings->SetDeinterlace(on);
        program_.Form2->ShowNote(on ? tr("Deinterlacing on") : tr("Deinterlacing off"));
        return true;
    }
    case Qt::Key_Y:
        program_.Fitting->Toggle();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // "+" without Shift on many layouts
    case Qt::Key_Minus:
        program_.Settings->ShiftDelay(key == Qt::Key_Minus ? -1 : 1);
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        StepMovie(program_, key == Qt::Key_PageDown ? 1 : -1);
        return true;
    case Qt::Key_Q:
        program_.Form1->Quit();
        return true;
    case Qt::Key_A:
        program_.Tracks->CycleSound();
        return true;
    case Qt::Key_J:
        program_.Tracks->CycleSubtitles();
        return true;
    default:
        return false;
    }
}

bool PlayerKeys::eventFilter(QObject* watched, QEvent* event)
{
    bool handled = false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        RunHandler(*program_.Prompts, [&] { handled = Press(key->key(), key->modifiers()); });
    } else if (event->type() == QEvent::Wheel && watched == program_.Form2) {
        // One notch (120 eighths of a degree) is one step; touchpads send parts of notches.
        const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        if (notches != 0)
            RunHandler(*program_.Prompts, [&] { program_.Form1->StepVolume(notches); });
        handled = true;
    }
    return handled || QObject::eventFilter(watched, event);
}
