#include "playback/MediaPlayer.h"

#include "playback/EmbeddedSubtitles.h"
#include "playback/EngineCore.h"
#include "playback/FrameClock.h"
#include "playback/FramePacing.h"
#include "playback/FrameRenderer.h"
#include "playback/OpenFailure.h"
#include "playback/PictureFilters.h"
#include "playback/PicturePlacement.h"
#include "playback/PictureSurface.h"
#include "playback/SoundReconnect.h"
#include "playback/TrackList.h"
#include "playback/UprightTurn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr int OpenTimeoutMs = 10000;
constexpr int SeekTimeoutMs = 5000;
// A seek is done when the engine has announced it and drawn a frame since it began. Should no
// frame come (the engine found nothing new to show), the announcement alone counts after this.
constexpr qint64 FrameAfterRestartGraceMs = 250;

} // namespace

// The requests (open, seek) and what the player's verbs need between them; the engine and the
// parts beside it (subtitle text, sound reconnect, upright turning, frame pacing, the time format,
// the picture's place) do the rest. UI thread.
struct TMediaPlayer::Impl
{
    Impl(TMediaPlayer* owner, PictureSurface& pictures);

    TMediaPlayer* q;
    PictureSurface& surface;
    EngineCore core;
    FrameClock clock;
    EmbeddedSubtitles subtitles;
    SoundReconnect sound;
    PictureFilters filters;
    UprightTurn upright;
    FramePacing pacing;
    PicturePlacement placement;

    bool open = false;
    bool hasVideo = false;
    bool pictureLost = false; // the movie has a picture track but no picture could be decoded
    Mode mode = Mode::NotReady;
    QList<MovieTrack> tracks;
    MovieTags tags;
    QVariant chapterList;          // as the engine told it, in its own times
    int32_t reportedPosition = -1; // the last position reported, in its time format
    // Set by the user for every movie; each engine is made with them.
    double speed = 1;
    double soundDelay = 0;
    TimeFormat reportedFormat = TimeFormat::Milliseconds;

    // What the engine has announced since it was made.
    struct Announced
    {
        bool fileLoaded = false;
        bool videoReconfig = false;
        bool endFile = false;
        int endError = 0;
        uint64_t restarts = 0;
        uint64_t rendersAtSeek = 0; // the frames rendered when the engine last dropped the ones it held
        QElapsedTimer sinceRestart;
    } announced;

    // The request in flight. Nothing waits for it: every wake-up of the UI thread looks whether it
    // is done (Advance), and its end is told as a signal.
    enum class Request { None, Opening, Seeking };
    Request request = Request::None;
    uint64_t opens = 0; // counts Open calls, so a failure told later belongs to the last one
    QTimer openTimeout; // an open the engine never answers fails after OpenTimeoutMs
    struct SeekState
    {
        // Where to (the engine's time, and in the time format for Position), from which restart
        // on it counts, and how far before the target the engine enters the stream (0: its usual
        // lead, then the longer ones of SeekLeads).
        double target = 0;
        int32_t units = 0;
        uint64_t restartsBefore = 0;
        int lead = 0;
        std::optional<int32_t> next; // asked for while one was in flight: the last one wins
        bool playAfter = false;      // Play came while seeking: the movie plays once it stands there
    } seek;
    QTimer seekTimeout;      // a seek the engine never finishes counts as done after this
    QTimer seekGrace;        // looks again once a restart without a frame has waited long enough
    QStringList screenshots; // the paths of the screenshots the engine is writing
    bool deinterlace = true;

    void Create();
    void TearDown();
    void Listen();
    void Served(bool rendered);
    void SetMode(Mode to);
    void ReportPosition();
    void RequireOpen() const;
    bool Standing() const;
    void StartPlaying();
    void SetPause(bool pause) { core.SetProperty("pause", pause ? "yes" : "no"); }
    // The renderer judges its pace against the time a frame stands on the screen, which the speed
    // shortens or lengthens.
    void TellFramePeriod();
    void ScreenshotDone(const QString& path, bool ok);

    void FailOpen(bool answered);
    void FailOpenLater(const QString& message);
    void FinishOpen();
    void Advance();
    void SeekTime(double seconds);
    void StartSeek(int32_t to);
    void SeekLanded();
};

