#include "playback/MediaPlayer.h"

#include "playback/FrameRenderer.h"
#include "playback/PictureConversion.h"
#include "playback/PictureSurface.h"
#include "playback/SoundServerProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mpv/client.h>
#include <mpv/render.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int OpenTimeoutMs = 10000;
constexpr int SeekTimeoutMs = 5000;
// A seek is done when the engine has announced it and drawn a frame since it began. Should no
// frame come (the engine found nothing new to show), the announcement alone counts after this.
constexpr qint64 FrameAfterRestartGraceMs = 250;
constexpr qsizetype MaxKeptErrors = 200;

const char* const NoDeviceText = QT_TRANSLATE_NOOP("TMediaPlayer", "No MCI device open");
const char* const NotFoundText = QT_TRANSLATE_NOOP(
    "TMediaPlayer", "The specified file was not found. Make sure the path and file name are correct.");
const char* const UnreadableText = QT_TRANSLATE_NOOP(
    "TMediaPlayer", "The specified file cannot be read. Make sure it is a file you may open.");

// One of the texts above in the user's language (the engine's thread asks too, which Qt allows).
QString Translated(const char* text)
{
    return QCoreApplication::translate("TMediaPlayer", text);
}

// The file as the user named it, for messages (bytes that are not UTF-8 show as replacements).
QString ShownName(const std::string& fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}

// The design's own texts for a missing or unreadable file, with the file named under them.
QString NamedText(const char* text, const std::string& fileName)
{
    return QStringLiteral("%1\n%2").arg(Translated(text), ShownName(fileName));
}

enum ObservedProperty : uint64_t { TimePosId = 1, EofReachedId, CurrentAoId, TrackListId };
// The chosen subtitle track's observations, numbered apart from the others.
enum SubtitleProperty : uint64_t { SubTextId = 100, SubStartId };
// The replies that fetch the subtitle text carry this plus the count of subtitle track choices, so
// a reply for a track no longer chosen is known.
constexpr uint64_t SubtitleTextReply = uint64_t{1} << 32;

// While the sound server is away the engine plays into its null output; this often, while a movie
// plays, the server's socket is tried, and the engine asks for its real output as soon as it answers.
constexpr int SoundReconnectMs = 250;
// How many of those ticks pass between tries at a sound server that cannot be probed: 5 s.
constexpr int BlindReconnectTicks = 20;
// Play waits at most this long for the movie's first picture to be on the screen at its size (a
// window that is never shown, or minimized, must not hold the movie for good).
constexpr int FirstPictureWaitMs = 1000;
// Frames are taken at a token size once the picture has been off the screen this long: a window
// is briefly unexposed whenever it changes state (fullscreen, a new layout), and every change of
// size makes the conversion start over at a frame's cost.
constexpr int TokenSizeAfterMs = 500;

// Everything the engine reads comes from the file alone: no configuration, scripts, network
// helpers, neighbouring subtitle or sound files, or references to other files.
const char* const EngineOptions[][2] = {
    {"config", "no"},
    {"terminal", "no"},
    {"vo", "libmpv"},
    {"hwdec", "no"},
    {"keepaspect", "no"}, // the picture fills the display rectangle, as the program sizes it
    {"keep-open", "yes"}, // the last frame stays on screen at the end
    {"idle", "yes"},
    {"pause", "yes"},                  // nothing moves before Play
    {"ao", "pulse,alsa"},              // PulseAudio (or PipeWire's server for it), else ALSA's default
    {"audio-fallback-to-null", "yes"}, // no sound device: play silently rather than fail
    {"hr-seek", "yes"},
    {"hr-seek-demuxer-offset", "1"},
    {"load-scripts", "no"},
    {"osc", "no"},
    {"ytdl", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"sub-auto", "no"}, // the program shows its own subtitles
    // and the movie's own ones as text in its band, never on the picture
    {"sub-visibility", "no"},
    {"audio-file-auto", "no"},
    {"cover-art-auto", "no"},
    {"access-references", "no"},
    {"ordered-chapters", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"osd-level", "0"},
    {"audio-client-name", TMediaPlayer::SoundClientName},
    // The software renderer cannot turn a picture: given the file's rotation it crops the frame by
    // the turned size, which fails an assertion inside the engine and aborts the program. The
    // frames are turned upright by a filter instead (see UprightFilter), before they reach it.
    {"video-rotate", "no"},
};

// The filter that turns a picture stored with a clockwise rotation of `degrees` upright; empty for
// none or for an angle that is not a quarter turn.
const char* UprightFilter(int64_t degrees)
{
    switch ((degrees % 360 + 360) % 360) {
    case 90:
        return "transpose=clock";
    case 180:
        return "hflip,vflip";
    case 270:
        return "transpose=cclock";
    default:
        return "";
    }
}

QString EngineText(int error)
{
    return QString::fromUtf8(mpv_error_string(error));
}

// The value of `key` in an engine map node, or null.
const mpv_node* Field(const mpv_node& map, const char* key)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i)
        if (std::strcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    return nullptr;
}

QString StringField(const mpv_node& map, const char* key)
{
    const mpv_node* value = Field(map, key);
    return value && value->format == MPV_FORMAT_STRING ? QString::fromUtf8(value->u.string) : QString();
}

