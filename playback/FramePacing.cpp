#include "playback/FramePacing.h"

#include "playback/EngineCore.h"
#include "playback/FrameRenderer.h"
#include "playback/PictureSurface.h"

namespace {

// Play waits at most this long for the movie's first picture to be on the screen at its size (a
// window that is never shown, or minimized, must not hold the movie for good).
constexpr int FirstPictureWaitMs = 1000;
// Frames are taken at a token size once the picture has been off the screen this long: a window
// is briefly unexposed whenever it changes state (fullscreen, a new layout), and every change of
// size makes the conversion start over at a frame's cost.
constexpr int TokenSizeAfterMs = 500;

} // namespace

FramePacing::FramePacing(EngineCore& core, PictureSurface& surface, QObject* parent)
    : QObject(parent), core_(core), surface_(surface)
{
    firstPictureWait_.setSingleShot(true);
    connect(&firstPictureWait_, &QTimer::timeout, this, [this] {
        pictureShown_ = true; // waited long enough: the movie plays on whatever the window does
        emit ClockMayStart();
    });
}

void FramePacing::CountRendered()
{
    FrameRenderer* renderer = core_.Renderer();
    if (!renderer)
        return;
    renders_ = renderer->FramesTaken();
    if (const int failure = renderer->TakeFailure())
        core_.NoteError(QStringLiteral("[zarvio] rendering failed: %1").arg(EngineCore::ErrorText(failure)));
}

void FramePacing::ShowRendered(QSize shown)
{
    FrameRenderer* renderer = core_.Renderer();
    if (!renderer)
        return;
    if (!surface_.ShowFrame()) {
        if (!offScreen_.isValid())
            offScreen_.start();
        else if (offScreen_.elapsed() >= TokenSizeAfterMs)
            renderer->SetTarget(QSize());
        return;
    }
    offScreen_.invalidate();
    if (!pictureShown_ && !shown.isEmpty() && renderer->PictureSize() == shown) {
        pictureShown_ = true;
        if (firstPictureWait_.isActive()) {
            firstPictureWait_.stop();
            emit ClockMayStart();
        }
    }
}

bool FramePacing::MayPlay(bool hasVideo)
{
    if (!hasVideo || pictureShown_)
        return true;
    firstPictureWait_.start(FirstPictureWaitMs);
    return false;
}

int64_t FramePacing::DroppedFrames() const
{
    if (!core_.Exists())
        return 0;
    return core_.GetInt("frame-drop-count", 0) + core_.GetInt("decoder-frame-drop-count", 0);
}

TMediaPlayer::FrameTotals FramePacing::Totals() const
{
    TMediaPlayer::FrameTotals totals = closed_;
    totals.drawn += static_cast<int64_t>(renders_);
    totals.inPlace += core_.Renderer() ? static_cast<int64_t>(core_.Renderer()->FramesInPlace()) : 0;
    totals.dropped += DroppedFrames();
    return totals;
}

void FramePacing::Close()
{
    if (core_.Exists())
        closed_ = Totals();
    renders_ = 0;
    pictureShown_ = false;
    firstPictureWait_.stop();
    offScreen_.invalidate();
}
