#pragma once

#include "playback/SoftwareSurface.h"

// The picture drawn by the engine's OpenGL renderer (OpenGlDrawer), with hardware decoding where
// the desktop offers it, and shown in the same child widget as the software renderer's: the band,
// the layouts, fullscreen and the read-back of pictures work alike on both.
class OpenGlSurface : public SoftwareSurface
{
public:
    std::unique_ptr<FrameDrawer> MakeDrawer() override;
    std::vector<std::pair<const char*, const char*>> EngineOptions() const override;
    // From then on the software renderer draws, as on a desktop without OpenGL.
    bool FallBackToSoftware() override;

private:
    bool software_ = false;
};
