#include "playback/VideoSurface.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <utility>

VideoSurface::VideoSurface(QWidget* window, Renderer renderer)
    : QWidget(window), renderer_(std::move(renderer))
{
    setObjectName(QStringLiteral("VideoSurface"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every pixel is painted from the picture, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

QSize VideoSurface::PictureSize() const
{
    return size() * devicePixelRatioF();
}

// Writing into the target image bypasses the painter's clipping, so it is only done when Qt
// repaints the whole surface, the painter's target is an image of four bytes a pixel (the window's
// backing store, when Qt paints the window) that holds every pixel of the surface,
// and nothing but a move and the screen's pixel ratio stand between the surface's pixels and the
// image's.
bool VideoSurface::PaintInPlace(QPaintEvent* event, QPainter& painter)
{
    if (event->region() != QRegion(rect()))
        return false;
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(device);
    const QTransform toImage = painter.deviceTransform();
    // The window system's stores hold four bytes a pixel in this order. A store with alpha gets an
    // opaque alpha byte, unless the window system ignores that byte: then the engine leaves it
    // unwritten, which saves it a sixth of its packing work.
    const char* format = nullptr;
    if (image->format() == QImage::Format_RGB32 ||
        (image->format() == QImage::Format_ARGB32_Premultiplied && OpaqueWindow()))
        format = "bgr0";
    else if (image->format() == QImage::Format_ARGB32_Premultiplied)
        format = "bgra";
    // On a finer screen the move comes with the screen's pixel ratio: the surface's rectangle must
    // still fall on whole pixels of the image, those the picture is rendered at.
    const qreal ratio = devicePixelRatioF();
    if (!format || toImage.type() > QTransform::TxScale || toImage.m11() != ratio || toImage.m22() != ratio)
        return false;
    const QPoint offset = toImage.map(QPointF(0, 0)).toPoint();
    const QRect place(offset, PictureSize());
    if (toImage.mapRect(QRectF(rect())) != QRectF(place) || !image->rect().contains(place))
        return false;
    // Not bits(): the image must be written where it is, never detached into a copy.
    auto* pixels = const_cast<unsigned char*>(image->constBits()) +
                   static_cast<qsizetype>(place.y()) * image->bytesPerLine() + place.x() * 4;
    if (!renderer_(pixels, place.size(), static_cast<std::size_t>(image->bytesPerLine()), format, 0))
        return false;
    ++directPaints_;
    return true;
}

// Only X11 is known to drop the fourth byte of a window without alpha; elsewhere (the offscreen
// platform's grabs, compositors reading the buffer) the byte may be read as transparency.
bool VideoSurface::OpaqueWindow() const
{
    const QWidget* top = window();
    const QWindow* handle = top->windowHandle();
    return QGuiApplication::platformName() == QLatin1String("xcb") && handle &&
           !handle->format().hasAlpha() && !top->testAttribute(Qt::WA_TranslucentBackground);
}

void VideoSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (PaintInPlace(event, painter))
        return;
    const QSize size = PictureSize();
    if (buffer_.size() != size) {
        buffer_ = QImage(size, QImage::Format_RGB32);
        buffer_.setDevicePixelRatio(devicePixelRatioF());
    }
    if (buffer_.isNull() ||
        !renderer_(buffer_.bits(), size, static_cast<std::size_t>(buffer_.bytesPerLine()), "bgr0", 0)) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    ++bufferedPaints_;
    // The picture is rendered at the widget's own size (in device pixels), so it is drawn unscaled.
    painter.drawImage(QPoint(0, 0), buffer_);
}