// The engine's "track-list" as our tracks.
QList<MovieTrack> TracksOf(const mpv_node& list)
{
    QList<MovieTrack> tracks;
    if (list.format != MPV_FORMAT_NODE_ARRAY)
        return tracks;
    for (int i = 0; i < list.u.list->num; ++i) {
        const mpv_node& entry = list.u.list->values[i];
        MovieTrack track;
        if (const mpv_node* id = Field(entry, "id"); id && id->format == MPV_FORMAT_INT64)
            track.Id = id->u.int64;
        track.Type = StringField(entry, "type");
        track.Language = StringField(entry, "lang");
        track.Title = StringField(entry, "title");
        if (const mpv_node* selected = Field(entry, "selected");
            selected && selected->format == MPV_FORMAT_FLAG)
            track.Selected = selected->u.flag != 0;
        track.Codec = StringField(entry, "codec");
        if (const mpv_node* isDefault = Field(entry, "default");
            isDefault && isDefault->format == MPV_FORMAT_FLAG)
            track.Default = isDefault->u.flag != 0;
        tracks << track;
    }
    return tracks;
}

} // namespace

struct TMediaPlayer::Impl
{
    Impl(TMediaPlayer* owner, PictureSurface& pictures) : q(owner), surface(pictures)
    {
        QObject::connect(&soundReconnect, &QTimer::timeout, owner, [this] { ReconnectSound(); });
        for (QTimer* timer : {&openTimeout, &seekTimeout, &seekGrace, &trackTimeout})
            timer->setSingleShot(true);
        QObject::connect(&openTimeout, &QTimer::timeout, owner, [this] { FailOpen(false); });
        QObject::connect(&seekTimeout, &QTimer::timeout, owner, [this] { SeekLanded(); });
        QObject::connect(&seekGrace, &QTimer::timeout, owner, [this] { Advance(); });
        QObject::connect(&trackTimeout, &QTimer::timeout, owner, [this] { ChoosePendingTrack(); });
        firstPictureWait.setSingleShot(true);
        QObject::connect(&firstPictureWait, &QTimer::timeout, owner, [this] {
            pictureShown = true; // waited long enough: the movie plays on whatever the window does
            SetPause(false);
        });
    }

    TMediaPlayer* q;
    mpv_handle* mpv = nullptr;
    std::unique_ptr<FrameRenderer> renderer; // renders every frame off the UI thread
    uint64_t generation = 0;                 // counts teardowns, so a wait notices that its device went away

    QPointer<QWidget> display;
    PictureSurface& surface;
    QRect rect;
    QSize native;
    QSize stored;                     // the frames' own size, as the conversion takes them
    const char* scaler = FirstScaler; // the engine's scaler now

    bool open = false;
    bool hasVideo = false;
    Mode mode = Mode::NotReady;
    TimeFormat format = TimeFormat::Milliseconds;
    double t0 = 0;   // the time of the first frame: frame 0
    double fps = 25; // frames per second of the picture
    double duration = 0;
    double timePos = 0;
    bool eof = false;
    bool parkedAtEnd = false; // a Seek to the length or beyond stands at the end, like the end of play
    QString audioOutput;
    QList<MovieTrack> tracks;
    QString subtitleText;          // the chosen subtitle track's text last told
    uint64_t subtitleChoices = 0;  // subtitle track choices since the device was created
    QStringList reported;          // the request failures told since the device was created
    int32_t reportedPosition = -1; // the last position reported, in its time format
    TimeFormat reportedFormat = TimeFormat::Milliseconds;
    bool pictureLost = false; // the movie has a picture track but no picture could be decoded
    QTimer soundReconnect;
    int blindReconnectTicks = 0;
    // The engine's clock starts once the picture is on the screen at its size: the first picture at
    // a new size costs the conversion several frames' time (a 4K picture some 40 ms of a core), and
    // paid while the clock runs, it makes the engine drop the frames behind it.
    QSize shownSize;           // the size, in device pixels, the picture is shown at
    bool pictureShown = false; // a picture of this movie was on the screen at that size
    QTimer firstPictureWait;   // runs while Playing waits for the first picture, the engine paused
    QElapsedTimer offScreen;   // since when the picture has not been on the screen
    FrameTotals closedTotals;  // the frames of the movies closed so far

    // What the engine has announced since the device was created.
    bool fileLoaded = false;
    bool videoReconfig = false;
    bool endFile = false;
    int endError = 0;
    uint64_t restarts = 0;
    uint64_t seeks = 0;
    uint64_t renders = 0;
    uint64_t rendersAtSeek = 0;
    QElapsedTimer sinceRestart;
    QStringList errors;

    // The request in flight. Nothing waits for it: every wake-up of the UI thread looks whether it
    // is done (Advance), and its end is told as a signal.
    enum class Request { None, Opening, Seeking };
    Request request = Request::None;
    uint64_t opens = 0; // counts Open calls, so a failure told later belongs to the last one
    QTimer openTimeout; // an open the engine never answers fails after OpenTimeoutMs
    // The seek in flight: where to (seconds, and in the time format for Position), from which
    // restart on it counts, and how far before the target the engine enters the stream (0: its
    // usual lead, then the longer ones of SeekLeads).
    double seekTarget = 0;
    int32_t seekUnits = 0;
    uint64_t restartsBeforeSeek = 0;
    int seekLead = 0;
    std::optional<int32_t> nextSeek; // asked for while one was in flight: the last one wins
    bool playAfterSeek = false;      // Play came while seeking: the movie plays once it stands there
    QTimer seekTimeout;              // a seek the engine never finishes counts as done after this
    QTimer seekGrace;                // looks again once a restart without a frame has waited long enough
    // A subtitle track chosen while the movie stands is set once the engine has the seek that goes
    // with it (see ChooseStandingTrack).
    struct TrackChoice
    {
        const char* property;
        QByteArray value;
    };
    std::optional<TrackChoice> pendingTrack;
    QTimer trackTimeout;

    // The two wake-ups (engine events waiting, a frame rendered) share one queued call, so a frame
    // and its position change usually cost the UI thread one wake-up between them.
    std::atomic<bool> serviceQueued{false};
    std::atomic<bool> eventsWaiting{false};
    std::atomic<bool> frameWaiting{false};

