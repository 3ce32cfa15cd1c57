#pragma once

#include <QObject>

struct Program;

// The keys and the mouse wheel of the movie window and the control panel, as a desktop player's:
//   Space, P       play / pause            F, Enter, double-click   fullscreen on / off
//   Escape         leave fullscreen        Right / Left             5 seconds on / back
//   Up / Down, wheel, volume keys  volume 5%    . / , (not playing)  one frame on / back
//   M, mute key    sound off / on          ] / [, Backspace         speed x1.1 / /1.1, 1x
//   S              subtitles on / off      + / -                    subtitle delay one frame
//   Ctrl+plus / Ctrl+minus                 sound 100 ms later / earlier than the picture
//   Shift+S        save a screenshot       D                        deinterlacing on / off
//   Q              quit (the outro)        O, Ctrl+O                open a movie (as Eject)
//   Page Down / Page Up  next chapter / start of this one (the one before within its first three
//                  seconds); past the first or last chapter, or without chapters, the previous /
//                  next movie of the play list, or of the movie's folder
//   L              A-B loop: set A, set B (the movie loops from A to B), end the loop
//   A              next sound track        J                        next subtitle track
//   Y              fit the subtitles to the movie's speech, or undo the fit
//   Ctrl+Right / Ctrl+Left  60 seconds on / back   Ctrl+T   go to a time typed in a box
//   X              stop                    H                        hide the panel (as Hide)
//   I              the about window (Info) C                        the options window
//   the media keys: play, pause, play / pause, stop, next and previous movie
// Space and Enter on a panel button that Tab reached press that button: the key goes to the
// focused button before these.
// After a jump by a key the movie window's note says the time it went to.
// Each goes through the same operations as the panel's buttons, the options window and the
// sliders, so their looks follow. Start-up installs it on both windows.
class PlayerKeys : public QObject
{
    Q_OBJECT
public:
    explicit PlayerKeys(Program& program, QObject* parent = nullptr);

    // Carries out the command of `key` (a Qt::Key); false when the key has none.
    bool Press(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ToggleFullscreenFromKey();
    bool PressWithControl(int key);
    void Jump(double seconds);

    Program& program_;
};

// What Ctrl+T and the movie window's "Go to time..." do: the box that asks for a time opens with
// the time shown now; nothing without a movie.
void AskForTime(Program& program);
