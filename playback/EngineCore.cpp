/*
 * Runs one libmpv core and turns its wake-ups into signals and handler calls on the UI thread.
 * Foreign threads enter through Wake, which sets a flag and queues Serve; Serve announces frames,
 * then lets Drain pass the waiting events to Handle. Observations, fetches, hooks and awaited
 * commands each get a number from one counter, and Handle finds their handler by the number mpv
 * returns. A handler may destroy the engine in the middle of a drain, so the code copies or moves
 * it out before calling it and looks at mpv_ again afterwards.
 */
#include "playback/EngineCore.h"

#include "playback/EngineOptions.h"
#include "playback/FrameRenderer.h"
#include "playback/MediaPlayer.h"
#include "playback/PictureConversion.h"
#include "playback/PictureSurface.h"

#include <QCoreApplication>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <mpv/client.h>
#include <thread>
#include <vector>

namespace {

// Once the list is full, later lines are dropped, so the earliest errors are the ones kept.
constexpr qsizetype MaxKeptErrors = 200;

mpv_format EngineFormat(EngineCore::Format format)
{
    switch (format) {
    case EngineCore::Format::Flag:
        return MPV_FORMAT_FLAG;
    case EngineCore::Format::Int:
        return MPV_FORMAT_INT64;
    case EngineCore::Format::Double:
        return MPV_FORMAT_DOUBLE;
    case EngineCore::Format::String:
        return MPV_FORMAT_STRING;
    case EngineCore::Format::Node:
        break;
    }
    return MPV_FORMAT_NODE;
}

// Copies the node into Qt values, going down into arrays and maps, so the result outlives mpv's
// memory.
QVariant ValueOf(const mpv_node& node)
{
    switch (node.format) {
    case MPV_FORMAT_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
        return node.u.flag != 0;
    case MPV_FORMAT_INT64:
        return QVariant::fromValue<qlonglong>(node.u.int64);
    case MPV_FORMAT_DOUBLE:
        return node.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node.u.list->num; ++i)
            list << ValueOf(node.u.list->values[i]);
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node.u.list->num; ++i)
            map.insert(QString::fromUtf8(node.u.list->keys[i]), ValueOf(node.u.list->values[i]));
        return map;
    }
    default:
        return {};
    }
}

// A property's value as the engine hands it in an event.
QVariant ValueOf(mpv_format format, void* data)
{
    switch (format) {
    case MPV_FORMAT_FLAG:
        return *static_cast<const int*>(data) != 0;
    case MPV_FORMAT_INT64:
        return QVariant::fromValue<qlonglong>(*static_cast<const int64_t*>(data));
    case MPV_FORMAT_DOUBLE:
        return *static_cast<const double*>(data);
    case MPV_FORMAT_STRING:
        // For a string, data points to the char pointer and not to the characters, hence one more
        // dereference.
        return QString::fromUtf8(*static_cast<char* const*>(data));
    case MPV_FORMAT_NODE:
        return ValueOf(*static_cast<const mpv_node*>(data));
    // A property without a value comes with no format; data is left alone and the handler gets an
    // invalid QVariant.
    default:
        return {};
    }
}

} // namespace

EngineCore::EngineCore(QObject* parent) : QObject(parent)
{}

EngineCore::~EngineCore()
{
    Destroy();
}

// Expects no engine to be there, as mpv_ is overwritten. The options go in before mpv_initialize,
// because some take effect only then; the renderer needs the initialized core.
void EngineCore::Create(PictureSurface& surface)
{
    errors_.clear();
    mpv_ = mpv_create();
    if (!mpv_)
        throw MediaPlayerError(
            QCoreApplication::translate("TMediaPlayer", "The movie engine cannot be started.").toStdString());
    for (const auto& option : EngineOptions)
        SetOption(option[0], option[1]);
    for (const auto& option : PictureConversionOptions)
        SetOption(option[0], option[1]);
    Check(mpv_request_log_messages(mpv_, "error"), "log messages");
    Check(mpv_initialize(mpv_), "start");

    StartRenderer(surface);
    // A way of drawing that cannot start (OpenGL on a desktop where it fails) leaves the software
    // renderer to draw, rather than no movie.
    if (renderer_->StartError() < 0 && surface.FallBackToSoftware()) {
        // The old renderer must go first: mpv allows one render context per core, and a plain
        // assignment would build the new one while the old still lived.
        renderer_.reset();
        StartRenderer(surface);
    }
    Check(renderer_->StartError(), "renderer");
    mpv_set_wakeup_callback(mpv_, &EngineCore::OnWakeUp, this);
}

void EngineCore::StartRenderer(PictureSurface& surface)
{
    // The core already runs here, so the surface's choices are set as properties, before the
    // renderer that depends on them is made.
    for (const auto& [name, value] : surface.EngineOptions())
        Check(mpv_set_property_string(mpv_, name, value), name);
    renderer_ = std::make_unique<FrameRenderer>(
        mpv_, surface.MakeDrawer(), [this] { Wake(frameWaiting_); },
        [handle = mpv_] {
            // Asked without waiting: the engine's core may itself be waiting for this frame.
            int64_t threads = std::clamp<int64_t>(std::thread::hardware_concurrency(), 2, 4);
            // One processor, or an unknown count of 0, gives 2 threads; 16 give 4. mpv copies the
            // number, so the local may end with this call.
            mpv_set_property_async(handle, 0, "zimg-threads", MPV_FORMAT_INT64, &threads);
        });
}

