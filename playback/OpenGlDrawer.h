#pragma once

#include <memory>

#include "playback/FrameDrawer.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

// The engine's OpenGL renderer, on a context of the render thread's own: it draws each picture
// into a framebuffer object of the picture's size in device pixels, which is then read back. The
// graphics processor converts and scales (and, with hardware decoding, decodes), and the picture
// is shown as the software renderer's is. The context is current on the render thread from Start
// to Finish, at every render and at the teardown.
class OpenGlDrawer : public FrameDrawer
{
public:
    OpenGlDrawer(); // on the UI thread, which must make the offscreen surface
    ~OpenGlDrawer() override;
    OpenGlDrawer(const OpenGlDrawer&) = delete;
    OpenGlDrawer& operator=(const OpenGlDrawer&) = delete;

    mpv_render_context* Start(mpv_handle* mpv, int& error) override;
    int Draw(mpv_render_context* context, QImage& picture) override;
    void Finish(mpv_render_context* context) override;

private:
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOpenGLFramebufferObject> target_;
    QImage readBack_; // for pictures whose rows are longer than their pixels
};