TMediaPlayer::Impl::Impl(TMediaPlayer* owner, PictureSurface& pictures)
    : q(owner), surface(pictures),
      subtitles(
          core, [this] { return open; },
          [this] { return Standing() ? std::optional<double>(clock.Time()) : std::nullopt; }),
      sound(core), filters(core), upright(core, filters), pacing(core, pictures), placement(core, pictures)
{
    for (QTimer* timer : {&openTimeout, &seekTimeout, &seekGrace})
        timer->setSingleShot(true);
    QObject::connect(&openTimeout, &QTimer::timeout, owner, [this] { FailOpen(false); });
    QObject::connect(&seekTimeout, &QTimer::timeout, owner, [this] { SeekLanded(); });
    QObject::connect(&seekGrace, &QTimer::timeout, owner, [this] { Advance(); });
    Listen();
}

// What the engine and the parts tell becomes the player's state and signals.
void TMediaPlayer::Impl::Listen()
{
    QObject::connect(&core, &EngineCore::FramesRendered, q, [this] { pacing.CountRendered(); });
    QObject::connect(&core, &EngineCore::Served, q, [this](bool rendered) { Served(rendered); });
    QObject::connect(&core, &EngineCore::FileLoaded, q, [this] { announced.fileLoaded = true; });
    QObject::connect(&core, &EngineCore::VideoReconfigured, q, [this] { announced.videoReconfig = true; });
    QObject::connect(&core, &EngineCore::SeekStarted, q,
                     [this] { announced.rendersAtSeek = pacing.Rendered(); });
    QObject::connect(&core, &EngineCore::PlaybackRestarted, q, [this] {
        ++announced.restarts;
        announced.sinceRestart.start();
    });
    QObject::connect(&core, &EngineCore::FileFailed, q, [this](int error) {
        announced.endFile = true;
        announced.endError = error;
        // While opening, Open says what went wrong; later the movie just stopped.
        if (open) {
            SetMode(Mode::Stopped);
            core.ReportFailure(QCoreApplication::translate("TMediaPlayer", "The movie stopped: %1")
                                   .arg(EngineCore::ErrorText(error)));
            emit q->Ended(EndReason::Error);
        }
    });
    QObject::connect(&core, &EngineCore::RequestFailed, q, &TMediaPlayer::Error);
    QObject::connect(&pacing, &FramePacing::ClockMayStart, q, [this] { SetPause(false); });
    QObject::connect(&sound, &SoundReconnect::OutputChanged, q, &TMediaPlayer::SoundOutputChanged);
    QObject::connect(&subtitles, &EmbeddedSubtitles::TextChanged, q, &TMediaPlayer::SubtitleTextChanged);
}

void TMediaPlayer::Impl::Create()
{
    core.Create(surface);
    // Before the movie is asked for, so that its first frame and its first sound follow them. The
    // pitch stays: the engine keeps it by itself at any speed but 1 (audio-pitch-correction).
    for (const auto& [name, value] : {std::pair{"speed", speed}, std::pair{"audio-delay", soundDelay}})
        if (const int rc = core.SetPropertyNow(name, QByteArray::number(value, 'g', 17).constData()))
            core.ReportFailure(
                QCoreApplication::translate("TMediaPlayer", "The movie engine refused the option %1=%2: %3")
                    .arg(QString::fromUtf8(name), QString::number(value), EngineCore::ErrorText(rc)));
    core.Observe("time-pos", EngineCore::Format::Double, [this](const QVariant& value) {
        if (value.isValid())
            clock.SetTime(value.toDouble());
    });
    core.Observe("eof-reached", EngineCore::Format::Flag, [this](const QVariant& value) {
        if (!value.isValid())
            return;
        clock.SetEof(value.toBool());
        if (clock.Eof() && (mode == Mode::Playing || mode == Mode::Paused)) {
            SetMode(Mode::Stopped);
            emit q->Ended(EndReason::Eof);
        }
    });
    sound.Watch();
    core.Observe("track-list", EngineCore::Format::Node, [this](const QVariant& value) {
        if (!value.isValid())
            return;
        tracks = TracksOf(value);
        if (open)
            emit q->TracksChanged(tracks);
    });
    core.Observe("chapter-list", EngineCore::Format::Node,
                 [this](const QVariant& value) { chapterList = value; });
    subtitles.Watch();
    upright.Watch();
    filters.Start(deinterlace);
}

