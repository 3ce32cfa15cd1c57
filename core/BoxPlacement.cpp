/*
 * Works out the free room on each side of the movie window from inclusive QRect edges and returns
 * from the first side that holds the box; a fullscreen movie, or a box that fits nowhere, falls
 * through to the bottom edge.
 */
#include "core/BoxPlacement.h"

#include <algorithm>

#include "core/WindowPlacement.h"

namespace {

constexpr int Gap = 8; // between the movie window's frame and a box beside it

} // namespace

QPoint PlaceBoxBeside(QSize box, const MovieOnScreen& movie)
{
    const QRect& area = movie.screen;
    const QRect& window = movie.frame;
    const QRect& middleOf = movie.picture.isEmpty() ? window : movie.picture;
    if (!movie.fullscreen) {
        const int right = area.right() - window.right() - Gap;
        const int left = window.left() - area.left() - Gap;
        const int below = area.bottom() - window.bottom() - Gap;
        const int above = window.top() - area.top() - Gap;
        if (box.width() <= std::max(right, left)) {
            // QRect::right() is the last column inside: with right() at 999 the box starts at
            // 1008, leaving columns 1000 to 1007 free.
            const int x = right >= left ? window.right() + 1 + Gap : window.left() - Gap - box.width();
            return {x, PlaceInside(QRect(QPoint(x, window.top()), box), area).y()};
        }
        const int centred =
            PlaceInside(QRect(QPoint(middleOf.center().x() - box.width() / 2, 0), box), area).x();
        if (box.height() <= below)
            return {centred, window.bottom() + 1 + Gap};
        if (box.height() <= above)
            return {centred, window.top() - Gap - box.height()};
    }
    const QRect overBand(QPoint(middleOf.center().x() - box.width() / 2, area.bottom() + 1 - box.height()),
                         box);
    return PlaceInside(overBand, area);
}
