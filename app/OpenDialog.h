#pragma once

#include <QString>

class UserPrompts;

// An open-file dialog component: its settings persist between runs of the dialog, as the control
// panel's movie and subtitle dialogs need.
struct TOpenDialog
{
    QString Title;
    QString Filter;      // "description|patterns|description|patterns", patterns separated by ";"
    QString FileName;    // the chosen path; empty after a cancel when it was cleared before
    int FilterIndex = 1; // 1-based; the filter selected when the dialog opens

    // Shows the dialog. FileName receives the answer; it is left unchanged on cancel.
    bool Execute(UserPrompts& prompts);
};

// "Movie files|*.avi;*.mpg" -> "Movie files (*.avi *.mpg)" entries for a file dialog. Patterns
// match without regard to case, as users of the program expect, so each letter becomes a
// [xX] set.
QStringList QtNameFilters(const QString& filter);
