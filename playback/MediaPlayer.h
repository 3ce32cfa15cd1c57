#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

// The media player component: opens one movie at a time and plays it into a display window.
// Positions and lengths follow the time format: milliseconds after Open, frames once the program
// sets frames (it does so right after every open).
//
// Requests never wait: Open and Seek return at once, and their ends come as signals (Loaded or
// OpenFailed, Sought), from the event loop, never from inside the call that asked.
//
// Invariant: while no device is open (and while one is still opening), Position reports 0, Close
// does nothing but forget an open in flight, and Play, Pause, Stop, Seek and Length raise
// MediaPlayerError("No MCI device open").

class PictureSurface;

class MediaPlayerError : public std::runtime_error
{
public:
    // NothingToPlay: the file opened but holds no sound or picture the engine can play (it may be
    // some other kind of file, such as subtitles); the caller may know better what it is.
    enum class Reason { Other, NothingToPlay };

    explicit MediaPlayerError(const std::string& message, Reason reason = Reason::Other)
        : std::runtime_error(message), reason_(reason)
    {}
    Reason GetReason() const { return reason_; }

private:
    Reason reason_;
};

// One of the open movie's tracks, as the engine lists them.
struct MovieTrack
{
    int64_t Id = 0;
    QString Type; // "video", "audio" or "sub"
    QString Language;
    QString Title;
    bool Selected = false;
    QString Codec;        // the engine's name of its coding, e.g. "subrip", "ass", "hdmv_pgs_subtitle"
    bool Default = false; // the movie marks it as the one to play
};

// What the file says of itself in its tags, each empty when it does not say (a music file's title,
// artist and album, a movie's title).
struct MovieTags
{
    QString Title;
    QString Artist;
    QString Album;
};

// One of the open movie's chapters, as the engine lists them.
struct MovieChapter
{
    double Seconds = 0; // where it begins, from the movie's first frame
    QString Title;      // empty when the movie gives it none
};

// What a movie turned out to be once it opened.
struct MovieInfo
{
    double Seconds = 0;   // its length
    double FrameRate = 0; // the frames per second its frame positions count in
    QSize PictureSize;    // native; empty for a movie without a picture
    QList<MovieTrack> Tracks;
};

class TMediaPlayer : public QObject
{
    Q_OBJECT
public:
    enum class TimeFormat { Milliseconds, Frames };
    enum class Mode { NotReady, Stopped, Playing, Paused, Seeking, Open };

    // The name the engine's sound stream carries on the sound server, with this process's id.
    static constexpr char SoundClientName[] = "Zarvio";

    // The engine reads and writes numbers in the C locale: call this right after the
    // QApplication is constructed (which sets the locale from the environment).
    static void UseEngineLocale();

    // The pictures are shown on `surface`, which must outlive the player.
    explicit TMediaPlayer(PictureSurface& surface, QObject* parent = nullptr);
    ~TMediaPlayer() override;

    // The file the last Open was given: a local path in the bytes the user gave (file names need
    // not be valid UTF-8), made absolute against the working folder. Never a URL or protocol.
    std::string FileName;
    bool AutoRewind = true; // Play starts again from the beginning when the movie stands at its end

    // Closes an open device first and asks for the movie at `path`: Loaded comes once it is ready,
    // or OpenFailed says why it is not. A file that is missing, unreadable or not a regular file
    // fails too, from the event loop.
    void Open(const std::string& path);
    void Close(); // no device: nothing, no error; the display window stays remembered
    void Play();  // asynchronous; while a seek is in flight, the movie plays once it has landed
    void Pause(); // playing pauses, paused resumes, any other mode: nothing
    void Stop();  // stops where it is
    // Asks the device to stand at that position, not playing, its frame drawn; Sought follows.
    // Position reads `to` from now on. A seek asked for while one is in flight replaces any
    // other waiting: the last one wins, and Sought comes once, for it.
    void Seek(int32_t to);
    bool IsSeeking() const;

    int32_t Position() const; // no device: 0
    // Frames per second the open movie's frame positions count in (25 when its picture has no
    // known rate); 0 without a device.
    double FrameRate() const;
    int32_t Length() const;
    Mode GetMode() const;
    bool IsOpen() const;
    bool HasVideo() const;
    // The movie opened but none of its pictures can be decoded (e.g. a header claiming a size the
    // decoder refuses): HasVideo is false, sound plays if there is any, and the program should say
    // that the movie has no picture that can be shown.
    bool PictureUndecodable() const;

    void SetTimeFormat(TimeFormat format); // no device check, result ignored
    TimeFormat GetTimeFormat() const;

