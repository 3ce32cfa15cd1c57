#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "playback/FrameDrawer.h"

class QWidget;

// Where the engine's pictures are shown: chosen once at start-up and handed to the engine, which
// renders into it and never makes widgets of its own. The software surface is the first kind; a
// surface drawing through the engine's OpenGL render API would be another. UI thread only.
class PictureSurface
{
public:
    // Writes the newest picture at `size` into `pixels` (rows `stride` bytes apart, four bytes a
    // pixel in the engine's named format, "bgr0" or "bgra"). With `waitMs` 0 it never waits: while
    // the picture at a new size is being rendered, the last one is written scaled. Otherwise the
    // current frame is rendered anew at `size`, waiting up to `waitMs`. False when there is nothing
    // to write.
    using Renderer = std::function<bool(unsigned char* pixels, QSize size, std::size_t stride,
                                        const char* format, int waitMs)>;

    virtual ~PictureSurface() = default;

    // How the engine's frames are drawn for this surface, one drawer for each engine made.
    virtual std::unique_ptr<FrameDrawer> MakeDrawer() = 0;
    // Engine properties this way of drawing wants, set before a movie is opened.
    virtual std::vector<std::pair<const char*, const char*>> EngineOptions() const { return {}; }
    // The drawer made could not start: true when the surface now makes drawers of the software
    // renderer instead (having said so), false when it has no other way.
    virtual bool FallBackToSoftware() { return false; }

    // Shows the picture drawn by `renderer` in `window`'s client area at `rect` (an empty rect
    // shows nothing); called again whenever the window or the rect changes.
    virtual void Show(QWidget* window, QRect rect, Renderer renderer) = 0;
    // Shows nothing, and lets go of the renderer.
    virtual void Hide() = 0;

    // The engine has a new frame: it is drawn now. False when the surface is not on the screen;
    // the engine must then take the frame itself, or its clock stalls.
    virtual bool ShowFrame() = 0;

    // For tests and diagnostics: the current picture as the surface would show it, rendered
    // anew at its size in device pixels; null while nothing is shown.
    virtual QImage LastPicture() = 0;
};
