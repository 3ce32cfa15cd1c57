#pragma once

#include <QImage>

struct mpv_handle;
struct mpv_render_context;

// How the render thread turns the engine's current frame into a picture: through the engine's
// software renderer, or through its OpenGL renderer on a context of the thread's own. Made on the
// UI thread; Start, Draw and Finish are called on the render thread only, in that order.
class FrameDrawer
{
public:
    virtual ~FrameDrawer() = default;

    // Makes the engine's render context for `mpv`; null when it cannot be made, with the engine's
    // error code (or MPV_ERROR_UNSUPPORTED) in `error`.
    virtual mpv_render_context* Start(mpv_handle* mpv, int& error) = 0;
    // Draws the engine's current frame into `picture` ("bgr0" in QImage::Format_RGB32, at its
    // size) without waiting for the frame's time: 0, or the engine's error code.
    virtual int Draw(mpv_render_context* context, QImage& picture) = 0;
    // Frees the render context Start made.
    virtual void Finish(mpv_render_context* context) = 0;
};
