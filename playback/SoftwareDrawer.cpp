/*
 * Has mpv render each frame straight into the QImage's own memory, so nothing is kept here between
 * Start, Draw and Finish.
 */
#include "playback/SoftwareDrawer.h"

#include <mpv/render.h>

mpv_render_context* SoftwareDrawer::Start(mpv_handle* mpv, int& error)
{
    char api[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, api},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context* context = nullptr;
    error = mpv_render_context_create(&context, mpv, params);
    // On failure the caller gets null, with mpv's negative code in `error`.
    return error < 0 ? nullptr : context;
}

int SoftwareDrawer::Draw(mpv_render_context* context, QImage& picture)
{
    int size[2] = {picture.width(), picture.height()};
    // The row length comes from the picture, not from width * 4, so one with longer rows is still
    // filled in place: 100 pixels take 400 bytes, and the next row starts a full stride on.
    std::size_t stride = static_cast<std::size_t>(picture.bytesPerLine());
    int block = 0; // shown as soon as it is rendered; the engine offers each frame at its time
    char format[] = "bgr0";
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, picture.bits()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    return mpv_render_context_render(context, params);
}

void SoftwareDrawer::Finish(mpv_render_context* context)
{
    mpv_render_context_free(context);
}
