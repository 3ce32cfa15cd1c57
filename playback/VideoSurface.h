#pragma once

#include <QImage>
#include <QWidget>
#include <cstddef>
#include <functional>

class QPainter;

// The child widget of the display window that shows the movie's picture at the display rectangle.
// Being a child, it is clipped by the window, so negative offsets and oversized rectangles need no
// arithmetic of ours. It never takes the mouse (clicks on the picture belong to the window) and it
// stays below the window's other children, so the subtitle band paints over the picture.
//
// The picture is drawn when Qt paints, by a renderer that writes the newest picture at a given size
// into given pixels in the engine's named format ("bgr0": QImage::Format_RGB32; "bgra":
// QImage::Format_ARGB32_Premultiplied, opaque), without waiting for the engine. When the whole
// surface is repainted and lies wholly inside the window, the renderer writes straight into the
// window's backing store; otherwise (a grab, a partial repaint, a clipped surface) it writes into
// the surface's own buffer, which is then painted.
class VideoSurface : public QWidget
{
    Q_OBJECT
public:
    // Returns false when there is nothing to write (the pixels are then left as they were); see
    // PictureSurface::Renderer for `waitMs`.
    using Renderer = std::function<bool(unsigned char* pixels, QSize size, std::size_t stride,
                                        const char* format, int waitMs)>;

    VideoSurface(QWidget* window, Renderer renderer);

    // The surface's size in device pixels: the size the picture is rendered at.
    QSize PictureSize() const;

    // The current frame rendered anew at `size` into `pixels`, waiting up to `waitMs` for the engine.
    bool Render(unsigned char* pixels, QSize size, std::size_t stride, const char* format, int waitMs) const
    {
        return renderer_(pixels, size, stride, format, waitMs);
    }

    // How many paints wrote into the backing store and how many into the surface's own buffer.
    quint64 DirectPaints() const { return directPaints_; }
    quint64 BufferedPaints() const { return bufferedPaints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool PaintInPlace(QPaintEvent* event, QPainter& painter);
    bool OpaqueWindow() const;

    Renderer renderer_;
    QImage buffer_; // reused while the size stays
    quint64 directPaints_ = 0;
    quint64 bufferedPaints_ = 0;
};
