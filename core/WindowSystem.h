#pragma once

class QWidget;

// What the window system lets the program do with its own top-level windows. An X server puts a
// window where the program moves it; a Wayland compositor places every window itself, ignores the
// program's moves and moves a window only while the user drags it through the compositor. Tests
// hand the windows one of their own to see what was asked.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // Whether a window lands where the program moves it.
    virtual bool PlacesWindowsAsAsked() const = 0;

    // Hands the press of the pointer on `window` to the window system, which then moves the window
    // with the pointer until the button is released; the program sees neither the moves nor the
    // release. False when it would not (it knows of no such press).
    virtual bool StartMove(QWidget& window) = 0;
};

// The platform's own, for the whole run.
WindowSystem& PlatformWindowSystem();
