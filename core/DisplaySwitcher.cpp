/*
 * Takes the primary screen's size in device-independent pixels, or leaves both sizes 0 when there
 * is none.
 */
#include "core/DisplaySwitcher.h"

#include <QGuiApplication>
#include <QScreen>

TDisplaySwitcher::TDisplaySwitcher(QObject* owner) : QObject(owner)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        currentWidth_ = size.width();
        currentHeight_ = size.height();
    }
}
