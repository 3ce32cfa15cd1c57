#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <vector>

#include "core/ErrorBox.h"
#include "core/ProgramFont.h"

class QLabel;
class QWidget;
class UserPrompts;

// What the options and the about window share in their looks.

// Navy, as the labels and the about text are written.
inline QColor NavyColor()
{
    return QColor(0x00, 0x00, 0x80);
}

// The cover picture stretched over the whole client area of `window`, below every other control.
// The caller keeps it at the window's size. A picture that cannot be read goes to the error box.
QLabel* MakeCoverBackground(QWidget* window, UserPrompts& prompts);
