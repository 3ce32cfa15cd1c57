#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class EngineCore;

// Without a sound server the engine plays into its null output: at start, or when the server went
// away. While a movie plays silent for that reason, the server's socket is tried every 250 ms, and
// the engine asks for its real output as soon as it answers. An idle or paused player is not
// watched, so it still sleeps. UI thread.
class SoundReconnect : public QObject
{
    Q_OBJECT
public:
    explicit SoundReconnect(EngineCore& core, QObject* parent = nullptr);

    // Follows the engine, just made, as its sound output changes.
    void Watch();
    // The engine's sound output: "null" while it plays silent, empty without sound.
    void OutputIs(const QString& output);
    QString Output() const { return output_; }
    // The watch runs only while the movie plays.
    void SetPlaying(bool playing);
    // The engine is gone.
    void Reset();

signals:
    void OutputChanged(const QString& output);

private:
    void Update();
    void Reconnect();

    EngineCore& core_;
    QString output_;
    bool playing_ = false;
    QTimer watch_;
    int blindTicks_ = 0; // ticks at a sound server that cannot be probed
};
