#pragma once

#include <string>
#include <vector>

#include "core/PlayerState.h"

class PanelView;
class SubtitleEngine;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TMediaPlayer;
class TMidiMixer;
class UserPrompts;

// What the composition root hands to every window and operation: the one player state, the
// command line, the modal-prompt seam, the movie engine, the system mixer, the subtitle engine
// and the four windows. Everything here lives from start-up to exit; closing any window but Form1
// only hides it.
//
// Playback, subtitles and volume reach the control panel only through `Panel`, its role-named
// view; only start-up and the windows themselves use the window pointers' widgets.
struct Program
{
    Program() = default;
    explicit Program(UserPrompts& prompts) : Prompts(&prompts) {}

    PlayerState State;
    std::vector<std::string> Params; // the process's arguments after the program's name, as bytes
    UserPrompts* Prompts = nullptr;

    TMediaPlayer* MediaPlayer1 = nullptr; // the movie engine; no device open at start
    TMidiMixer* MidiMixer1 = nullptr;     // the system mixer; its output volume follows the knob
    SubtitleEngine* Subtitles = nullptr;  // the subtitle engine bound to the windows
    PanelView* Panel = nullptr;           // the control panel as playback sees it

    TForm1* Form1 = nullptr; // control panel, the main window
    TForm2* Form2 = nullptr; // movie window
    TForm3* Form3 = nullptr; // about dialog
    TForm4* Form4 = nullptr; // options dialog
};
