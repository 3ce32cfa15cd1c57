#pragma once

#include <string>
#include <vector>

#include "core/PlayerState.h"
#include "subtitles/SubtitleView.h"

// The subtitle engine follows one subtitle file in step with the movie's position in frames. It
// reads the file forward only; to go back, RewindSubtitles starts again at the first line. All of
// it runs on the UI thread.
//
// The file's format comes from its content (SubtitleFormats.h). A frame-based file is followed
// line by line; a time-based one (SubRip, WebVTT, SubStation) cue by cue, each cue becoming a
// frame window of the open movie: from the frame at its start time (the nearest frame) up to, not
// including, the frame at its end time, just as "{start}{end}" shows from start + 1 to end - 1.
// So the delay in frames, the subtitle switch and the rewind work alike for every format. A
// frame-based file whose first line is a frame-rate line "{1}{1}23.976" has its frames converted
// to the movie's frame rate when the two differ.

// Opens SubtitleFileName (must not be empty), tells its format, takes its first line (or cue) in
// hand and parses it without the delay. Sets SubtitlesLoaded, the band's height 73 and Label11
// first, so they stay set when it fails. Raises InOutError when the file cannot be opened or read,
// and ConvertError when a frame of a frame-based file's first line is not a number; the engine
// then stays idle until the next load. A malformed first line (an empty file included) is no
// error: the tick passes over it. A file in none of the formats gets the message "<name> is not a
// subtitle file Zarvio can read." and the engine stays idle. A line longer than
// SubtitleReader::MaxLineLength gets the message "<name> has a line longer than 1 MiB, which
// Zarvio skips." once per file and is passed over in steps across ticks. The subtitle label's text
// is left as it was.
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
// caller checks that SubtitleFileName is not empty. Errors of LoadSubtitles propagate; messages
// already given for the file are not given again.
void RewindSubtitles(PlayerState& state, SubtitleView& view);

// After every movie open: learns the movie's frame rate from the view and converts the line or
// cue in hand again. Until a movie gives a frame rate, a time-based file waits.
void SubtitleMovieChanged(PlayerState& state, SubtitleView& view);

// The subtitle tick, every 10 ms: reads the movie position, then shows, clears or passes over the
// line in hand, which was parsed once when it came in hand (the delay is read at every tick).
// Passes over every expired line in one tick, for at most a few milliseconds; the rest waits for
// the next tick. Never raises: a line or frame text that does not parse is passed over as if it
// had expired, a delay text that is not a number counts as no delay, and a read error ends the
// following quietly until the next load. A tick that shows a message is not re-entered by the
// ticks the message box runs.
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
    void MovieChanged() { SubtitleMovieChanged(state_, view_); }
    void Tick() { FollowSubtitles(state_, view_); }

private:
    PlayerState& state_;
    SubtitleView& view_;
};
