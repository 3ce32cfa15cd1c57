#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

struct Program;

// Opening a movie, measuring it and the transport actions of the control panel's buttons.
// All run on the UI thread and raise the media player's errors to the calling handler.

// Asks for a movie and then a subtitle file, loads the subtitles and starts the movie. True when
// a movie was chosen and started, false when the movie dialog gave no file; then nothing changed.
bool OpenMovieFromDialogs(Program& program);

// Opens a movie as Eject does, without the dialogs (a file dropped on a window). `subtitles` may
// be empty. A movie that does not exist is reported in a message and nothing changes.
// True when the movie was started.
bool OpenMovieFiles(Program& program, const std::string& movie, const std::string& subtitles);

// Loads a subtitle file for the open movie (a file dropped on a window) and gives the movie
// window the band it needs. Without a movie it says so and loads nothing.
void LoadSubtitlesForMovie(Program& program, const std::string& subtitles);

// Runs one of the subtitle engine's load steps. A subtitle file that cannot be loaded must not cost
// the user the movie: its error goes to the error box, and the movie is opened without subtitles,
// its band at `bandWithout` pixels (what this way of opening gives a movie without subtitles).
void LoadSubtitlesOrSay(Program& program, const std::function<void()>& step, int bandWithout);

// Opens and plays MovieFileName (already handed to the media player's FileName), measures the
// picture's native size, sizes and shows the movie window. When the open fails, MovieFileName is
// cleared before the error goes on: nothing may take a file that could not be opened for a
// loaded movie.
void StartMovie(Program& program);

// Switches positions to frames, shows the length and derives the position slider's scale.
void ShowMovieLength(Program& program);

// The reset when the movie window closes: shows the control panel, closes the device, forgets
// the movie and puts "-" back into the information labels.
void CloseMovie(Program& program);

void PlayAction(Program& program);
void PauseAction(Program& program);
void StopAction(Program& program);

// The keyboard's transport. Each does nothing without a movie.
// Play and pause in one: a playing movie pauses, a paused one resumes, any other plays.
void TogglePlayPause(Program& program);
// Moves the position by `frames` (negative: back), within the movie, frame-exact; a movie that
// played goes on playing. Going back starts the subtitles again, as the position slider does.
void SeekBy(Program& program, int32_t frames);
// One frame forward or back while the movie does not play; nothing while it plays.
void StepFrame(Program& program, int32_t frames);
// The frames of `seconds` of the open movie.
int32_t FramesOf(const Program& program, double seconds);