void EngineCore::SetOption(const char* name, const char* value)
{
    const int rc = mpv_set_option_string(mpv_, name, value);
    if (rc < 0)
        Fail(QCoreApplication::translate("TMediaPlayer", "The movie engine refused the option %1=%2: %3")
                 .arg(QString::fromUtf8(name), QString::fromUtf8(value), ErrorText(rc)));
}

void EngineCore::Check(int rc, const char* what)
{
    if (rc < 0)
        Fail(QCoreApplication::translate("TMediaPlayer", "The movie engine failed (%1): %2")
                 .arg(QString::fromUtf8(what), ErrorText(rc)));
}

// The engine is torn down before the throw, so whoever catches the error finds Exists() false.
// This also holds for a refused Observe or AddHook, which come here through Check.
void EngineCore::Fail(const QString& message)
{
    Destroy();
    throw MediaPlayerError(message.toStdString());
}

void EngineCore::Destroy()
{
    // Taken off first, so that mpv queues no further Serve while the rest is torn down.
    if (mpv_)
        mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    renderer_.reset(); // its thread frees the render context
    if (mpv_) {
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
    }
    // A Serve already queued may still run after this. It then announces no frame of the old
    // engine, and Drain returns at once without a core.
    frameWaiting_ = false;
    observed_.clear();
    fetches_.clear();
    hooks_.clear();
    replies_.clear();
    reported_.clear();
}

void EngineCore::Command(std::initializer_list<const char*> words)
{
    std::vector<const char*> args(words);
    // mpv finds the end of the words by a null pointer.
    args.push_back(nullptr);
    // Number 0 is never handed out by nextId_, which begins at 1, so Handle finds no callback for
    // this reply and reports its failure instead.
    const int rc = mpv_command_async(mpv_, 0, args.data());
    if (rc < 0)
        ReportFailure(
            QCoreApplication::translate("TMediaPlayer", "The movie engine refused the request %1: %2")
                .arg(QString::fromUtf8(args[0]), ErrorText(rc)));
}

void EngineCore::Command(std::initializer_list<const char*> words, std::function<void(int error)> done)
{
    std::vector<const char*> args(words);
    args.push_back(nullptr);
    const uint64_t id = nextId_++;
    const int rc = mpv_command_async(mpv_, id, args.data());
    if (rc < 0) {
        // Told from the event loop, as the engine's own reply would be.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), rc] { done(rc); }, Qt::QueuedConnection);
        return;
    }
    // Storing it after the request is early enough: replies are handled on this same thread, so
    // none can be looked up before this line.
    replies_[id] = std::move(done);
}

int EngineCore::SetPropertyNow(const char* name, const char* value)
{
    const int rc = mpv_set_property_string(mpv_, name, value);
    return rc < 0 ? rc : 0;
}

double EngineCore::GetDouble(const char* name, double fallback) const
{
    double value = 0;
    return mpv_get_property(mpv_, name, MPV_FORMAT_DOUBLE, &value) >= 0 ? value : fallback;
}

int64_t EngineCore::GetInt(const char* name, int64_t fallback) const
{
    int64_t value = 0;
    return mpv_get_property(mpv_, name, MPV_FORMAT_INT64, &value) >= 0 ? value : fallback;
}

bool EngineCore::GetFlag(const char* name) const
{
    int value = 0;
    return mpv_get_property(mpv_, name, MPV_FORMAT_FLAG, &value) >= 0 && value != 0;
}

std::optional<QString> EngineCore::GetString(const char* name) const
{
    char* value = nullptr;
    if (mpv_get_property(mpv_, name, MPV_FORMAT_STRING, &value) < 0 || !value)
        return std::nullopt;
    QString text = QString::fromUtf8(value);
    // mpv allocated the string; it is released once the QString holds its own copy.
    mpv_free(value);
    return text;
}

void EngineCore::Observe(const char* name, Format format, Handler handler)
{
    const uint64_t id = nextId_++;
    // Stored before asking; if mpv refuses, Check destroys the engine and the entry goes with it.
    observed_[id] = std::move(handler);
    Check(mpv_observe_property(mpv_, id, name, EngineFormat(format)), name);
}

int EngineCore::Fetch(const char* name, Format format, Handler handler)
{
    const uint64_t id = nextId_++;
    const int rc = mpv_get_property_async(mpv_, id, name, EngineFormat(format));
    // Nothing has been stored yet, so a refused request leaves no handler waiting for a reply that
    // will not come.
    if (rc < 0)
        return rc;
    fetches_[id] = std::move(handler);
    return 0;
}

