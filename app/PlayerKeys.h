#pragma once

#include <QObject>

struct Program;

// The keys and the mouse wheel of the movie window and the control panel, as a desktop player's:
//   Space, P       play / pause            F, Enter, double-click   fullscreen on / off
//   Escape         leave fullscreen        Right / Left             5 seconds on / back
//   Up / Down, wheel  volume one step      . / , (not playing)      one frame on / back
//   S              subtitles on / off      + / -                    subtitle delay one frame
//   Shift+S        save a screenshot       D                        deinterlacing on / off
//   Q              quit (the outro)        O, Ctrl+O                open a movie (as Eject)
//   Page Down / Page Up  next / previous movie of the play list, or of the movie's folder
//   A              next sound track        J                        next subtitle track
//   Y              fit the subtitles to the movie's speech, or undo the fit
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

    Program& program_;
};
