/*
 * Turns key presses and wheel notches that reach a watched window into calls on the program's
 * parts. The event filter sees an event before its window and hands keys to Press, which sorts
 * them by the modifiers held, passes plain Ctrl combinations to PressWithControl and looks the
 * rest up in one switch. True uses the event up; false lets it travel on to the window. No state
 * is kept here: toggles read the current value from its owner, and the part pointers in Program
 * are followed at the moment of the press.
 */
#include "app/PlayerKeys.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "core/ErrorBox.h"
#include "dialogs/GoToTimeBox.h"
#include "panel/ControlPanel.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieChapters.h"
#include "playback/MovieOperations.h"
#include "playback/MovieTime.h"
#include "playback/MovieTracks.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackLoop.h"
#include "playback/PlaybackSettings.h"
#include "playback/Screenshots.h"
#include "subtitles/SubtitleFitting.h"

namespace {

// Both are positive; the left arrow negates them.
constexpr double SeekSeconds = 5;
constexpr double LongSeekSeconds = 60;

} // namespace

// Program is only referenced, so this object has to be gone before the pointers in it are cleared,
// as ProgramParts does on exit.
PlayerKeys::PlayerKeys(Program& program, QObject* parent) : QObject(parent), program_(program)
{}

void PlayerKeys::ToggleFullscreenFromKey()
{
    if (program_.Layouts->ToggleFullscreen())
        program_.Form1->ShowTransportState();
}

void PlayerKeys::Jump(double seconds)
{
    // The seek is made in frames, so the seconds are converted first; a negative number goes back.
    program_.Movies->SeekBy(program_.Movies->FramesOf(seconds));
}

// Ctrl with a key of the player's own; every other Ctrl shortcut belongs to the desktop.
bool PlayerKeys::PressWithControl(int key)
{
    // Reached only with Ctrl alone, the keypad flag aside: Ctrl+Shift+O is turned away in Press.
    switch (key) {
    case Qt::Key_O:
        program_.Form1->OpenMovie();
        return true;
    case Qt::Key_T:
        AskForTime(program_);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Left:
        Jump(key == Qt::Key_Right ? LongSeekSeconds : -LongSeekSeconds);
        return true;
    default:
        return false;
    }
}

