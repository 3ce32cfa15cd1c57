#include "playback/VideoSurface.h"

#include <QPaintEvent>
#include <QPainter>

VideoSurface::VideoSurface(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("VideoSurface"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every pixel is painted from the picture, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void VideoSurface::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void VideoSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    // The picture is rendered at the widget's own size (in device pixels), so it is drawn unscaled.
    painter.drawImage(QPoint(0, 0), picture_);
}
