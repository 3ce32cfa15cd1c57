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

void KeepOnScreen(QWidget* window)
{
    const QRect area = AvailableScreenArea();
    if (area.isEmpty())
        return;
    const QRect frame = window->frameGeometry();
    // The frame may be wider than the client area on each side; move() places the frame's corner.
    const int left = std::max(std::min(frame.left(), area.right() + 1 - frame.width()), area.left());
    const int top = std::max(std::min(frame.top(), area.bottom() + 1 - frame.height()), area.top());
    if (left != frame.left() || top != frame.top())
        window->move(left, top);
}

void ShowInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