void EngineCore::AddHook(const char* name, std::function<void()> handler)
{
    const uint64_t id = nextId_++;
    hooks_[id] = std::move(handler);
    Check(mpv_hook_add(mpv_, id, name, 0), name);
}

void EngineCore::NoteError(const QString& line)
{
    if (errors_.size() < MaxKeptErrors)
        errors_ << line;
}

// The same failure repeats on every retry: it is said once.
void EngineCore::ReportFailure(const QString& text)
{
    // Noted even when it was told before, so the error list shows the repeats that the signal
    // leaves out.
    NoteError(text);
    if (reported_.contains(text))
        return;
    // Remembered before the signal, so a slot that runs into the same failure does not set it off
    // again.
    reported_ << text;
    emit RequestFailed(text);
}

QString EngineCore::ErrorText(int error)
{
    return QString::fromUtf8(mpv_error_string(error));
}

void EngineCore::Wake(std::atomic<bool>& what)
{
    // The flag is raised before the queue is checked. If a Serve is already queued, it has yet to
    // read the flags and will find this one.
    what = true;
    if (!serviceQueued_.exchange(true))
        QMetaObject::invokeMethod(this, &EngineCore::Serve, Qt::QueuedConnection);
}

void EngineCore::OnWakeUp(void* core)
{
    auto* self = static_cast<EngineCore*>(core);
    self->Wake(self->eventsWaiting_);
}

void EngineCore::Serve()
{
    // Cleared before the flags are read: a wake-up from here on queues another Serve. Cleared at
    // the end, it could leave a flag raised with no call coming to see it.
    serviceQueued_ = false;
    const bool rendered = frameWaiting_.exchange(false);
    if (rendered)
        emit FramesRendered();
    if (eventsWaiting_.exchange(false))
        Drain();
    emit Served(rendered);
}

void EngineCore::Drain()
{
    // One wake-up may stand for several events, so the queue is emptied. mpv_ is tested each round
    // because handling an event may have destroyed the engine.
    while (mpv_) {
        // A timeout of 0 never blocks the UI thread. The event belongs to mpv and lasts until the
        // next call here.
        mpv_event* event = mpv_wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        Handle(*event);
    }
}

void EngineCore::Handle(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* message = static_cast<const mpv_event_log_message*>(event.data);
        // mpv's levels fall as severity rises, so this takes fatal messages as well as errors.
        if (message->log_level <= MPV_LOG_LEVEL_ERROR)
            NoteError(QStringLiteral("[%1] %2").arg(QString::fromUtf8(message->prefix),
                                                    QString::fromUtf8(message->text).trimmed()));
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        emit FileLoaded();
        break;
    case MPV_EVENT_VIDEO_RECONFIG:
        emit VideoReconfigured();
        break;
    case MPV_EVENT_SEEK:
        emit SeekStarted();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        emit PlaybackRestarted();
        break;
    case MPV_EVENT_END_FILE: {
        // Other reasons, such as the normal end or a stop, send no signal from here. A redirect
        // means the file was a playlist pointing elsewhere.
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (end->reason == MPV_END_FILE_REASON_ERROR)
            emit FileFailed(end->error);
        else if (end->reason == MPV_END_FILE_REASON_REDIRECT)
            emit FileFailed(MPV_ERROR_UNKNOWN_FORMAT);
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        if (const auto observer = observed_.find(event.reply_userdata); observer != observed_.end()) {
            // A copy: the handler may end the engine, and every observation with it.
            const Handler handler = observer->second;
            handler(ValueOf(property->format, property->data));
        }
        break;
    }
    case MPV_EVENT_GET_PROPERTY_REPLY: {
        const auto fetch = fetches_.find(event.reply_userdata);
        if (fetch == fetches_.end())
            break;
        const Handler handler = std::move(fetch->second);
        // Removed before the call, so the handler is free to fetch again or destroy the engine
        // without disturbing the entry in use.
        fetches_.erase(fetch);
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        handler(event.error >= 0 ? ValueOf(property->format, property->data) : QVariant());
        break;
    }
    case MPV_EVENT_HOOK: {
        const auto* hook = static_cast<const mpv_event_hook*>(event.data);
        // The engine waits until the hook is continued, so it is continued whatever happens.
        if (const auto found = hooks_.find(event.reply_userdata); found != hooks_.end()) {
            const std::function<void()> handler = found->second;
            handler();
        }
        // If the handler destroyed the engine, the hook's data went with it and there is nothing
        // to continue.
        if (mpv_)
            mpv_hook_continue(mpv_, hook->id);
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
        if (const auto reply = replies_.find(event.reply_userdata); reply != replies_.end()) {
            const std::function<void(int)> done = std::move(reply->second);
            replies_.erase(reply);
            // A failure goes to the callback alone; RequestFailed is not sent for it.
            done(event.error);
            break;
        }
        // Commands sent without a callback share the error report of property requests; their
        // success passes silently.
        [[fallthrough]];
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if (event.error < 0)
            ReportFailure(QCoreApplication::translate("TMediaPlayer",
                                                      "The movie engine could not carry out a request: %1")
                              .arg(ErrorText(event.error)));
        break;
    default:
        break;
    }
}
