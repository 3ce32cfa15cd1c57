#include "playback/OpenGlSurface.h"

#include <iostream>

#include "playback/OpenGlDrawer.h"

std::unique_ptr<FrameDrawer> OpenGlSurface::MakeDrawer()
{
    if (software_)
        return SoftwareSurface::MakeDrawer();
    return std::make_unique<OpenGlDrawer>();
}

std::vector<std::pair<const char*, const char*>> OpenGlSurface::EngineOptions() const
{
    // Only decoders known to give the same pictures as the software one; none at all where the
    // desktop has no decoding hardware. Decoded pictures stay in the graphics memory the
    // OpenGL renderer draws from, so they are never decoded in hardware for the software one.
    return {{"hwdec", software_ ? "no" : "auto-safe"}};
}

bool OpenGlSurface::FallBackToSoftware()
{
    if (!software_)
        std::cerr << "zarvio: the OpenGL renderer cannot start; the pictures are drawn by the software "
                     "renderer.\n";
    software_ = true;
    return true;
}
