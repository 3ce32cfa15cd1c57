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
// The picture is drawn when Qt paints, by a renderer that writes the current frame at a given size
// into given pixels in the engine's named format ("bgr0": QImage::Format_RGB32, the fourth byte
// unwritten; "bgra": QImage::Format_ARGB32_Premultiplied, opaque). When the whole surface is
// repainted and lies wholly inside the window, the renderer writes straight into the window's
// backing store, so the frame is never copied on our side; otherwise (a grab, a partial repaint,
// a clipped surface) it renders into the surface's own buffer, which is then painted.
class VideoSurface : public QWidget
{
    Q_OBJECT
public:
    // Returns false when nothing could be rendered (the pixels are then left as they were).
    using Renderer =
        std::function<bool(unsigned char* pixels, QSize size, std::size_t stride, const char* format)>;

    VideoSurface(QWidget* window, Renderer renderer);

    // The surface's size in device pixels: the size the picture is rendered at.
    QSize PictureSize() const;

    // The current frame at `size`, rendered into `pixels` by the engine.
    bool Render(unsigned char* pixels, QSize size, std::size_t stride, const char* format) const
    {
        return renderer_(pixels, size, stride, format);
    }

    // How many paints rendered into the backing store and how many into the surface's own buffer.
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
