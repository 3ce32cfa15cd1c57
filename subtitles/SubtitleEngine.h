#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerState.h"
#include "subtitles/OnScreenCues.h"
#include "subtitles/SubtitleReader.h"
#include "subtitles/SubtitleTrack.h"
#include "subtitles/SubtitleView.h"

// The subtitle engine follows one subtitle file in step with the movie's position in frames. It
// reads the file forward only; to go back, Rewind starts again at the first line. A line comes
// in hand when every line before it has begun; every line whose window holds the frame is shown,
// stacked in file order, so subtitles that overlap are shown together. All of it runs on the UI
// thread. What it needs to know is handed to it: the movie's frame rate when a movie
// opens, the delay when the options window changes it, the movie's frame at every tick.
//
// The file's format comes from its content (SubtitleFormats.h). A frame-based file is followed
// line by line; a time-based one (SubRip, WebVTT, SubStation) cue by cue, each cue becoming a
// frame window of the open movie: from the frame at its start time (the nearest frame) up to, not
// including, the frame at its end time, just as "{start}{end}" shows from start + 1 to end - 1.
// So the delay in frames, the subtitle switch and the rewind work alike for every format. A
// frame-based file with a frame-rate line "{1}{1}23.976" among its first lines has its frames
// converted to the movie's frame rate when the two differ.
//
// Of the player state the engine shares SubtitleFileName, which names the file it follows, and
// SubtitlesLoaded, which the open sequence clears to stop the following.
class SubtitleEngine
{
public:
    // Both outlive the engine.
    SubtitleEngine(PlayerState& state, SubtitleView& view) : state_(state), view_(view) {}
    SubtitleEngine(const SubtitleEngine&) = delete;
    SubtitleEngine& operator=(const SubtitleEngine&) = delete;

    // Records path (must not be empty) in SubtitleFileName, opens it, tells its format, takes its
    // first line (or cue) in hand and parses it. Sets SubtitlesLoaded, the band's height 73 and
    // Label11 first, so they stay set when it fails. Raises InOutError when the file cannot be
    // opened or read, and ConvertError when a frame of a frame-based file's first line is not a
    // number; the engine then stays idle until the next load. A malformed first line (an empty
    // file included) is no error: the tick passes over it. A file in none of the formats gets the
    // message "<name> is not a subtitle file Zarvio can read." and the engine stays idle. A line
    // longer than SubtitleReader::MaxLineLength gets the message "<name> has a line longer than 1
    // MiB, which Zarvio skips." once per file and is passed over in steps across ticks. Messages
    // go to ShowMessageLater. The subtitle label's text is left as it was.
    void Load(const std::string& path);

    // The subtitle step of the command-line handling, before the movie is opened, with the
    // subtitle file the command line named, if it named one. Loads it when it names an existing
    // file (one that is not a folder), otherwise shows "<path> is not a regular file." for a
    // folder and "<path> does not exist as a subtitle file!" for anything else. Errors of Load
    // propagate.
    void CommandLineStep(const std::optional<std::string>& named);

    // The subtitle step of the open sequence, after the movie dialog: asks for a subtitle file and
    // loads it; a cancelled dialog leaves SubtitleFileName empty. Errors of Load propagate.
    void DialogStep();

    // The text encoding of subtitle files from now on: an iconv name (CommonTextEncodings), or
    // empty to have each file's encoding guessed, helped by the user's locale. Loads the file
    // followed now again from its first line at once, as Rewind does. Errors of Load propagate.
    void SetTextEncoding(const std::string& name);
    // The encoding chosen; empty while each file's is guessed.
    const std::string& TextEncodingName() const { return encoding_; }
    // The encoding choice the engine reads subtitle files with: the one chosen, helped by the
    // user's locale when it is guessed. Whatever else reads the file reads it alike.
    TextEncodingChoice TextEncoding() const;

    // After a backward seek: loads the file of the last load again from its first line. The
    // caller checks that SubtitleFileName is not empty. Errors of Load propagate; messages already
    // given for the file are not given again. A file that cannot be opened again raises InOutError
    // naming the file and what happened to it: deleted or moved away, replaced by a folder or by
    // something that is no file, no longer readable.
    void Rewind();

