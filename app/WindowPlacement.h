#pragma once

class QWidget;

// Centres a window on the primary screen at its present size, never above or left of the screen's
// edge: where the program's windows appear the first time they are shown.
void CentreOnScreen(QWidget* window);

// Makes a window visible and brings it to the front: how the control panel comes back and how
// the about and options windows are shown, none of them modal.
void ShowInFront(QWidget* window);
