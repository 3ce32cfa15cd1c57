/*
 * Works out where in the window the movie's picture lies and how many device pixels it covers,
 * then hands that to the renderer, the scaler choice and the surface. Window and movie may come in
 * either order, since Attach does nothing until both are there. The surface gets its pixels by
 * calling back into Draw.
 */
#include "playback/PicturePlacement.h"

#include "playback/EngineCore.h"
#include "playback/FrameRenderer.h"
#include "playback/PictureSurface.h"

#include <cstring>

void PicturePlacement::SetWindow(QWidget* window)
{
    window_ = window;
    if (!window) {
        surface_.Hide();
        return;
    }
    Attach();
}

void PicturePlacement::Start(bool picture, QSize native, QSize stored)
{
    picture_ = picture;
    native_ = native;
    stored_ = stored;
    // The last movie's rectangle is dropped, so a new one starts at its native size in the
    // top-left corner.
    rect_ = QRect();
    Attach();
}

void PicturePlacement::SetRect(const QRect& rect)
{
    if (!picture_)
        return;
    rect_ = rect;
    Attach();
}

QRect PicturePlacement::Rect() const
{
    // Zero width and height together mean the native size at that corner: 0x0 at (10, 20) with a
    // 640x480 movie gives 640x480 at (10, 20).
    if (rect_.width() == 0 && rect_.height() == 0)
        return QRect(rect_.topLeft(), native_);
    return rect_;
}

void PicturePlacement::Reset()
{
    surface_.Hide();
    picture_ = false;
    native_ = stored_ = shown_ = QSize();
    scaler_ = FirstScaler;
}

void PicturePlacement::Attach()
{
    if (!picture_ || !window_)
        return;
    const QRect rect = Rect();
    // Rect is in the window's logical units: 640x480 at a ratio of 1.5 is drawn as 960x720.
    shown_ = rect.size() * window_->devicePixelRatioF();
    if (FrameRenderer* renderer = core_.Renderer())
        renderer->SetTarget(shown_);
    ChooseScaler();
    surface_.Show(window_, rect,
                  [this](unsigned char* pixels, QSize at, std::size_t stride, const char* format,
                         int waitMs) { return Draw(pixels, at, stride, format, waitMs); });
}

// The scaler suited to the shown size; told to the engine only when it changes, since each change
// makes the conversion start over.
void PicturePlacement::ChooseScaler()
{
    const char* wanted = PictureScaler(stored_.isEmpty() ? native_ : stored_, shown_);
    if (std::strcmp(wanted, scaler_) == 0)
        return;
    scaler_ = wanted;
    core_.SetProperty("zimg-scaler", wanted);
}

bool PicturePlacement::Draw(unsigned char* pixels, QSize size, std::size_t stride, const char* format,
                            int waitMs)
{
    FrameRenderer* renderer = core_.Renderer();
    if (!renderer || size.isEmpty())
        return false;
    return waitMs > 0 ? renderer->RenderNow(pixels, size, stride, format, waitMs)
                      : renderer->Copy(pixels, size, stride, format);
}
