#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What a screen reader meets on the control panel: the picture buttons as push buttons named for
// their actions, the two knobs as sliders with their values, the information rows as "Movie:
// sample.avi", the window as a frame. The panel's controls are pictures and plain labels to Qt;
// this tells what they stand for.
//
// The factory Qt asks for each object's accessible face; start-up installs it once.
QAccessibleInterface* PanelAccessibleFactory(const QString& className, QObject* object);
void InstallPanelAccessibility();