void TMediaPlayer::Impl::ScreenshotDone(const QString& path, bool ok)
{
    if (screenshots.removeOne(path))
        emit q->ScreenshotWritten(path, ok);
}

// The engine goes, and everything it told with it; the display window stays remembered.
void TMediaPlayer::Impl::TearDown()
{
    // The engine ends the screenshots it is writing as it goes; whoever waits for them hears so.
    for (const QString& path : std::exchange(screenshots, {}))
        emit q->ScreenshotWritten(path, false);
    pacing.Close(); // before the engine goes: its frames join the totals
    core.Destroy();
    placement.Reset();
    open = false;
    hasVideo = false;
    SetMode(Mode::NotReady);
    clock.Reset();
    announced = {};
    sound.Reset();
    tracks.clear();
    tags = {};
    chapterList.clear();
    subtitles.Reset();
    reportedPosition = -1;
    pictureLost = false;
    request = Request::None;
    openTimeout.stop();
    seekTimeout.stop();
    seekGrace.stop();
    seek = {};
}

void TMediaPlayer::Impl::TellFramePeriod()
{
    if (hasVideo && core.Renderer() && clock.Fps() > 0)
        core.Renderer()->SetFramePeriod(1 / (clock.Fps() * speed));
}

void TMediaPlayer::Impl::Served(bool rendered)
{
    if (rendered)
        pacing.ShowRendered(placement.Shown());
    Advance();
    ReportPosition();
}

void TMediaPlayer::Impl::SetMode(Mode to)
{
    if (mode == to)
        return;
    mode = to;
    if (to != Mode::Playing)
        pacing.StopWaiting(); // the engine stays paused
    sound.SetPlaying(to == Mode::Playing);
    emit q->ModeChanged(to);
}

// Tells the position once it moved, in whatever time format it is read. Not while seeking: a Seek
// that enters a stream early passes other places first, and it tells its own when done.
void TMediaPlayer::Impl::ReportPosition()
{
    if (!open || mode == Mode::Seeking)
        return;
    const int32_t position = q->Position();
    if (position == reportedPosition && clock.GetFormat() == reportedFormat)
        return;
    reportedPosition = position;
    reportedFormat = clock.GetFormat();
    emit q->PositionChanged(position);
}

void TMediaPlayer::Impl::RequireOpen() const
{
    if (!open)
        throw MediaPlayerError(NoDeviceText().toStdString());
}

// The engine reads a newly chosen subtitle track, or applies a new delay, only as the movie moves:
// a standing movie is sought to where it stands for them.
bool TMediaPlayer::Impl::Standing() const
{
    return open && mode != Mode::Playing && mode != Mode::Seeking && !clock.AtEnd();
}

// Play: the engine runs now, or once its picture is on the screen.
void TMediaPlayer::Impl::StartPlaying()
{
    SetMode(Mode::Playing);
    if (pacing.MayPlay(hasVideo))
        SetPause(false);
}

// Every failed open names the file and says why; the engine goes.
void TMediaPlayer::Impl::FailOpen(bool answered)
{
    const auto [message, nothingToPlay] =
        OpenFailure(q->FileName, answered, announced.endError, core.Errors(), OpenTimeoutMs);
    TearDown();
    emit q->OpenFailed(message, nothingToPlay);
}

// A failure found before the engine was asked is told from the event loop too, as every end of a
// request is: never from inside the call that made it.
void TMediaPlayer::Impl::FailOpenLater(const QString& message)
{
    request = Request::Opening;
    QMetaObject::invokeMethod(
        q,
        [this, message, at = opens] {
            if (at != opens || request != Request::Opening)
                return;
            request = Request::None;
            emit q->OpenFailed(message, false);
        },
        Qt::QueuedConnection);
}

