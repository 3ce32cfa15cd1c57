#pragma once

#include <string>
#include <vector>

#include "app/PlayerState.h"
#include "subtitles/SubtitleView.h"

// The subtitle engine follows one subtitle file line by line, in step with the movie's position in
// frames. It reads the file forward only; to go back, RewindSubtitles starts again at the first
// line. All of it runs on the UI thread.

// Opens SubtitleFileName (must not be empty), takes its first line in hand and parses it without
// the delay. Sets SubtitlesLoaded, the band's height 73 and Label11 first, so they stay set when
// it fails. Raises InOutError when the file cannot be opened or read, and ConvertError when a
// frame of the first line is not a number; the engine then stays idle until the next load. A
// malformed first line (an empty file included) is no error: the tick passes over it. The subtitle
// label's text is left as it was.
void LoadSubtitles(PlayerState& state, SubtitleView& view);

// The subtitle step of the command-line handling, before the movie is opened. params are the
// program's arguments after its name. With at least three, loads the third when it names an
// existing file (one that is not a folder), otherwise shows "<path> does not exist as a subtitle
// file!". Errors of LoadSubtitles propagate.
void CommandLineSubtitleStep(PlayerState& state, SubtitleView& view, const std::vector<std::string>& params);

// The subtitle step of the open sequence, after the movie dialog: asks for a subtitle file and
// loads it unless the dialog was cancelled. Errors of LoadSubtitles propagate.
void SubtitleDialogStep(PlayerState& state, SubtitleView& view);

// After a backward seek: closes the subtitle file and loads it again from its first line. The
// caller checks that SubtitleFileName is not empty. Errors of LoadSubtitles propagate.
void RewindSubtitles(PlayerState& state, SubtitleView& view);

// The subtitle tick, every 10 ms: reads the movie position, then shows, clears or passes over the
// line in hand. At most one line is read per tick. Never raises: a line or frame text that does
// not parse is passed over as if it had expired, a delay text that is not a number counts as no
// delay, and a read error ends the following quietly until the next load.
void FollowSubtitles(PlayerState& state, SubtitleView& view);

// The engine bound to the program's one player state and view for the whole run: what the
// command line, the open sequence, the position slider and the subtitle timer call.
class SubtitleEngine
{
public:
    SubtitleEngine(PlayerState& state, SubtitleView& view) : state_(state), view_(view) {}

    void CommandLineStep(const std::vector<std::string>& params)
    {
        CommandLineSubtitleStep(state_, view_, params);
    }
    void DialogStep() { SubtitleDialogStep(state_, view_); }
    void Load() { LoadSubtitles(state_, view_); }
    void Rewind() { RewindSubtitles(state_, view_); }
    void Tick() { FollowSubtitles(state_, view_); }

private:
    PlayerState& state_;
    SubtitleView& view_;
};