    // Called from an mpv thread: only wake the UI thread, never call back into mpv.
    static void Wake(void* context, std::atomic<bool> Impl::*what)
    {
        auto* player = static_cast<TMediaPlayer*>(context);
        (player->d_.get()->*what) = true;
        if (!player->d_->serviceQueued.exchange(true))
            QMetaObject::invokeMethod(player, &TMediaPlayer::ServeEngine, Qt::QueuedConnection);
    }
    static void OnWakeUp(void* context) { Wake(context, &Impl::eventsWaiting); }

    void Serve()
    {
        serviceQueued = false;
        // Frames are counted before the events are read: a frame rendered before a seek must not
        // count as the seek's own.
        const bool rendered = frameWaiting.exchange(false);
        if (rendered)
            CountRendered();
        if (eventsWaiting.exchange(false))
            Drain();
        if (rendered)
            ShowRendered();
        Advance();
        ReportPosition();
    }

    void SetMode(Mode to)
    {
        if (mode == to)
            return;
        mode = to;
        if (to != Mode::Playing)
            firstPictureWait.stop(); // the engine stays paused
        WatchForSoundServer();
        emit q->ModeChanged(to);
    }

    // Tells the position once it moved, in whatever time format it is read. Not while seeking: a
    // Seek that enters a stream early passes other places first, and it tells its own when done.
    void ReportPosition()
    {
        if (!open || mode == Mode::Seeking)
            return;
        const int32_t position = q->Position();
        if (position == reportedPosition && format == reportedFormat)
            return;
        reportedPosition = position;
        reportedFormat = format;
        emit q->PositionChanged(position);
    }

    // A failed request is said once per movie: the same failure repeats on every retry.
    void ReportFailure(const QString& text)
    {
        NoteError(text);
        if (reported.contains(text))
            return;
        reported << text;
        emit q->Error(text);
    }

    void NoteError(const QString& line)
    {
        if (errors.size() < MaxKeptErrors)
            errors << line;
    }

    void RequireOpen() const
    {
        if (!open)
            throw MediaPlayerError(Translated(NoDeviceText).toStdString());
    }

    void Create()
    {
        errors.clear();
        mpv = mpv_create();
        if (!mpv)
            throw MediaPlayerError(
                QCoreApplication::translate("TMediaPlayer", "The movie engine cannot be started.")
                    .toStdString());
        for (const auto& option : EngineOptions)
            SetOption(option[0], option[1]);
        for (const auto& option : PictureConversionOptions)
            SetOption(option[0], option[1]);
        Check(mpv_request_log_messages(mpv, "error"), "log messages");
        Check(mpv_initialize(mpv), "start");

        StartRenderer();
        // A way of drawing that cannot start (OpenGL on a desktop where it fails) leaves the
        // software renderer to draw, rather than no movie.
        if (renderer->StartError() < 0 && surface.FallBackToSoftware()) {
            renderer.reset();
            StartRenderer();
        }
        Check(renderer->StartError(), "renderer");
        mpv_set_wakeup_callback(mpv, &Impl::OnWakeUp, q);
        Check(mpv_observe_property(mpv, TimePosId, "time-pos", MPV_FORMAT_DOUBLE), "time-pos");
        Check(mpv_observe_property(mpv, EofReachedId, "eof-reached", MPV_FORMAT_FLAG), "eof-reached");
        Check(mpv_observe_property(mpv, CurrentAoId, "current-ao", MPV_FORMAT_STRING), "current-ao");
        Check(mpv_observe_property(mpv, TrackListId, "track-list", MPV_FORMAT_NODE), "track-list");
        // The engine tells the plain text (and a new cue's start) as they change; the text with its
        // markup is then fetched without waiting.
        Check(mpv_observe_property(mpv, SubTextId, "sub-text", MPV_FORMAT_STRING), "sub-text");
        Check(mpv_observe_property(mpv, SubStartId, "sub-start", MPV_FORMAT_DOUBLE), "sub-start");
        // Once the file's tracks are known and before its pictures are decoded, to turn them upright.
        Check(mpv_hook_add(mpv, 0, "on_preloaded", 0), "preload hook");
    }

    void StartRenderer()
    {
        for (const auto& [name, value] : surface.EngineOptions())
            Check(mpv_set_property_string(mpv, name, value), name);
        renderer = std::make_unique<FrameRenderer>(
            mpv, surface.MakeDrawer(), [owner = q] { Wake(owner, &Impl::frameWaiting); },
            [handle = mpv] {
                // Asked without waiting: the engine's core may itself be waiting for this frame.
                int64_t threads = std::clamp<int64_t>(std::thread::hardware_concurrency(), 2, 4);
                mpv_set_property_async(handle, 0, "zimg-threads", MPV_FORMAT_INT64, &threads);
            });
    }

    void SetOption(const char* name, const char* value)
    {
        const int rc = mpv_set_option_string(mpv, name, value);
        if (rc < 0)
            Fail(QCoreApplication::translate("TMediaPlayer", "The movie engine refused the option %1=%2: %3")
                     .arg(QString::fromUtf8(name), QString::fromUtf8(value), EngineText(rc)));
    }

    void Check(int rc, const char* what)
    {
        if (rc < 0)
            Fail(QCoreApplication::translate("TMediaPlayer", "The movie engine failed (%1): %2")
                     .arg(QString::fromUtf8(what), EngineText(rc)));
    }

    [[noreturn]] void Fail(const QString& message,
                           MediaPlayerError::Reason reason = MediaPlayerError::Reason::Other)
    {
        TearDown();
        throw MediaPlayerError(message.toStdString(), reason);
    }

