#include "playback/OpenGlDrawer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <cstring>
#include <mpv/render_gl.h>

namespace {

void* ProcAddress(void* context, const char* name)
{
    return reinterpret_cast<void*>(static_cast<QOpenGLContext*>(context)->getProcAddress(name));
}

} // namespace

OpenGlDrawer::OpenGlDrawer() : surface_(std::make_unique<QOffscreenSurface>())
{
    surface_->create();
}

OpenGlDrawer::~OpenGlDrawer() = default;

mpv_render_context* OpenGlDrawer::Start(mpv_handle* mpv, int& error)
{
    error = MPV_ERROR_UNSUPPORTED;
    context_ = std::make_unique<QOpenGLContext>();
    context_->setFormat(surface_->format());
    if (!surface_->isValid() || !context_->create() || !context_->makeCurrent(surface_.get())) {
        context_.reset();
        return nullptr;
    }
    mpv_opengl_init_params gl{&ProcAddress, context_.get()};
    char api[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, api},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context* render = nullptr;
    error = mpv_render_context_create(&render, mpv, params);
    if (error < 0) {
        context_->doneCurrent();
        context_.reset();
        return nullptr;
    }
    return render;
}

int OpenGlDrawer::Draw(mpv_render_context* context, QImage& picture)
{
    if (!context_->makeCurrent(surface_.get()))
        return MPV_ERROR_GENERIC;
    if (!target_ || target_->size() != picture.size())
        target_ = std::make_unique<QOpenGLFramebufferObject>(picture.size());
    mpv_opengl_fbo fbo{static_cast<int>(target_->handle()), picture.width(), picture.height(), 0};
    int flip = 0;  // the engine draws a framebuffer object top row first, as it is read back
    int block = 0; // shown as soon as it is rendered; the engine offers each frame at its time
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int rc = mpv_render_context_render(context, params);
    if (rc < 0)
        return rc;
    QOpenGLFunctions* gl = context_->functions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, target_->handle());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // "bgr0" is BGRA in memory; OpenGL ES reads RGBA only. The pixels are read in rows of four bytes
    // a pixel, so a picture with longer rows (a part of the window's pixels) is read elsewhere first.
    const bool es = context_->isOpenGLES();
    const bool packed = picture.bytesPerLine() == static_cast<qsizetype>(picture.width()) * 4;
    if (!packed && readBack_.size() != picture.size())
        readBack_ = QImage(picture.size(), QImage::Format_RGB32);
    QImage& into = packed ? picture : readBack_;
    gl->glReadPixels(0, 0, into.width(), into.height(), es ? GL_RGBA : GL_BGRA, GL_UNSIGNED_BYTE,
                     into.bits());
    if (es)
        into.rgbSwap();
    if (!packed) {
        const auto rowBytes = static_cast<std::size_t>(picture.width()) * 4;
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(picture.scanLine(y), readBack_.constScanLine(y), rowBytes);
    }
    return 0;
}

void OpenGlDrawer::Finish(mpv_render_context* context)
{
    if (context_)
        context_->makeCurrent(surface_.get());
    mpv_render_context_free(context);
    target_.reset();
    if (context_)
        context_->doneCurrent();
    context_.reset();
}
