#pragma once

#include <cstdint>

#include "core/CommandLine.h"
#include "core/PlayerState.h"

class GoToTimeBox;
class MovieChapters;
class MovieLayouts;
class MovieOperations;
class MovieScreenshots;
class MovieTracks;
class PlaybackSettings;
class PlaybackClock;
class PlayList;
class PlaybackLoop;
class SubtitleEngine;
class SubtitleFitting;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TMediaPlayer;
class TMidiMixer;
class UserPrompts;

// What start-up owns and wires: the one player state, the command line, the modal-prompt seam, and
// the parts it made. Only start-up (the command line, the keys, dropped files and the composition
// root) reads this record; every other part is handed the parts it uses. Everything here lives
// from start-up to exit; closing any window but Form1 only hides it.
struct Program
{
    Program() = default;
    explicit Program(UserPrompts& prompts) : Prompts(&prompts) {}

    PlayerState State;
    CommandLine Line; // as main read it: the options, and the parameters that start-up handles
    UserPrompts* Prompts = nullptr;
    uint64_t Handovers = 0; // lists handed by later starts, so that only the last one sorted is taken

    TMediaPlayer* MediaPlayer1 = nullptr; // the movie engine; no device open at start
    TMidiMixer* MidiMixer1 = nullptr;     // the player's volume; its output volume follows the knob
    SubtitleEngine* Subtitles = nullptr;  // the subtitle engine bound to the windows
    SubtitleFitting* Fitting = nullptr;   // fits the subtitle file to the movie's speech
    MovieLayouts* Layouts = nullptr;      // the movie window's layouts
    MovieOperations* Movies = nullptr;    // opening movies and their transport
    MovieTracks* Tracks = nullptr;        // the open movie's sound and subtitle tracks
    MovieChapters* Chapters = nullptr;    // the open movie's chapters
    PlaybackLoop* Loop = nullptr;         // the A-B loop
    PlaybackClock* Clock = nullptr;       // runs the slider's and the band's ticks
    PlaybackSettings* Settings = nullptr; // the values the user changes: subtitles, delay, volume
    PlayList* List = nullptr;             // what next and previous play
    // Saves the picture shown.
    MovieScreenshots* Screenshots = nullptr;

    TForm1* Form1 = nullptr; // control panel, the main window
    TForm2* Form2 = nullptr; // movie window
    TForm3* Form3 = nullptr; // about dialog
    TForm4* Form4 = nullptr; // options dialog

    GoToTimeBox* GoToTime = nullptr; // the box that asks for a time to go to
};
