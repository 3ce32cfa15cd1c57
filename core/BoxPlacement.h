#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// What a box opened while a movie shows keeps clear of, in screen coordinates: the movie window
// with its frame, the part of its picture that shows, and the screen the window is on.
struct MovieOnScreen
{
    QRect frame;           // the movie window, the window manager's frame included
    QRect picture;         // the picture as far as it shows above the band; empty without a picture
    QRect screen;          // the screen's usable area; its whole area for a fullscreen window
    QMargins frameMargins; // the frame the window manager gives a window, which a box gets too
    bool fullscreen = false;
};

// Where a box whose outer size is `box` goes so that it hides none of the movie: beside the window
// on the side with the most room (right or left), else under it, else above it, a little apart
// from it and wholly on the screen. In fullscreen, and where no side has room for it, it stands at
// the screen's bottom edge under the picture's middle, over the band, rather than over the middle
// of the picture. The result is the corner of the box's frame.
QPoint PlaceBoxBeside(QSize box, const MovieOnScreen& movie);