// The movie is ready: its picture, rate and length are read, and it stands at its start.
void TMediaPlayer::Impl::FinishOpen()
{
    request = Request::None;
    openTimeout.stop();
    hasVideo = announced.videoReconfig;
    pictureLost = !hasVideo && HasUndecodedPicture(core);
    double rate = 0;
    QSize native;
    QSize stored;
    if (hasVideo) {
        native =
            QSize(static_cast<int>(core.GetInt("dwidth", 0)), static_cast<int>(core.GetInt("dheight", 0)));
        stored = QSize(static_cast<int>(core.GetInt("video-out-params/w", 0)),
                       static_cast<int>(core.GetInt("video-out-params/h", 0)));
        rate = core.GetDouble("container-fps", 0);
        if (!(rate > 0))
            rate = core.GetDouble("estimated-vf-fps", 0);
    }
    // The engine looks a tag up whatever its case: an Ogg file's comments say "TITLE", an MP3's
    // frames "title".
    const auto tag = [this](const char* key) {
        return core.GetString((QByteArray("metadata/by-key/") + key).constData())
            .value_or(QString())
            .trimmed();
    };
    tags = MovieTags{tag("title"), tag("artist"), tag("album")};
    const double first = core.GetDouble("time-pos", 0);
    clock.Start(first, core.GetDouble("duration", first), rate);
    TellFramePeriod();
    if (const std::optional<QString> output = core.GetString("current-ao"))
        sound.OutputIs(*output);
    open = true;
    SetMode(Mode::Stopped);
    placement.Start(hasVideo, native, stored);
    reportedPosition = q->Position();
    reportedFormat = clock.GetFormat();
    emit q->Loaded(MovieInfo{clock.Seconds(), clock.Fps(), placement.Native(), tracks});
}

// Looks whether the request in flight is done; called at every wake-up of the UI thread.
void TMediaPlayer::Impl::Advance()
{
    const uint64_t renders = pacing.Rendered();
    if (request == Request::Opening && core.Exists()) {
        if (announced.endFile)
            FailOpen(true);
        else if (announced.fileLoaded && announced.restarts > 0 && (!announced.videoReconfig || renders > 0))
            FinishOpen();
    } else if (request == Request::Seeking) {
        const bool restarted = announced.restarts > seek.restartsBefore;
        if (announced.endFile || (restarted && (!hasVideo || renders > announced.rendersAtSeek)))
            SeekLanded();
        else if (restarted) {
            // The engine announced the seek but drew nothing new: it may have nothing new to show.
            const qint64 left = FrameAfterRestartGraceMs - announced.sinceRestart.elapsed();
            if (left <= 0)
                SeekLanded();
            else if (!seekGrace.isActive())
                seekGrace.start(static_cast<int>(left) + 1);
        }
    }
}

// Asks the engine to stand at `seconds`, paused; SeekLanded follows once that frame is drawn.
void TMediaPlayer::Impl::SeekTime(double seconds)
{
    SetPause(true);
    const QByteArray target = QByteArray::number(std::max(seconds, 0.0), 'f', 6);
    seek.restartsBefore = announced.restarts;
    announced.rendersAtSeek = std::numeric_limits<uint64_t>::max();
    core.Command({"seek", target.constData(), "absolute+exact"});
    request = Request::Seeking;
    seekGrace.stop();
    seekTimeout.start(SeekTimeoutMs);
    SetMode(Mode::Seeking);
}

// Starts a seek to `to` in the time format; Position reads `to` until it has landed.
void TMediaPlayer::Impl::StartSeek(int32_t to)
{
    seek.target = clock.TimeAt(to);
    seek.units = to;
    seek.lead = 0;
    SeekTime(seek.target);
}

