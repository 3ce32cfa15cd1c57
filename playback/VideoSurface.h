#pragma once

#include <QImage>
#include <QWidget>

// The child widget of the display window that shows the movie's picture at the display rectangle.
// Being a child, it is clipped by the window, so negative offsets and oversized rectangles need no
// arithmetic of ours. It never takes the mouse (clicks on the picture belong to the window) and it
// stays below the window's other children, so the subtitle band paints over the picture.
class VideoSurface : public QWidget
{
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* window);

    // The picture is shared, not copied: the caller keeps the pixels alive until the next
    // SetPicture or until the surface is destroyed.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
