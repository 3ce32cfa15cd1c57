#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class UserPrompts;

// An open-file dialog component: its settings persist between runs of the dialog, as the control
// panel's movie and subtitle dialogs need.
struct TOpenDialog
{
    QString Title;
    QString Filter;      // "description|patterns|description|patterns", patterns separated by ";"
    QString FileName;    // the chosen path; empty after a cancel when it was cleared before. A
                         // name set before the dialog runs is shown selected.
    QString InitialDir;  // the folder the dialog opens in when no name is set; "": the working one
    int FilterIndex = 1; // 1-based; the filter selected when the dialog opens

    // Shows the dialog. FileName receives the answer; it is left unchanged on cancel.
    bool Execute(UserPrompts& prompts);
};

// The movie dialog's filter: "Movie files" with the containers people have today, then "All files".
QString MovieFileFilter();

// "All files|*.*", the subtitle dialog's filter and the movie dialog's last.
QString AllFilesFilter();

// "Movie files|*.avi;*.mpg" -> "Movie files (*.avi *.mpg)" entries for a file dialog, as the user
// reads them; "*.*" becomes "*".
QStringList QtNameFilters(const QString& filter);

// Readies Qt's own file dialog to show this dialog: its title, its folder and selected name, its
// filters with the selected one, and name patterns that match without regard to case ("*.avi"
// takes MOVIE.AVI), as users expect.
void SetUpFileDialog(QFileDialog& files, const TOpenDialog& dialog);
