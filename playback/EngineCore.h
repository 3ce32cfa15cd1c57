#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>

struct mpv_handle;
struct mpv_event;
class FrameRenderer;
class PictureSurface;

// The engine for one movie at a time: makes libmpv's core with the options Zarvio plays with, its
// renderer on the picture surface, and tears both down in the order render.h asks for. It drains
// the engine's events on the UI thread and says what they mean as signals; it offers commands and
// properties by name, every result checked and told in our words.
//
// Threads: everything here runs on the UI thread, but for the engine's and the renderer's wake-ups,
// which only queue one call of the drain onto it.
class EngineCore : public QObject
{
    Q_OBJECT
public:
    enum class Format { Flag, Int, Double, String, Node };
    // An observed or fetched value: bool, qlonglong, double, QString, or for a node a QVariantMap,
    // QVariantList or one of those; invalid while the engine has none (or could not tell).
    using Handler = std::function<void(const QVariant& value)>;

    explicit EngineCore(QObject* parent = nullptr);
    ~EngineCore() override;

    // Makes and starts the engine drawing on `surface`. On failure no engine is left, and
    // MediaPlayerError says what went wrong.
    void Create(PictureSurface& surface);
    // The wake-ups off, the renderer and its context gone, then the core destroyed; every
    // observation, hook and reply waited for is forgotten. No engine: nothing.
    void Destroy();
    bool Exists() const { return mpv_ != nullptr; }
    FrameRenderer* Renderer() const { return renderer_.get(); }

    // Asynchronous: a failure, said at once or in the engine's reply, comes as RequestFailed.
    void Command(std::initializer_list<const char*> words);
    // Asynchronous, its end told to `done` from the drain: 0, or the engine's error code (also when
    // it refused at once). Not told when the engine goes first.
    void Command(std::initializer_list<const char*> words, std::function<void(int error)> done);
    void SetProperty(const char* name, const QByteArray& value) { Command({"set", name, value.constData()}); }
    // Sets at once, from within a hook or before the first request; the engine's error code, or 0.
    int SetPropertyNow(const char* name, const char* value);

    // Read at once; the fallback (or false, or nothing) when the engine has no value.
    double GetDouble(const char* name, double fallback) const;
    int64_t GetInt(const char* name, int64_t fallback) const;
    bool GetFlag(const char* name) const;
    std::optional<QString> GetString(const char* name) const;

    // `handler` is told the property's value now and at every change, until Destroy.
    void Observe(const char* name, Format format, Handler handler);
    // Asks for the value without waiting; `handler` is told it from the drain. The engine's error
    // code when it refused to ask, else 0.
    int Fetch(const char* name, Format format, Handler handler);
    // The engine stops at the hook `name` and goes on once `handler` has run.
    void AddHook(const char* name, std::function<void()> handler);

    // The engine's error-level log lines and our own notes, since Create (at most a few hundred).
    QStringList Errors() const { return errors_; }
    void NoteError(const QString& line);
    // Notes a failure and tells it as RequestFailed, once per text for each engine made.
    void ReportFailure(const QString& text);

    static QString ErrorText(int error);

signals:
    // One drain of the engine's wake-ups: FramesRendered (when the renderer finished frames) comes
    // before the events are handled, so a frame rendered before a seek never counts as its own;
    // Served comes after them.
    void FramesRendered();
    void Served(bool rendered);

    void FileLoaded();
    void VideoReconfigured();
    void SeekStarted(); // the engine dropped the frames it held: every frame drawn from now on is new
    void PlaybackRestarted();
    // The file stopped for an error, or it was not a movie (told as MPV_ERROR_UNKNOWN_FORMAT).
    void FileFailed(int error);
    void RequestFailed(const QString& message);

private:
    void StartRenderer(PictureSurface& surface);
    void SetOption(const char* name, const char* value);
    void Check(int rc, const char* what);
    [[noreturn]] void Fail(const QString& message);

    // Called from an mpv thread or the renderer's: only wake the UI thread, never call back into mpv.
    void Wake(std::atomic<bool>& what);
    static void OnWakeUp(void* core);
    void Serve();
    void Drain();
    void Handle(const mpv_event& event);

    mpv_handle* mpv_ = nullptr;
    std::unique_ptr<FrameRenderer> renderer_; // renders every frame off the UI thread

    std::map<uint64_t, Handler> observed_; // by the number each observation was given
    std::map<uint64_t, Handler> fetches_;  // the replies still to come
    std::map<uint64_t, std::function<void()>> hooks_;
    std::map<uint64_t, std::function<void(int)>> replies_; // the commands whose end is waited for
    uint64_t nextId_ = 1;

    QStringList errors_;
    QStringList reported_; // the request failures told since the engine was made

    // The two wake-ups (engine events waiting, a frame rendered) share one queued call, so a frame
    // and its position change usually cost the UI thread one wake-up between them.
    std::atomic<bool> serviceQueued_{false};
    std::atomic<bool> eventsWaiting_{false};
    std::atomic<bool> frameWaiting_{false};
};
