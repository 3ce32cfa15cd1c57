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

// The same entries with patterns of any case ("*.avi" -> "*.[aA][vV][iI]"), for the desktop's own
// dialogs, which match patterns as they are written (GTK's does) and show only the descriptions.
QStringList PlatformNameFilters(const QString& filter);

// A name pattern that matches whatever the case of its letters: each letter as a [xX] class.
QString AnyCasePattern(const QString& pattern);

// Whether a file dialog is the desktop's own rather than Qt's: Qt makes its own dialog's widgets
// only when the platform has no dialog to offer.
bool IsPlatformDialog(const QFileDialog& files);

// Readies a file dialog to show this dialog: its title, its folder and selected name, its filters
// with the selected one. The desktop's own dialog is shown where the platform offers one (the
// platform theme's, or the file chooser portal's in a sandbox), Qt's own elsewhere; both match
// the name patterns without regard to case ("*.avi" takes MOVIE.AVI), as users expect.
void SetUpFileDialog(QFileDialog& files, const TOpenDialog& dialog);

// Readies a file dialog to save a file, the desktop's own where it has one as above: its title,
// `proposed`'s folder with its name selected, and `filter` as TOpenDialog has it. The dialog asks
// before it replaces a file.
void SetUpSaveDialog(QFileDialog& files, const QString& title, const QString& proposed,
                     const QString& filter);