    // Teardown order: callbacks off, the rendering thread stopped and the render context freed, then
    // the core destroyed.
    void TearDown()
    {
        ++generation;
        if (mpv) {
            closedTotals.drawn += static_cast<int64_t>(renders);
            closedTotals.inPlace += renderer ? static_cast<int64_t>(renderer->FramesInPlace()) : 0;
            closedTotals.dropped += q->DroppedFrames();
        }
        if (mpv)
            mpv_set_wakeup_callback(mpv, nullptr, nullptr);
        renderer.reset(); // its thread frees the render context
        if (mpv) {
            mpv_terminate_destroy(mpv);
            mpv = nullptr;
        }
        surface.Hide();
        open = false;
        hasVideo = false;
        SetMode(Mode::NotReady);
        native = stored = QSize();
        scaler = FirstScaler;
        fps = 25; // a movie without a picture counts as any file without a known rate
        eof = false;
        parkedAtEnd = false;
        timePos = 0;
        fileLoaded = videoReconfig = endFile = false;
        endError = 0;
        restarts = seeks = renders = rendersAtSeek = 0;
        frameWaiting = false;
        audioOutput.clear();
        tracks.clear();
        subtitleText.clear();
        subtitleChoices = 0;
        reported.clear();
        reportedPosition = -1;
        pictureLost = false;
        soundReconnect.stop();
        shownSize = QSize();
        pictureShown = false;
        firstPictureWait.stop();
        offScreen.invalidate();
        request = Request::None;
        openTimeout.stop();
        seekTimeout.stop();
        seekGrace.stop();
        nextSeek.reset();
        playAfterSeek = false;
        seekLead = 0;
        pendingTrack.reset();
        trackTimeout.stop();
    }

