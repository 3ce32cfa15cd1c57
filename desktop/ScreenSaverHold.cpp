/*
 * Turns reports of playing and stopping into inhibitor calls through a single-shot timer: playing
 * cancels a pending release, and further stops do not push it back.
 */
#include "desktop/ScreenSaverHold.h"

#include "desktop/ScreenSaverInhibitor.h"

ScreenSaverHold::ScreenSaverHold(ScreenSaverInhibitor& inhibitor, int letGoMs, QObject* parent)
    : QObject(parent), inhibitor_(inhibitor)
{
    letGo_.setSingleShot(true);
    letGo_.setInterval(letGoMs);
    connect(&letGo_, &QTimer::timeout, &inhibitor_, &ScreenSaverInhibitor::Release);
}

void ScreenSaverHold::SetPlaying(bool playing)
{
    if (playing) {
        letGo_.stop();
        inhibitor_.Inhibit();
    } else if (!letGo_.isActive()) {
        letGo_.start();
    }
}
