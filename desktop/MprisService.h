#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What the desktop's media controls may ask of the player. Start-up fills each from the parts
// that own playback; all run on the UI thread, times in microseconds.
struct MediaRequests
{
    std::function<void()> Raise;
    std::function<void()> Quit;
    std::function<void()> Play;
    std::function<void()> Pause;
    std::function<void()> PlayPause;
    std::function<void()> Stop;
    std::function<void()> Next;
    std::function<void()> Previous;
    std::function<void(int64_t offset)> SeekBy;
    std::function<void(int64_t position)> SetPosition; // within the movie's length
    std::function<int64_t()> Position;
    std::function<void(double volume)> SetVolume;      // 0 silent, 1 full
    std::function<void(double rate)> SetRate;          // within the rates given
    std::function<void(const std::string& path)> Open; // a local file, its path in the file system's bytes
};

// The movie the media controls show.
struct MediaTrack
{
    QString Title;
    QString Url; // file://...
    int64_t Length = 0;
};

// The player as the desktop's media controls (a keyboard's media keys, the desktop's media
// widgets, playerctl) see it: the MPRIS interfaces on the session bus, under the player's own
// name, or an instance name of this process's when another player holds that. It only says what
// start-up tells it and passes on what the controls ask; every change goes out at once as the
// bus's PropertiesChanged.
class MprisService : public QObject
{
    Q_OBJECT
public:
    enum class Status { Stopped, Playing, Paused };

    // `mimeTypes`: what the player opens, as its desktop entry lists them.
    MprisService(const QDBusConnection& bus, MediaRequests requests, QStringList mimeTypes,
                 double minimumRate, double maximumRate, QObject* parent = nullptr);
    ~MprisService() override;

    // Puts the object on the bus and takes a name, each call waiting at most `limitMs`. False
    // when the bus refused or did not answer; then nothing of this is on it.
    bool Claim(int limitMs);
    // The name taken; empty before Claim or when it failed.
    const QString& Name() const { return name_; }

    void SetStatus(Status status);
    // Another movie (each gets an id of its own), or none.
    void SetTrack(const std::optional<MediaTrack>& track);
    void SetVolume(double volume);
    void SetRate(double rate);
    void SetSteps(bool canGoNext, bool canGoPrevious);
    // The position jumped (a seek landed) to `position`.
    void TellSought(int64_t position);

    // What the interfaces on the bus read.
    Status GetStatus() const { return status_; }
    QVariantMap Metadata() const;
    bool HasTrack() const { return track_.has_value(); }
    const QString& TrackId() const { return trackId_; }
    int64_t TrackLength() const { return track_ ? track_->Length : 0; }
    double Volume() const { return volume_; }
    double Rate() const { return rate_; }
    double MinimumRate() const { return minimumRate_; }
    double MaximumRate() const { return maximumRate_; }
    bool CanGoNext() const { return canGoNext_; }
    bool CanGoPrevious() const { return canGoPrevious_; }
    const QStringList& MimeTypes() const { return mimeTypes_; }
    const MediaRequests& Requests() const { return requests_; }

signals:
    void Sought(int64_t position);

private:
    // Tells the player interface's properties that changed, with their new values.
    void Changed(const QVariantMap& properties);
    void Release();

    QDBusConnection bus_;
    MediaRequests requests_;
    QStringList mimeTypes_;
    double minimumRate_;
    double maximumRate_;
    QString name_;
    bool registered_ = false;
    Status status_ = Status::Stopped;
    std::optional<MediaTrack> track_;
    QString trackId_;
    uint64_t tracks_ = 0;
    double volume_ = 1;
    double rate_ = 1;
    bool canGoNext_ = false;
    bool canGoPrevious_ = false;
};