    void Handle(const mpv_event& event)
    {
        switch (event.event_id) {
        case MPV_EVENT_LOG_MESSAGE: {
            const auto* message = static_cast<const mpv_event_log_message*>(event.data);
            if (message->log_level <= MPV_LOG_LEVEL_ERROR)
                NoteError(QStringLiteral("[%1] %2").arg(QString::fromUtf8(message->prefix),
                                                        QString::fromUtf8(message->text).trimmed()));
            break;
        }
        case MPV_EVENT_FILE_LOADED:
            fileLoaded = true;
            break;
        case MPV_EVENT_VIDEO_RECONFIG:
            videoReconfig = true;
            break;
        case MPV_EVENT_SEEK:
            // The engine has dropped the frames it held; every frame drawn from now on is new.
            rendersAtSeek = renders;
            ++seeks;
            // The reader has the seek now: a track waiting for it is chosen at once, so that the
            // read the new track makes serves the seek too.
            if (pendingTrack)
                ChoosePendingTrack();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            ++restarts;
            sinceRestart.start();
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event.data);
            if (end->reason == MPV_END_FILE_REASON_ERROR || end->reason == MPV_END_FILE_REASON_REDIRECT) {
                endFile = true;
                endError = end->reason == MPV_END_FILE_REASON_ERROR ? end->error : MPV_ERROR_UNKNOWN_FORMAT;
                // While opening, Open says what went wrong; later the movie just stopped.
                if (open) {
                    SetMode(Mode::Stopped);
                    ReportFailure(QCoreApplication::translate("TMediaPlayer", "The movie stopped: %1")
                                      .arg(EngineText(endError)));
                    emit q->Ended(EndReason::Error);
                }
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<const mpv_event_property*>(event.data);
            if (event.reply_userdata == TimePosId && property->format == MPV_FORMAT_DOUBLE)
                timePos = *static_cast<const double*>(property->data);
            else if (event.reply_userdata == CurrentAoId && property->format == MPV_FORMAT_STRING)
                SoundOutputChanged(QString::fromUtf8(*static_cast<char* const*>(property->data)));
            else if (event.reply_userdata == EofReachedId && property->format == MPV_FORMAT_FLAG) {
                eof = *static_cast<const int*>(property->data) != 0;
                if (eof && (mode == Mode::Playing || mode == Mode::Paused)) {
                    SetMode(Mode::Stopped);
                    emit q->Ended(EndReason::Eof);
                }
            } else if (event.reply_userdata == TrackListId && property->format == MPV_FORMAT_NODE) {
                tracks = TracksOf(*static_cast<const mpv_node*>(property->data));
                if (open)
                    emit q->TracksChanged(tracks);
            } else if (event.reply_userdata == SubTextId || event.reply_userdata == SubStartId) {
                FetchSubtitleText();
            }
            break;
        }
        case MPV_EVENT_GET_PROPERTY_REPLY:
            if (event.reply_userdata == SubtitleTextReply + subtitleChoices) {
                // No chosen track, or none that has text, reads as an error: no text.
                const auto* property = static_cast<const mpv_event_property*>(event.data);
                const bool text = event.error >= 0 && property->format == MPV_FORMAT_STRING;
                TellSubtitleText(text ? QString::fromUtf8(*static_cast<char* const*>(property->data))
                                      : QString());
            }
            break;
        case MPV_EVENT_HOOK:
            // The engine waits until the hook is continued, so it is continued whatever happens.
            TurnUpright();
            mpv_hook_continue(mpv, static_cast<const mpv_event_hook*>(event.data)->id);
            break;
        case MPV_EVENT_COMMAND_REPLY:
        case MPV_EVENT_SET_PROPERTY_REPLY:
            if (event.error < 0)
                ReportFailure(QCoreApplication::translate(
                                  "TMediaPlayer", "The movie engine could not carry out a request: %1")
                                  .arg(EngineText(event.error)));
            break;
        default:
            break;
        }
    }

    void FetchSubtitleText()
    {
        if (!open)
            return;
        const int rc = mpv_get_property_async(mpv, SubtitleTextReply + subtitleChoices, "sub-text-ass",
                                              MPV_FORMAT_STRING);
        if (rc < 0)
            ReportFailure(QCoreApplication::translate(
                              "TMediaPlayer", "The movie engine refused to tell the subtitle text: %1")
                              .arg(EngineText(rc)));
    }

    void TellSubtitleText(const QString& text)
    {
        if (text == subtitleText)
            return;
        subtitleText = text;
        emit q->SubtitleTextChanged(text);
    }

    // The engine reads a newly chosen subtitle track, or applies a new delay, only as the movie
    // moves on: a movie that stands is sought to where it stands, so its subtitle shows now.
    bool Standing() const
    {
        return open && mode != Mode::Playing && mode != Mode::Seeking && !eof && !parkedAtEnd;
    }

    void RefreshStandingSubtitles()
    {
        if (!Standing())
            return;
        // Absolute, as every seek of the player: a relative one may enter the stream between
        // keyframes.
        const QByteArray here = QByteArray::number(timePos, 'f', 6);
        Command({"seek", here.constData(), "absolute+exact"});
    }

    // A newly chosen track of a file makes the engine read the file again from a little before
    // where it is. A seek that reaches the engine's reader before that read has caught up loses
    // the picture's first packet, its keyframe, and the picture decodes from garbage until the
    // next keyframe. So a standing movie is sought first, and the track is chosen once the reader
    // has that seek: the new read then serves both.
    // FIXME: the track is chosen when the seek is announced, so a UI thread busy at that moment for
    // longer than the engine's read takes leaves the new track's cue unshown until the movie moves.
    void ChooseStandingTrack(const char* property, const QByteArray& value)
    {
        pendingTrack = TrackChoice{property, value};
        RefreshStandingSubtitles();
        trackTimeout.start(SeekTimeoutMs); // should the seek never be announced, the track is chosen anyway
    }

    void ChoosePendingTrack()
    {
        trackTimeout.stop();
        if (!pendingTrack || !mpv)
            return;
        const TrackChoice choice = *std::exchange(pendingTrack, std::nullopt);
        Command({"set", choice.property, choice.value.constData()});
        FetchSubtitleText();
    }

    // Without a sound server the engine plays into its null output: at start, or when the server went
    // away. The server's socket is watched only while a movie plays silent for that reason, so an
    // idle or paused player still sleeps.
    void SoundOutputChanged(const QString& output)
    {
        const bool changed = output != audioOutput;
        audioOutput = output;
        WatchForSoundServer();
        if (changed)
            emit q->SoundOutputChanged(output);
    }

    void WatchForSoundServer()
    {
        const bool missing = mpv && mode == Mode::Playing && audioOutput == QLatin1String("null");
        if (missing && !soundReconnect.isActive())
            soundReconnect.start(SoundReconnectMs);
        else if (!missing)
            soundReconnect.stop();
    }

    void ReconnectSound()
    {
        if (!mpv || audioOutput != QLatin1String("null"))
            return;
        // Each try at the sound output holds the engine's clock for a moment: a server that
        // cannot be probed is tried now and then only, or the movie would never move on.
        const SoundServerState server = ProbeSoundServer();
        if (server == SoundServerState::Answers ||
            (server == SoundServerState::CannotTell && ++blindReconnectTicks % BlindReconnectTicks == 0))
            Command({"ao-reload"});
    }

    // The picture track the engine will choose is not marked selected yet: it takes the one marked
    // default, else the first one (cover pictures are never stored turned).
    int64_t StoredRotation()
    {
        const int64_t count = GetInt("track-list/count", 0);
        std::optional<int64_t> first;
        for (int64_t i = 0; i < count; ++i) {
            const QByteArray track = "track-list/" + QByteArray::number(i) + "/";
            char* type = nullptr;
            if (mpv_get_property(mpv, (track + "type").constData(), MPV_FORMAT_STRING, &type) < 0 || !type)
                continue;
            const bool video = std::strcmp(type, "video") == 0;
            mpv_free(type);
            if (!video || GetFlag((track + "albumart").constData()))
                continue;
            const int64_t rotation = GetInt((track + "demux-rotation").constData(), 0);
            if (GetFlag((track + "default").constData()))
                return rotation;
            if (!first)
                first = rotation;
        }
        return first.value_or(0);
    }

    void TurnUpright()
    {
        const char* filter = UprightFilter(StoredRotation());
        if (*filter == 0)
            return;
        const int rc = mpv_set_property_string(mpv, "vf", filter);
        if (rc < 0)
            NoteError(
                QStringLiteral("[zarvio] the picture cannot be turned upright: %1").arg(EngineText(rc)));
    }

    // A picture track that is selected but never produced a picture (a header the decoder refuses).
    bool HasUndecodedPicture()
    {
        const int64_t count = GetInt("track-list/count", 0);
        for (int64_t i = 0; i < count; ++i) {
            const QByteArray track = "track-list/" + QByteArray::number(i) + "/";
            char* type = nullptr;
            if (mpv_get_property(mpv, (track + "type").constData(), MPV_FORMAT_STRING, &type) < 0 || !type)
                continue;
            const bool video = std::strcmp(type, "video") == 0;
            mpv_free(type);
            if (video && GetFlag((track + "selected").constData()) &&
                !GetFlag((track + "albumart").constData()))
                return true;
        }
        return false;
    }

    void Drain()
    {
        while (mpv) {
            mpv_event* event = mpv_wait_event(mpv, 0);
            if (event->event_id == MPV_EVENT_NONE)
                break;
            Handle(*event);
        }
    }

    void CountRendered()
    {
        if (!renderer)
            return;
        renders = renderer->FramesTaken();
        if (const int failure = renderer->TakeFailure())
            NoteError(QStringLiteral("[zarvio] rendering failed: %1").arg(EngineText(failure)));
    }

    // A picture not on the screen still had its frame taken; once it stays off the screen, frames
    // are taken at a token size until the surface asks for its own again.
    void ShowRendered()
    {
        if (!renderer)
            return;
        if (!surface.ShowFrame()) {
            if (!offScreen.isValid())
                offScreen.start();
            else if (offScreen.elapsed() >= TokenSizeAfterMs)
                renderer->SetTarget(QSize());
            return;
        }
        offScreen.invalidate();
        if (!pictureShown && !shownSize.isEmpty() && renderer->PictureSize() == shownSize) {
            pictureShown = true;
            if (firstPictureWait.isActive()) {
                firstPictureWait.stop();
                SetPause(false);
            }
        }
    }

    // Play: the engine runs now, or once its picture is on the screen.
    void StartPlaying()
    {
        SetMode(Mode::Playing);
        if (!hasVideo || pictureShown) {
            SetPause(false);
            return;
        }
        firstPictureWait.start(FirstPictureWaitMs);
    }

    bool CopyPicture(unsigned char* pixels, QSize size, std::size_t stride, const char* format, int waitMs)
    {
        if (!renderer || size.isEmpty())
            return false;
        return waitMs > 0 ? renderer->RenderNow(pixels, size, stride, format, waitMs)
                          : renderer->Copy(pixels, size, stride, format);
    }

    // The scaler suited to the shown size; told to the engine only when it changes, since each change
    // makes the conversion start over.
    void ChooseScaler()
    {
        const char* wanted = PictureScaler(stored.isEmpty() ? native : stored, shownSize);
        if (std::strcmp(wanted, scaler) == 0)
            return;
        scaler = wanted;
        mpv_set_property_async(mpv, 0, "zimg-scaler", MPV_FORMAT_STRING, &wanted);
    }

    // Places the picture in the display window at the display rectangle.
    void Attach()
    {
        if (!open || !hasVideo || !display)
            return;
        const QSize size = rect.width() == 0 && rect.height() == 0 ? native : rect.size();
        shownSize = size * display->devicePixelRatioF();
        if (renderer)
            renderer->SetTarget(shownSize);
        ChooseScaler();
        surface.Show(display, QRect(rect.topLeft(), size),
                     [this](unsigned char* pixels, QSize at, std::size_t stride, const char* format,
                            int waitMs) { return CopyPicture(pixels, at, stride, format, waitMs); });
    }

    double GetDouble(const char* name, double fallback)
    {
        double value = 0;
        return mpv_get_property(mpv, name, MPV_FORMAT_DOUBLE, &value) >= 0 ? value : fallback;
    }

    bool GetFlag(const char* name)
    {
        int value = 0;
        return mpv_get_property(mpv, name, MPV_FORMAT_FLAG, &value) >= 0 && value != 0;
    }

    int64_t GetInt(const char* name, int64_t fallback)
    {
        int64_t value = 0;
        return mpv_get_property(mpv, name, MPV_FORMAT_INT64, &value) >= 0 ? value : fallback;
    }

    // Why the open of `fileName` failed, in words that name the file, and whether the file holds
    // nothing the engine can play (it may be some other kind of file, such as subtitles).
    std::pair<QString, bool> OpenFailure(const std::string& fileName, bool answered) const
    {
        const QString name = ShownName(fileName);
        if (!answered)
            return {QCoreApplication::translate("TMediaPlayer",
                                                "%1 did not open within %2 seconds: it may be damaged")
                        .arg(name)
                        .arg(OpenTimeoutMs / 1000),
                    false};
        switch (endError) {
        case MPV_ERROR_UNKNOWN_FORMAT:
        case MPV_ERROR_NOTHING_TO_PLAY:
            return {QCoreApplication::translate("TMediaPlayer", "%1 has no sound or picture Zarvio can play")
                        .arg(name),
                    true};
        case MPV_ERROR_LOADING_FAILED:
            for (const QString& line : errors) {
                if (line.contains(QLatin1String("No such file")))
                    return {NamedText(NotFoundText, fileName), false};
                if (line.contains(QLatin1String("Permission denied")))
                    return {NamedText(UnreadableText, fileName), false};
            }
            return {QCoreApplication::translate("TMediaPlayer",
                                                "%1 cannot be read: it may be damaged or cut short")
                        .arg(name),
                    false};
        default:
            return {QCoreApplication::translate("TMediaPlayer",
                                                "%1 cannot be played: the movie engine says \"%2\"")
                        .arg(name, EngineText(endError)),
                    false};
        }
    }

    // Every failed open names the file and says why; the engine goes.
    void FailOpen(bool answered)
    {
        const auto [message, nothingToPlay] = OpenFailure(q->FileName, answered);
        TearDown();
        emit q->OpenFailed(message, nothingToPlay);
    }

    // A failure found before the engine was asked is told from the event loop too, as every end of
    // a request is: never from inside the call that made it.
    void FailOpenLater(const QString& message)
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
    void FinishOpen()
    {
        request = Request::None;
        openTimeout.stop();
        hasVideo = videoReconfig;
        pictureLost = !hasVideo && HasUndecodedPicture();
        if (hasVideo) {
            native = QSize(static_cast<int>(GetInt("dwidth", 0)), static_cast<int>(GetInt("dheight", 0)));
            stored = QSize(static_cast<int>(GetInt("video-out-params/w", 0)),
                           static_cast<int>(GetInt("video-out-params/h", 0)));
            double rate = GetDouble("container-fps", 0);
            if (!(rate > 0))
                rate = GetDouble("estimated-vf-fps", 0);
            // FIXME: a picture without a known rate counts frames at 25 per second.
            fps = rate > 0 ? rate : 25;
            if (renderer)
                renderer->SetFramePeriod(1 / fps);
        }
        t0 = GetDouble("time-pos", 0);
        timePos = t0;
        duration = GetDouble("duration", t0);
        char* ao = nullptr;
        if (mpv_get_property(mpv, "current-ao", MPV_FORMAT_STRING, &ao) >= 0 && ao) {
            SoundOutputChanged(QString::fromUtf8(ao));
            mpv_free(ao);
        }
        open = true;
        SetMode(Mode::Stopped);
        rect = QRect(); // a new device starts at its native size at (0, 0)
        Attach();
        reportedPosition = q->Position();
        reportedFormat = format;
        emit q->Loaded(MovieInfo{std::max(duration - t0, 0.0), fps, native, tracks});
    }

    // Looks whether the request in flight is done; called at every wake-up of the UI thread.
    void Advance()
    {
        if (request == Request::Opening && mpv) {
            if (endFile)
                FailOpen(true);
            else if (fileLoaded && restarts > 0 && (!videoReconfig || renders > 0))
                FinishOpen();
        } else if (request == Request::Seeking) {
            if (endFile || (restarts > restartsBeforeSeek && (!hasVideo || renders > rendersAtSeek)))
                SeekLanded();
            else if (restarts > restartsBeforeSeek) {
                // The engine announced the seek but drew nothing new: it may have nothing new to show.
                const qint64 left = FrameAfterRestartGraceMs - sinceRestart.elapsed();
                if (left <= 0)
                    SeekLanded();
                else if (!seekGrace.isActive())
                    seekGrace.start(static_cast<int>(left) + 1);
            }
        }
    }

    void Command(std::initializer_list<const char*> words)
    {
        std::vector<const char*> args(words);
        args.push_back(nullptr);
        int rc = mpv_command_async(mpv, 0, args.data());
        if (rc < 0)
            ReportFailure(
                QCoreApplication::translate("TMediaPlayer", "The movie engine refused the request %1: %2")
                    .arg(QString::fromUtf8(args[0]), EngineText(rc)));
    }

    void SetPause(bool pause) { Command({"set", "pause", pause ? "yes" : "no"}); }

    // Asks the engine to stand at `seconds`, paused; SeekLanded follows once that frame is drawn.
    void SeekTime(double seconds)
    {
        SetPause(true);
        QByteArray target = QByteArray::number(std::max(seconds, 0.0), 'f', 6);
        restartsBeforeSeek = restarts;
        rendersAtSeek = std::numeric_limits<uint64_t>::max();
        Command({"seek", target.constData(), "absolute+exact"});
        request = Request::Seeking;
        seekGrace.stop();
        seekTimeout.start(SeekTimeoutMs);
        SetMode(Mode::Seeking);
    }

    // Starts a seek to `to` in the time format; Position reads `to` until it has landed.
    void StartSeek(int32_t to)
    {
        const double offset = format == TimeFormat::Frames ? to / fps : to / 1000.0;
        seekTarget = t0 + offset;
        seekUnits = to;
        seekLead = 0;
        SeekTime(seekTarget);
    }

    void SeekLanded()
    {
        seekTimeout.stop();
        seekGrace.stop();
        if (request != Request::Seeking || !mpv)
            return;
        // The observed values trail the seek; ask for the ones that Position reads.
        timePos = GetDouble("time-pos", timePos);
        eof = GetInt("eof-reached", 0) != 0;
        if (seekLead > 0)
            Command({"set", "hr-seek-demuxer-offset", "1"});
        if (nextSeek) {
            StartSeek(*std::exchange(nextSeek, std::nullopt));
            return;
        }
        // Streams without an index (MPEG program streams) are entered near a byte offset; with GOPs
        // longer than the engine's one-second lead-in, the decoder then starts at a keyframe past
        // the target. Entering earlier and decoding forward reaches the frame.
        static constexpr const char* SeekLeads[] = {"5", "30"};
        const double halfFrame = 0.5 / fps;
        if (!eof && timePos > seekTarget + halfFrame && seekLead < static_cast<int>(std::size(SeekLeads))) {
            Command({"set", "hr-seek-demuxer-offset", SeekLeads[seekLead++]});
            SeekTime(seekTarget);
            return;
        }
        request = Request::None;
        seekLead = 0;
        parkedAtEnd = seekUnits >= LengthUnits();
        SetMode(Mode::Stopped);
        ReportPosition();
        // Sought comes once the movie plays on, when it was to: whoever follows the transport sees
        // where it ends.
        if (std::exchange(playAfterSeek, false))
            q->Play();
        if (request == Request::None)
            emit q->Sought(q->Position());
    }

    int32_t ToUnits(double seconds) const
    {
        double units = format == TimeFormat::Frames ? seconds * fps : seconds * 1000.0;
        return static_cast<int32_t>(std::lround(units));
    }

    int32_t LengthUnits() const { return ToUnits(std::max(duration - t0, 0.0)); }
};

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