    // After every movie open: the movie's frames per second (0 without a movie), kept for the
    // loads to come; the line or cue in hand is converted again. Until a movie gives a frame rate,
    // a time-based file waits.
    void MovieChanged(double framesPerSecond);

    // The subtitle delay in frames, added to every line's frames from the next tick on. Each call
    // replaces the delay before it.
    void SetDelay(int32_t frames);

    // Stretches the file's timing by `factor` (a line the file has at t shows at t * factor; 1
    // for the file's own), for a file made for another frame rate than the movie's, before the
    // delay is added. Lines held and the one in hand are converted again at once; lines already
    // passed come back only with a Rewind. Stays for the loads to come until set again.
    void SetStretch(double factor);
    double Stretch() const { return stretch_; }

    // The format of the file of the last load (Unknown for a file in none).
    SubtitleFormat Format() const { return track_.Format; }

    // The subtitle tick for the movie at `frame`: takes in every line that has begun, drops the
    // ones whose windows have passed, and shows the ones whose windows hold the frame when they
    // changed (passing over a line clears the label). Lines are parsed once, when they come in
    // hand, and the tick looks only at the line in hand and at the earliest end of the lines
    // shown, so its cost does not grow with the file. Passes over lines for at most a few
    // milliseconds. True when it stopped with work left (the time ran out while passing over
    // lines, or a line too long is being read in steps): the caller ticks again soon, even at
    // the same frame. False when the band shows what belongs to `frame`, or the engine has
    // nothing to do. Never raises: a line or frame text that does not parse is passed over as if
    // it had expired, and a read error ends the following quietly until the next load.
    bool Tick(int32_t frame);

    // The frame of the last tick.
    int32_t CurrentFrame() const { return currentFrame_; }
    // The earliest line that has not passed: the first of those shown, otherwise the line in
    // hand. As read (a time-based file's cue: its timing line), bytes unchanged; empty once the
    // file is finished.
    const std::string& LineInHand() const { return Earliest().Line; }
    // Its frames, the delay included; a line that does not parse keeps the frames of the last one
    // that did.
    int32_t StartFrame() const;
    int32_t EndFrame() const;
    // Its text, line breaks as CR LF; empty when the line does not parse.
    const std::string& Text() const { return Earliest().Text; }
    // How many lines have begun and not passed (shown, or held back by a larger delay).
    size_t LinesBegun() const { return onScreen_.Size(); }

private:
    class Budget;

    void LoadFile(bool rewind);
    void LoadAgain();
    bool IsTimeBased() const;
    const FollowedCue& Earliest() const;
    void SetFrames(FollowedCue& cue) const;
    int64_t Stretched(int64_t value, int64_t limit) const;
    void Reframe();
    void ShowCurrent(bool passedOver);
    void ParseLineInHand();
    void ParseLineInHandQuietly();
    void ConvertCueInHand(std::optional<TimedCue> cue);
    void NoteLongLine();
    bool TakeNext(Budget& budget);
    bool FinishedWithFile();
    bool Follow(Budget& budget);
    QString FileDisplayName() const;
    void ShowDueMessage();
    void ShowMessageLater(const QString& text);

    PlayerState& state_;
    SubtitleView& view_;
    std::string path_;     // the file of the last load
    std::string encoding_; // the text encoding chosen; empty to guess it
    double movieFps_ = 0;  // the open movie's frame rate; 0 without a movie
    int32_t delay_ = 0;
    double stretch_ = 1;
    int32_t currentFrame_ = 0;
    FollowedCue hand_; // the line in hand: read, not yet begun
    OnScreenCues onScreen_;
    std::vector<uint64_t> shown_; // what the label shows, as the on-screen set numbers them
    int32_t shownDelay_ = 0;      // the delay and frame it was worked out for
    int32_t shownFrame_ = 0;
    bool reframed_ = false; // the lines held got new frames since
    SubtitleReader file_;   // read forward only
    SubtitleTrack track_;
};