    // The window that receives the video. Remembered while no device (or one without video) is
    // open; the next Open attaches it.
    void SetDisplay(QWidget* window);
    QWidget* Display() const;

    // Left, top, width, height in the display window's client pixels. Width and height both 0
    // mean the default (native) size at (left, top). Ignored without a device with video.
    void SetDisplayRect(const QRect& rect);
    QRect DisplayRect() const;

    // The picture's native size reported by the engine right after the last Open.
    QSize DefaultDisplaySize() const;

    // For tests and diagnostics: the engine's current picture as rendered into the display window
    // (null without one), the engine's error-level log lines since Open, and the sound output in
    // use ("null" while the movie plays silently for want of a sound server; while it plays, the
    // player reconnects it by itself as soon as the server is there, at start or after it was lost).
    QImage LastPicture() const;
    QStringList EngineErrors() const;
    QString AudioOutput() const;
    int64_t DroppedFrames() const; // frames the engine skipped since Open, by its own count
    // Frames drawn and dropped over every movie this player has played, the open one included.
    struct FrameTotals
    {
        int64_t drawn = 0;
        int64_t dropped = 0;
        int64_t inPlace = 0; // of those drawn, how many straight into the window's pixels, with no copy
    };
    FrameTotals Totals() const;
    QList<MovieTrack> Tracks() const;
    // The open movie's tags, as read when it opened; none without a device.
    MovieTags Tags() const;
    // The open movie's chapters in the order they begin; none without a device.
    QList<MovieChapter> Chapters() const;

    // Chooses the open movie's track of `type` ("audio" or "sub") with `id` from Tracks(); an id of
    // 0 chooses none. The choice holds until the next Open. A subtitle track is never drawn on the
    // picture: its text comes as SubtitleTextChanged. Without a device: nothing.
    void SelectTrack(const QString& type, int64_t id);
    // The chosen subtitle track's text shows this much later (negative: earlier). Reset by Open.
    void SetSubtitleDelay(double seconds);

    // How fast the movie plays, 1 as it was made; the sound keeps its pitch. Holds for every movie
    // opened from now on, as does the sound delay: how much later (negative: earlier) the sound
    // comes than the picture. Speed() and SoundDelay() read the engine's own values while a movie
    // is open, else the ones set.
    void SetSpeed(double speed);
    double Speed() const;
    void SetSoundDelay(double seconds);
    double SoundDelay() const;

    // Asks the engine to write the picture shown, at the movie's own size and without anything
    // drawn over it, as a PNG file at `path` (replaced if it is there); ScreenshotWritten follows,
    // also when the movie closes first. The engine encodes and writes it on a thread of its own.
    // Without a device with a picture: nothing, and false.
    bool SaveScreenshot(const QString& path);

    // Interlaced frames, as each frame is flagged, are deinterlaced while this is on (it is at
    // first); progressive ones pass as they are. Holds across Open.
    void SetDeinterlace(bool on);
    bool Deinterlace() const;

    enum class EndReason { Eof, Error };

signals:
    // Every signal comes on the UI thread, from the engine's event drain or from the call that
    // caused it; none is emitted while the player is being destroyed.
    void Loaded(const MovieInfo& info); // at the end of every Open that succeeded
    // The last Open failed; `message` names the file and says why. `nothingToPlay`: the file opened
    // but holds no sound or picture the engine can play (it may be some other kind of file, such
    // as subtitles), and the caller may know better what it is.
    void OpenFailed(const QString& message, bool nothingToPlay);
    // The last Seek landed: the device stands at `position`, its frame drawn.
    void Sought(int32_t position);
    // The movie stopped by itself: it played to its end, or the engine gave up on it.
    void Ended(EndReason reason);
    // The position (in the time format) moved: at most once per drain of the engine's events, so
    // at most once per shown frame, and never while it stands still. A finished Seek reports too.
    void PositionChanged(int32_t position);
    void ModeChanged(Mode mode);
    void TracksChanged(const QList<MovieTrack>& tracks);
    // The chosen subtitle track's text for the position the engine has reached, in SubStation
    // markup ("{\i1}", "\N"), cues shown together on lines of their own; empty when none shows.
    // Told when it changes.
    void SubtitleTextChanged(const QString& text);
    // An asynchronous request to the engine failed; each text once per opened movie.
    void Error(const QString& message);
    // The engine's sound output changed: "null" when it plays silent, empty without sound.
    void SoundOutputChanged(const QString& output);
    // The screenshot asked for at `path` was written, or not (`ok` false: nothing, or a part of
    // it, may be there).
    void ScreenshotWritten(const QString& path, bool ok);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
