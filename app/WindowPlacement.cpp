/*
 * Centres a window or brings it forward, keeping no state between calls.
 */
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    QRect placed(QPoint(), window->size());
    placed.moveCenter(area.center());
    // A 1200-wide window on a 1000-wide screen starting at 0 centres to -100; max makes that 0.
    window->move(std::max(placed.left(), area.left()), std::max(placed.top(), area.top()));
}

void ShowInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
