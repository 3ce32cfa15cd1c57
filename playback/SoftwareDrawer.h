#pragma once

#include "playback/FrameDrawer.h"

// The engine's software renderer: it converts and scales on the processor, straight into the
// picture.
class SoftwareDrawer : public FrameDrawer
{
public:
    mpv_render_context* Start(mpv_handle* mpv, int& error) override;
    int Draw(mpv_render_context* context, QImage& picture) override;
    void Finish(mpv_render_context* context) override;
};
