#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

class EngineCore;

// The movie's own subtitle tracks as text for the program's band: which one is chosen, its
// delay, and its text at the engine's position, never drawn on the picture. UI thread.
class EmbeddedSubtitles : public QObject
{
    Q_OBJECT
public:
    // `open` says whether a movie is open; `standsAt` where it stands, or nothing while it moves
    // or has reached its end.
    EmbeddedSubtitles(EngineCore& core, std::function<bool()> open,
                      std::function<std::optional<double>()> standsAt, QObject* parent = nullptr);

    // Follows the text of the engine, just made.
    void Watch();
    // Chooses the track with `id` (0: none); the text of the one before is no longer shown.
    void Choose(int64_t id);
    void SetDelay(double seconds);
    // The engine is gone.
    void Reset();

signals:
    void TextChanged(const QString& text); // empty when none shows

private:
    void Fetch();
    void Tell(const QString& text);
    void RefreshStanding();
    void ChooseStanding(const QByteArray& value);
    void ChoosePending();

    EngineCore& core_;
    std::function<bool()> open_;
    std::function<std::optional<double>()> standsAt_;
    QString text_;         // the text last told
    uint64_t choices_ = 0; // track choices since the engine was made, so a reply for one before is known
    // A track chosen while the movie stands is set once the engine has the seek that goes with it
    // (see ChooseStanding).
    std::optional<QByteArray> pending_;
    QTimer pendingTimeout_;
};