void TMediaPlayer::ServeEngine()
{
    d_->Serve();
}

void TMediaPlayer::Open(const std::string& fileName)
{
    Close();
    ++d_->opens;
    FileName = fileName;
    // Only a local file: whatever it names is a path, never a URL or protocol. Anything but a
    // regular file (a folder, a FIFO, a device) is refused here, before the engine would wait on it.
    std::string path = FileName;
    if (!path.empty() && path.front() != '/') {
        std::error_code error;
        path = std::filesystem::absolute(std::filesystem::path(path), error).native();
    }
    struct stat status
    {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        const bool denied = !path.empty() && errno == EACCES;
        d_->FailOpenLater(NamedText(denied ? UnreadableText : NotFoundText, FileName));
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        d_->FailOpenLater(tr("%1 is not a regular file").arg(ShownName(FileName)));
        return;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        d_->FailOpenLater(NamedText(UnreadableText, FileName));
        return;
    }

    try {
        d_->Create();
    } catch (const MediaPlayerError& error) {
        d_->FailOpenLater(
            tr("%1 cannot be played: %2").arg(ShownName(FileName), QString::fromUtf8(error.what())));
        return;
    }
    d_->format = TimeFormat::Milliseconds;
    d_->request = Impl::Request::Opening;
    d_->openTimeout.start(OpenTimeoutMs);
    d_->Command({"loadfile", path.c_str(), "replace"});
}