void TMediaPlayer::Impl::SeekLanded()
{
    seekTimeout.stop();
    seekGrace.stop();
    if (request != Request::Seeking || !core.Exists())
        return;
    // The observed values trail the seek; ask for the ones that Position reads.
    clock.SetTime(core.GetDouble("time-pos", clock.Time()));
    clock.SetEof(core.GetInt("eof-reached", 0) != 0);
    if (seek.lead > 0)
        core.SetProperty("hr-seek-demuxer-offset", "1");
    if (seek.next) {
        StartSeek(*std::exchange(seek.next, std::nullopt));
        return;
    }
    // Streams without an index (MPEG program streams) are entered near a byte offset; with GOPs
    // longer than the engine's one-second lead-in, the decoder then starts at a keyframe past the
    // target. Entering earlier and decoding forward reaches the frame.
    static constexpr const char* SeekLeads[] = {"5", "30"};
    if (!clock.Eof() && clock.Beyond(seek.target) && seek.lead < static_cast<int>(std::size(SeekLeads))) {
        core.SetProperty("hr-seek-demuxer-offset", SeekLeads[seek.lead++]);
        SeekTime(seek.target);
        return;
    }
    request = Request::None;
    seek.lead = 0;
    clock.Park(seek.units);
    SetMode(Mode::Stopped);
    ReportPosition();
    // Sought comes once the movie plays on, when it was to: whoever follows the transport sees
    // where it ends.
    if (std::exchange(seek.playAfter, false))
        q->Play();
    if (request == Request::None)
        emit q->Sought(q->Position());
}

void TMediaPlayer::UseEngineLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

TMediaPlayer::TMediaPlayer(PictureSurface& surface, QObject* parent)
    : QObject(parent), d_(std::make_unique<Impl>(this, surface))
{}

TMediaPlayer::~TMediaPlayer()
{
    blockSignals(true); // whoever listens may be half gone
    d_->TearDown();
}

void TMediaPlayer::Open(const std::string& fileName)
{
    Close();
    ++d_->opens;
    FileName = fileName;
    const FileCheck file = CheckMovieFile(FileName);
    if (!file.error.isEmpty()) {
        d_->FailOpenLater(file.error);
        return;
    }
    try {
        d_->Create();
    } catch (const MediaPlayerError& error) {
        d_->TearDown();
        d_->FailOpenLater(
            tr("%1 cannot be played: %2").arg(ShownName(FileName), QString::fromUtf8(error.what())));
        return;
    }
    d_->clock.SetFormat(TimeFormat::Milliseconds);
    d_->request = Impl::Request::Opening;
    d_->openTimeout.start(OpenTimeoutMs);
    d_->core.Command({"loadfile", file.path.c_str(), "replace"});
}

bool TMediaPlayer::IsSeeking() const
{
    return d_->request == Impl::Request::Seeking;
}

void TMediaPlayer::Close()
{
    if (d_->request == Impl::Request::Opening)
        d_->request = Impl::Request::None; // a failure on its way is no longer told
    if (!d_->core.Exists())
        return;
    d_->TearDown();
}

void TMediaPlayer::Play()
{
    d_->RequireOpen();
    if (d_->request == Impl::Request::Seeking) {
        d_->seek.playAfter = true;
        return;
    }
    if (AutoRewind && Position() == Length()) {
        d_->StartSeek(0);
        d_->seek.playAfter = true;
        return;
    }
    if (d_->clock.AtEnd())
        return; // at the end without rewinding there is nothing left to play
    d_->StartPlaying();
}

void TMediaPlayer::Pause()
{
    d_->RequireOpen();
    if (d_->mode == Mode::Playing) {
        d_->SetPause(true);
        d_->SetMode(Mode::Paused);
    } else if (d_->mode == Mode::Paused) {
        d_->StartPlaying();
    }
}

void TMediaPlayer::Stop()
{
    d_->RequireOpen();
    d_->seek.playAfter = false;
    d_->SetPause(true);
    if (d_->request != Impl::Request::Seeking)
        d_->SetMode(Mode::Stopped);
}

void TMediaPlayer::Seek(int32_t to)
{
    d_->RequireOpen();
    if (d_->request == Impl::Request::Seeking) {
        d_->seek.units = to;
        d_->seek.next = to;
        return;
    }
    d_->StartSeek(to);
}

int32_t TMediaPlayer::Position() const
{
    if (!d_->open)
        return 0;
    if (d_->request == Impl::Request::Seeking)
        return d_->seek.units;
    return d_->clock.Position();
}

int32_t TMediaPlayer::Length() const
{
    d_->RequireOpen();
    return d_->clock.Length();
}

TMediaPlayer::Mode TMediaPlayer::GetMode() const
{
    return d_->mode;
}

double TMediaPlayer::FrameRate() const
{
    return d_->open ? d_->clock.Fps() : 0;
}

bool TMediaPlayer::IsOpen() const
{
    return d_->open;
}

