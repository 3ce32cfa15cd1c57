#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/OpenDialog.h"
#include "playback/MovieTime.h"
#include "playback/SoundOnlyView.h"

struct PlayerState;
class MovieLayouts;
class PlaybackSettings;
class SubtitleEngine;
class TForm2;
class TMediaPlayer;
class UserPrompts;

// Opening a movie, measuring it and the transport actions of the control panel's buttons and the
// keys, over the parts they use. What the control panel shows of it comes out as signals. All run
// on the UI thread and raise the media player's errors to the calling handler.
//
// Opening is a request: the engine's open returns at once, and what follows it in each way of
// opening (showing the window, measuring, the caller's own steps) runs from the event loop once
// the movie is ready; a failure is said in the error box there. One movie opens at a time: a movie
// asked for while one opens waits, and of those waiting only the last is opened.
class MovieOperations : public QObject
{
    Q_OBJECT
public:
    MovieOperations(PlayerState& state, TMediaPlayer& player, TForm2& window, MovieLayouts& layouts,
                    SubtitleEngine& subtitles, const PlaybackSettings& settings, UserPrompts& prompts,
                    QObject* parent = nullptr);

    // The open-file dialogs; their settings last for the whole run.
    TOpenDialog& MovieDialog() { return movieDialog_; }
    TOpenDialog& SubtitleDialog() { return subtitleDialog_; }

    // What a way of opening does once its movie plays; never run for a movie that failed to open.
    using Started = std::function<void()>;
    // What start-up does once the command line's movie plays (true) or could not be opened (false).
    using Ended = std::function<void(bool started)>;

    // Asks for a movie and then a subtitle file, loads the subtitles and starts the movie, then
    // `then`. True when a movie was chosen, false when the movie dialog gave no file; then nothing
    // changed.
    bool OpenFromDialogs(Started then = {});

    // Opens a movie as Eject does, without the dialogs (a file dropped on a window), then `then`.
    // `subtitles` may be empty. A movie that does not exist is reported in a message and nothing
    // changes. True when the movie was asked for; while another one opens it waits for it.
    // `staysFullscreen`: a fullscreen window stays as it is for the new movie, which `then` lays
    // out; otherwise every open shows the movie windowed.
    bool OpenFiles(const std::string& movie, const std::string& subtitles, Started then = {},
                   bool staysFullscreen = false);

    // Loads a subtitle file for the open movie (a file dropped on a window) and gives the movie
    // window the band it needs. Without a movie it says so and loads nothing.
    void LoadSubtitlesForMovie(const std::string& subtitles);

    // Runs one of the subtitle engine's load steps. A subtitle file that cannot be loaded must not
    // cost the user the movie: its error goes to the error box, and the movie is opened without
    // subtitles, its band at `bandWithout` pixels (what this way of opening gives a movie without
    // subtitles).
    void LoadSubtitlesOrSay(const std::function<void()>& step, int bandWithout);

    // Opens and plays the movie at `path`, which becomes MovieFileName, measures the picture's
    // native size, sizes and shows the movie window, then calls `then(true)`. When the open fails,
    // MovieFileName is cleared before the error box says why and `then(false)` runs: nothing may
    // take a file that could not be opened for a loaded movie. A movie asked for meanwhile ends
    // this one's wait with `then(false)`.
    void StartMovie(const std::string& path, Ended then = {});
    // A movie is asked for and not yet playing.
    bool Opening() const { return pending_.has_value(); }

    // Switches positions to frames, derives the position slider's scale and tells the length.
    void ShowMovieLength();

    // The reset when the movie window closes: the control panel comes back, the device closes,
    // the movie is forgotten and the information labels show "-" again.
    void CloseMovie();
    // The program quits: the movie that plays is left (Leaving), and closed by the caller.
    void LeaveMovie();

    void PlayAction();
    void PauseAction();
    void StopAction();

    // The keyboard's transport. Each does nothing without a movie.
    // Play and pause in one: a playing movie pauses, a paused one resumes, any other plays.
    void TogglePlayPause();
    // What the desktop's media keys and controls ask by name rather than as a toggle: Resume plays
    // a movie that does not play (a paused one goes on where it stands), Hold pauses one that plays,
    // StopMovie stops it where it is. Each does nothing when the movie already does that.
    void Resume();
    void Hold();
    void StopMovie();
    // Moves the position by `frames` (negative: back), within the movie, frame-exact; a movie that
    // played goes on playing. Going back starts the subtitles again, as the position slider does.
    void SeekBy(int32_t frames);
    // Goes to `frame` as SeekBy does (a click on the position slider's track).
    void GoToFrame(int32_t frame);
    // Goes to the frame of `seconds` as SeekBy does; a time beyond the end stands at the last frame.
    void GoToTime(double seconds);
    // The open movie's times; unknown while no movie is loaded.
    MovieTime Time() const;
    // One frame forward or back while the movie does not play; nothing while it plays.
    void StepFrame(int32_t frames);
    // The frames of `seconds` of the open movie.
    int32_t FramesOf(double seconds) const;

    // The movie window is on the screen: what Hide and the fullscreen switch take for "a movie".
    bool MovieWindowShown() const;

signals:
    // For the control panel's information area: the movie's name, its native size (not valid for
    // a movie without a picture that can be shown), its length in frames and the frames per second
    // they count in.
    void MovieNamed(const QString& name);
    void MovieMeasured(QSize size);
    void LengthMeasured(int32_t frames, double frameRate);
    // A subtitle file could not be loaded: no subtitle file is shown.
    void SubtitlesDropped();
    // A subtitle file was loaded for the movie that plays (not as part of opening one).
    void SubtitlesAddedToMovie();
    // The movie window closed: first the control panel comes back, then, the movie closed, the
    // information area is emptied.
    void PanelWanted();
    void MovieClosed();
    // The movie that plays is about to be left (closed, or another one opened): its position and
    // its settings can still be read.
    void Leaving();
    // The keys changed what the movie does; the transport buttons' looks follow.
    void TransportChanged();
    // A key or a typed time sent the movie to `frame`: the user is told where it went.
    void Jumped(int32_t frame);

private:
    void StartChosenMovie(const std::string& movie, const std::function<void()>& loadSubtitles, Started then,
                          bool staysFullscreen = false);
    void OpenEnded(uint64_t request, bool started, const QString& failure, bool nothingToPlay);
    void ShowStartedMovie(const std::string& path, bool staysFullscreen);
    void DropPending();
    // Where it went: the target within the movie.
    int32_t SeekTo(int64_t target);
    // Whether the movie's device is open for the transport: a movie still opening has none yet.
    bool Loaded() const;

    // The movie being opened and what its way of opening does next.
    struct PendingStart
    {
        uint64_t request = 0;
        std::string path;
        Ended then;
        bool staysFullscreen = false;
    };
    // A movie asked for while another opened: opened once that one is done.
    struct WaitingOpen
    {
        std::string movie;
        std::string subtitles;
        Started then;
        bool staysFullscreen = false;
    };

    PlayerState& state_;
    TMediaPlayer& player_;
    TForm2& window_;
    MovieLayouts& layouts_;
    SubtitleEngine& subtitles_;
    const PlaybackSettings& settings_;
    UserPrompts& prompts_;
    TOpenDialog movieDialog_;
    TOpenDialog subtitleDialog_;
    uint64_t requests_ = 0;
    std::optional<PendingStart> pending_;
    std::optional<WaitingOpen> waiting_;
    SoundOnlyView soundOnly_;
};
