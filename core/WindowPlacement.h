#pragma once

#include <QRect>

class QWidget;

// The part of the primary screen that windows may use: the screen less the desktop's own panels.
// Empty without a screen.
QRect AvailableScreenArea();

// Where the window system places windows itself (a Wayland compositor), the functions that move a
// window below are wishes it ignores: nothing may depend on where a window lands.

// Centres a window on the screen's available area at its present size, never above or left of
// the area's edge: where the program's windows appear the first time they are shown.
void CentreOnScreen(QWidget* window);

// Where a rectangle goes when moved the least distance that puts it wholly inside `area`; one
// larger than the area keeps its top-left corner inside.
QPoint PlaceInside(const QRect& rect, const QRect& area);

// Moves a window the least distance that puts its frame (or, before the window manager framed it,
// its client area) wholly inside the screen's available area; a window larger than the area keeps
// its top-left corner inside.
void KeepOnScreen(QWidget* window);

// Makes a window visible and brings it to the front: how the control panel comes back and how
// the about and options windows are shown, none of them modal. Qt asks the window system in its
// own terms: on Wayland the compositor raises and activates the window through its activation
// protocol where it offers one, and otherwise decides for itself.
void ShowInFront(QWidget* window);
