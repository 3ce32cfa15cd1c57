#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "subtitles/SubtitleReader.h"
#include "subtitles/SubtitleTrack.h"

// The program-wide player state: one record, one instance for the whole run, touched only by the
// UI thread. Every subsystem reads and writes these fields directly; nothing here is saved between
// runs. Strings hold bytes (file names as the file system spells them, subtitle lines as read).
struct PlayerState
{
    std::string MovieFileName;    // non-empty means "a movie is loaded" to the transport and timers
    std::string SubtitleFileName; // the subtitle file being followed; empty when none
    std::string SubtitleLine;     // the subtitle file's current line, bytes unchanged
    std::string SubtitleText;     // SubtitleLine's text part, every "|" turned into CR LF
    int32_t CurrentFrame = 0;     // movie position read at every subtitle tick

    int32_t ScreenWidth = 0; // primary screen, captured once at start-up
    int32_t ScreenHeight = 0;
    int32_t FramesPerPixel = 0; // movie length div 157, the position slider's scale

    int32_t SubtitleStartFrame = 0; // delay included
    int32_t SubtitleEndFrame = 0;   // delay included

    bool SubtitlesLoaded = false;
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

    SubtitleReader SubtitleFile; // the subtitle file being followed, read forward only
    SubtitleTrack Subtitles;     // the engine's own state about that file (format, frame rates)
};
