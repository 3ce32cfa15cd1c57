#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <functional>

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

    // The engine's render API the surface draws through ("sw" for software).
    virtual const char* RenderApi() const = 0;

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