bool PlayerKeys::Press(int key, Qt::KeyboardModifiers modifiers)
{
    // Qt flags keypad keys with a modifier of their own. Left in, it would make the keypad's
    // Enter, plus and minus look like foreign shortcuts in the tests below.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    // Ctrl with plus (or "=", plus without Shift) and minus moves the sound against the picture,
    // as plain plus and minus move the subtitles; Shift may be held for the plus.
    if ((held & ~Qt::ShiftModifier) == Qt::ControlModifier &&
        (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus)) {
        // Decided before the tests below: PressWithControl has no case for these keys, and
        // Ctrl+Shift with plus would be refused as a desktop shortcut.
        program_.Settings->ShiftSoundDelay(key == Qt::Key_Minus ? -PlaybackSettings::SoundDelayStepMs
                                                                : PlaybackSettings::SoundDelayStepMs);
        return true;
    }
    if (held == Qt::ControlModifier)
        return PressWithControl(key);
    // Shift alone passes, so Shift+F acts as F; of the cases below only S looks at it.
    if ((held & ~Qt::ShiftModifier) != 0)
        return false; // other shortcuts belong to the desktop
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_P:
    case Qt::Key_MediaTogglePlayPause: // the media keys, where the desktop leaves them to the window
        program_.Movies->TogglePlayPause();
        return true;
    case Qt::Key_MediaPlay:
        program_.Movies->Resume();
        return true;
    case Qt::Key_MediaPause:
        program_.Movies->Hold();
        return true;
    case Qt::Key_MediaStop:
        program_.Movies->StopMovie();
        return true;
    case Qt::Key_MediaNext:
    case Qt::Key_MediaPrevious:
        StepMovie(program_, key == Qt::Key_MediaNext ? 1 : -1);
        return true;
    case Qt::Key_F:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ToggleFullscreenFromKey();
        return true;
    case Qt::Key_Escape:
        // The helper toggles, so without this test Escape would enter fullscreen from a windowed
        // movie. The key is used up either way.
        if (program_.State.IsFullscreen && program_.Form2->isVisible())
            ToggleFullscreenFromKey();
        return true;
    case Qt::Key_Right:
    case Qt::Key_Left:
        Jump(key == Qt::Key_Right ? SeekSeconds : -SeekSeconds);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_VolumeUp: // the desktop's volume keys, while a window of ours has the keyboard
    case Qt::Key_VolumeDown:
        program_.Form1->StepVolume(key == Qt::Key_Up || key == Qt::Key_VolumeUp ? 1 : -1);
        return true;
    case Qt::Key_M:
    case Qt::Key_VolumeMute:
        // Goes to the settings, whose change signal also updates the movie window's menu.
        program_.Settings->SetMuted(!program_.Settings->Muted());
        return true;
    case Qt::Key_BracketRight:
    case Qt::Key_BracketLeft:
        program_.Settings->StepSpeed(key == Qt::Key_BracketRight ? 1 : -1);
        return true;
    case Qt::Key_Backspace:
        program_.Settings->SetSpeed(1);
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
    case Qt::Key_D:
        program_.Settings->SetDeinterlace(!program_.Settings->Deinterlace());
        return true;
    case Qt::Key_Y:
        program_.Fitting->Toggle();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // "+" without Shift on many layouts
    case Qt::Key_Minus:
        // Whatever is not minus counts as plus here, so "=" gives 1 as "+" does.
        program_.Settings->ShiftDelay(key == Qt::Key_Minus ? -1 : 1);
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        const int step = key == Qt::Key_PageDown ? 1 : -1;
        // Page Down in the last chapter: Step(1) returns false, and the same 1 then picks the next
        // movie.
        if (!program_.Chapters->Step(step))
            StepMovie(program_, step); // no chapter that way: the next or previous movie
        return true;
    }
    case Qt::Key_L:
        program_.Loop->Press();
        return true;
    case Qt::Key_Home:
        program_.Movies->GoToFrame(0);
        return true;
    case Qt::Key_Q:
        program_.Form1->Quit();
        return true;
    case Qt::Key_X:
        program_.Movies->StopAction();
        program_.Form1->ShowTransportState();
        return true;
    case Qt::Key_H:
        program_.Form1->HidePlayer();
        return true;
    case Qt::Key_I:
        program_.Form1->ShowInformation();
        return true;
    case Qt::Key_C:
        program_.Form1->ShowOptions();
        return true;
    case Qt::Key_O:
        program_.Form1->OpenMovie();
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

void AskForTime(Program& program)
{
    // Only opens the box. The time chosen arrives later through its TimeChosen signal, which
    // ProgramParts connects to the movie operations.
    const MovieTime time = program.Movies->Time();
    if (time.Known())
        program.GoToTime->Ask(time.ClockOf(program.MediaPlayer1->Position()), *program.Form2);
}

// Installed on the panel and the movie window: keys count from both, the wheel only over the
// movie.
bool PlayerKeys::eventFilter(QObject* watched, QEvent* event)
{
    bool handled = false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The lambda's answer comes out through handled, which stays false if the command throws
        // before Press returns.
        RunHandler(*program_.Prompts, [&] { handled = Press(key->key(), key->modifiers()); });
    } else if (event->type() == QEvent::Wheel && watched == program_.Form2) {
        // One notch (120 eighths of a degree) is one step; touchpads send parts of notches.
        const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        // The division drops the remainder: 240 gives 2, -120 gives -1, and 90 gives 0, which
        // leaves the volume alone.
        if (notches != 0)
            RunHandler(*program_.Prompts, [&] { program_.Form1->StepVolume(notches); });
        // Used up even at 0 notches, so the movie window gets no wheel events of its own.
        handled = true;
    }
    return handled || QObject::eventFilter(watched, event);
}