bool TMediaPlayer::HasVideo() const
{
    return d_->hasVideo;
}

void TMediaPlayer::SetTimeFormat(TimeFormat format)
{
    d_->clock.SetFormat(format);
    d_->ReportPosition();
}

TMediaPlayer::TimeFormat TMediaPlayer::GetTimeFormat() const
{
    return d_->clock.GetFormat();
}

void TMediaPlayer::SetDisplay(QWidget* window)
{
    d_->placement.SetWindow(window);
}

QWidget* TMediaPlayer::Display() const
{
    return d_->placement.Window();
}

void TMediaPlayer::SetDisplayRect(const QRect& rect)
{
    d_->placement.SetRect(rect);
}

QRect TMediaPlayer::DisplayRect() const
{
    return d_->placement.Rect();
}

QSize TMediaPlayer::DefaultDisplaySize() const
{
    return d_->placement.Native();
}

QImage TMediaPlayer::LastPicture() const
{
    return d_->surface.LastPicture();
}

bool TMediaPlayer::PictureUndecodable() const
{
    return d_->pictureLost;
}

int64_t TMediaPlayer::DroppedFrames() const
{
    return d_->pacing.DroppedFrames();
}

TMediaPlayer::FrameTotals TMediaPlayer::Totals() const
{
    return d_->pacing.Totals();
}

QStringList TMediaPlayer::EngineErrors() const
{
    return d_->core.Errors();
}

QString TMediaPlayer::AudioOutput() const
{
    return d_->sound.Output();
}

QList<MovieTrack> TMediaPlayer::Tracks() const
{
    return d_->tracks;
}

MovieTags TMediaPlayer::Tags() const
{
    return d_->tags;
}

QList<MovieChapter> TMediaPlayer::Chapters() const
{
    if (!d_->open)
        return {};
    return ChaptersOf(d_->chapterList, d_->clock.TimeAt(0));
}

void TMediaPlayer::SelectTrack(const QString& type, int64_t id)
{
    if (!d_->open)
        return;
    if (type == QLatin1String("sub"))
        d_->subtitles.Choose(id); // never drawn on the picture: its text comes as SubtitleTextChanged
    else if (type == QLatin1String("audio"))
        d_->core.SetProperty("aid",
                             id > 0 ? QByteArray::number(static_cast<qlonglong>(id)) : QByteArray("no"));
}

void TMediaPlayer::SetSubtitleDelay(double seconds)
{
    if (!d_->open)
        return;
    d_->subtitles.SetDelay(seconds);
}

void TMediaPlayer::SetSpeed(double speed)
{
    d_->speed = speed;
    if (!d_->core.Exists())
        return;
    d_->core.SetProperty("speed", QByteArray::number(speed, 'g', 17));
    d_->TellFramePeriod();
}

double TMediaPlayer::Speed() const
{
    return d_->core.Exists() ? d_->core.GetDouble("speed", d_->speed) : d_->speed;
}

void TMediaPlayer::SetSoundDelay(double seconds)
{
    d_->soundDelay = seconds;
    if (d_->core.Exists())
        d_->core.SetProperty("audio-delay", QByteArray::number(seconds, 'g', 17));
}

double TMediaPlayer::SoundDelay() const
{
    return d_->core.Exists() ? d_->core.GetDouble("audio-delay", d_->soundDelay) : d_->soundDelay;
}

bool TMediaPlayer::SaveScreenshot(const QString& path)
{
    if (!d_->open || !d_->hasVideo)
        return false;
    d_->screenshots << path;
    // "video": the decoded picture alone, at its own size; the program's subtitles are in the band.
    const QByteArray file = QFile::encodeName(path); // file names need not be valid UTF-8
    d_->core.Command({"screenshot-to-file", file.constData(), "video"},
                     [this, path](int error) { d_->ScreenshotDone(path, error >= 0); });
    return true;
}

void TMediaPlayer::SetDeinterlace(bool on)
{
    if (d_->deinterlace == on)
        return;
    d_->deinterlace = on;
    if (d_->core.Exists())
        d_->filters.SetDeinterlace(on);
}

bool TMediaPlayer::Deinterlace() const
{
    return d_->deinterlace;
}
