#pragma once

#include "playback/MediaPlayer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <cstdint>

class EngineCore;
class PictureSurface;

// The frames the engine renders: how many, whether they reach the screen, and when the engine's
// clock may start. The clock starts once the first picture is on the screen at its size: the first
// picture at a new size costs the conversion several frames' time (a 4K picture some 40 ms of a
// core), and paid while the clock runs, it makes the engine drop the frames behind it. UI thread.
class FramePacing : public QObject
{
    Q_OBJECT
public:
    FramePacing(EngineCore& core, PictureSurface& surface, QObject* parent = nullptr);

    // The renderer finished frames: they are counted, before the engine's events are read.
    void CountRendered();
    uint64_t Rendered() const { return renders_; }
    // A frame was rendered: the surface shows it, or once it stays off the screen, frames are taken
    // at a token size until the surface asks for its own again. `shown`: the size, in device
    // pixels, the picture is shown at (empty before it is shown).
    void ShowRendered(QSize shown);

    // Play: true when the engine may run now; otherwise ClockMayStart follows once the first
    // picture is on the screen, or after a while whatever the window does.
    bool MayPlay(bool hasVideo);
    void StopWaiting() { firstPictureWait_.stop(); }

    int64_t DroppedFrames() const;
    TMediaPlayer::FrameTotals Totals() const;
    // The engine is about to go: its frames join the totals, and the next movie starts afresh.
    void Close();

signals:
    void ClockMayStart();

private:
    EngineCore& core_;
    PictureSurface& surface_;
    uint64_t renders_ = 0;
    QSize shownSize_;
    bool pictureShown_ = false;        // a picture of this movie was on the screen at that size
    QTimer firstPictureWait_;          // runs while Playing waits for the first picture, the engine paused
    QElapsedTimer offScreen_;          // since when the picture has not been on the screen
    TMediaPlayer::FrameTotals closed_; // the frames of the movies closed so far
};
