/*
 * Places windows within the primary screen's available area and brings them to the front.
 * CentreOnScreen and KeepOnScreen both start from AvailableScreenArea and leave the window alone
 * when it is empty.
 */
#include "core/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect AvailableScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void CentreOnScreen(QWidget* window)
{
    const QRect area = AvailableScreenArea();
    if (area.isEmpty())
        return;
    QRect placed(QPoint(), window->size());
    placed.moveCenter(area.center());
    window->move(std::max(placed.left(), area.left()), std::max(placed.top(), area.top()));
}

QPoint PlaceInside(const QRect& rect, const QRect& area)
{
    // QRect's right() is left + width - 1, hence the + 1. The max comes last so that an oversized
    // rectangle keeps its top-left corner: in an area from 0 to 99, a rectangle 30 wide at 90 goes
    // to 70.
    return {std::max(std::min(rect.left(), area.right() + 1 - rect.width()), area.left()),
            std::max(std::min(rect.top(), area.bottom() + 1 - rect.height()), area.top())};
}

void KeepOnScreen(QWidget* window)
{
    const QRect area = AvailableScreenArea();
    if (area.isEmpty())
        return;
    const QRect frame = window->frameGeometry();
    // The frame may be wider than the client area on each side; move() places the frame's corner.
    const QPoint place = PlaceInside(frame, area);
    if (place != frame.topLeft())
        window->move(place);
}

void ShowInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
