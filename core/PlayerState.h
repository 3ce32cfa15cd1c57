#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The program-wide player state: one record, one instance for the whole run, touched only by the
// UI thread. Every subsystem reads and writes these fields directly; nothing here is saved between
// runs. Strings hold bytes (file names as the file system spells them). The subtitle engine keeps
// its own working state; here are only the subtitle facts the rest of the program goes by.
struct PlayerState
{
    std::string MovieFileName;    // non-empty means "a movie is loaded" to the transport and timers
    std::string SubtitleFileName; // the subtitle file being followed; empty when none

    int32_t ScreenWidth = 0; // primary screen, captured once at start-up
    int32_t ScreenHeight = 0;
    int32_t FramesPerPixel = 0; // movie length div 157, the position slider's scale

    bool SubtitlesLoaded = false;
    bool StartupBegun = false; // the command line's handling has begun; StartupDone once it ended
    bool StartupDone = false;
    bool AutoHideDone = false;
    bool IsFullscreen = false;

    // One drag at a time: the pressed control holds the mouse, so the title strip, the position
    // knob and the volume knob share these.
    bool Dragging = false;
    bool Seeking = false;
    int32_t DragOriginX = 0;
    int32_t DragOriginY = 0;

    // The native picture size of the last opened movie; no value before the first measurement.
    std::optional<int32_t> MovieWidth;
    std::optional<int32_t> MovieHeight;
};