bool TMediaPlayer::IsOpening() const
{
    return d_->request == Impl::Request::Opening;
}

bool TMediaPlayer::IsSeeking() const
{
    return d_->request == Impl::Request::Seeking;
}

void TMediaPlayer::Close()
{
    if (d_->request == Impl::Request::Opening)
        d_->request = Impl::Request::None; // a failure on its way is no longer told
    if (!d_->mpv)
        return;
    d_->TearDown();
}

void TMediaPlayer::Play()
{
    d_->RequireOpen();
    if (d_->request == Impl::Request::Seeking) {
        d_->playAfterSeek = true;
        return;
    }
    if (AutoRewind && Position() == Length()) {
        d_->StartSeek(0);
        d_->playAfterSeek = true;
        return;
    }
    if (d_->eof || d_->parkedAtEnd)
        return; // at the end without rewinding there is nothing left to play
    d_->parkedAtEnd = false;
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
    d_->playAfterSeek = false;
    d_->SetPause(true);
    if (d_->request != Impl::Request::Seeking)
        d_->SetMode(Mode::Stopped);
}

void TMediaPlayer::Seek(int32_t to)
{
    d_->RequireOpen();
    if (d_->request == Impl::Request::Seeking) {
        d_->seekUnits = to;
        d_->nextSeek = to;
        return;
    }
    d_->StartSeek(to);
}

