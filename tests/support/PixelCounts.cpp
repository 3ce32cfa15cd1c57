/*
 * Counts bright or dark pixels by visiting each one in an area; greys from 100 to 200 count as
 * neither.
 */
#include "tests/support/PixelCounts.h"

#include <QImage>
#include <QRect>

int WhitePixels(const QImage& shot, const QRect& area)
{
    int count = 0;
    // QRect's bottom and right are inclusive, hence <=; the area must lie inside the picture.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(shot.pixel(x, y)) > 200 ? 1 : 0;
    return count;
}

int DarkPixels(const QImage& shot, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    return count;
}