int32_t TMediaPlayer::Position() const
{
    if (!d_->open)
        return 0;
    if (d_->request == Impl::Request::Seeking)
        return d_->seekUnits;
    if (d_->eof || d_->parkedAtEnd)
        return d_->LengthUnits();
    return d_->ToUnits(d_->timePos - d_->t0);
}

int32_t TMediaPlayer::Length() const
{
    d_->RequireOpen();
    return d_->LengthUnits();
}

TMediaPlayer::Mode TMediaPlayer::GetMode() const
{
    return d_->mode;
}

double TMediaPlayer::FrameRate() const
{
    return d_->open ? d_->fps : 0;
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
    d_->format = format;
    d_->ReportPosition();
}

TMediaPlayer::TimeFormat TMediaPlayer::GetTimeFormat() const
{
    return d_->format;
}

void TMediaPlayer::SetDisplay(QWidget* window)
{
    d_->display = window;
    if (!window) {
        d_->surface.Hide();
        return;
    }
    d_->Attach();
}

QWidget* TMediaPlayer::Display() const
{
    return d_->display;
}

void TMediaPlayer::SetDisplayRect(const QRect& rect)
{
    if (!d_->open || !d_->hasVideo)
        return;
    d_->rect = rect;
    d_->Attach();
}

QRect TMediaPlayer::DisplayRect() const
{
    if (d_->rect.width() == 0 && d_->rect.height() == 0)
        return QRect(d_->rect.topLeft(), d_->native);
    return d_->rect;
}

QSize TMediaPlayer::DefaultDisplaySize() const
{
    return d_->native;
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
    if (!d_->mpv)
        return 0;
    return d_->GetInt("frame-drop-count", 0) + d_->GetInt("decoder-frame-drop-count", 0);
}

TMediaPlayer::FrameTotals TMediaPlayer::Totals() const
{
    FrameTotals totals = d_->closedTotals;
    totals.drawn += static_cast<int64_t>(d_->renders);
    totals.inPlace += d_->renderer ? static_cast<int64_t>(d_->renderer->FramesInPlace()) : 0;
    totals.dropped += DroppedFrames();
    return totals;
}

QStringList TMediaPlayer::EngineErrors() const
{
    return d_->errors;
}

QString TMediaPlayer::AudioOutput() const
{
    return d_->audioOutput;
}

QList<MovieTrack> TMediaPlayer::Tracks() const
{
    return d_->tracks;
}

void TMediaPlayer::SelectTrack(const QString& type, int64_t id)
{
    if (!d_->open)
        return;
    const bool subtitles = type == QLatin1String("sub");
    if (!subtitles && type != QLatin1String("audio"))
        return;
    const char* property = subtitles ? "sid" : "aid";
    const QByteArray value = id > 0 ? QByteArray::number(static_cast<qlonglong>(id)) : QByteArray("no");
    if (!subtitles) {
        d_->Command({"set", property, value.constData()});
        return;
    }
    // Whatever the track chosen before said is no longer shown, nor any reply still on its way.
    ++d_->subtitleChoices;
    d_->TellSubtitleText(QString());
    if (d_->Standing()) {
        d_->ChooseStandingTrack(property, value); // its text is fetched once the track is set
        return;
    }
    d_->Command({"set", property, value.constData()});
    d_->FetchSubtitleText();
}

void TMediaPlayer::SetSubtitleDelay(double seconds)
{
    if (!d_->open)
        return;
    const QByteArray value = QByteArray::number(seconds, 'f', 6);
    d_->Command({"set", "sub-delay", value.constData()});
    d_->RefreshStandingSubtitles();
    d_->FetchSubtitleText();
}
