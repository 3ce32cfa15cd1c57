#pragma once

#include <QString>

struct TOpenDialog;

// Everything modal that the program asks of the user goes through this seam, so that tests can
// answer it ("next file name", "next answer") instead of running a nested modal loop.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // A plain modal message box with an OK button and the application's title as caption.
    virtual void ShowMessage(const QString& text) = 0;

    // The application's error box: the critical icon, the application's title as caption. The
    // text arrives already finished (see ErrorBoxText).
    virtual void ShowError(const QString& text) = 0;

    // Runs an open-file dialog modally. Returns the chosen path, or an empty string when the user
    // cancelled. May update the dialog's remembered filter index.
    virtual QString RunOpenDialog(TOpenDialog& dialog) = 0;

    // A question with Yes and No, the application's title as caption; true for Yes.
    virtual bool Ask(const QString& question) = 0;

    // Runs a save-file dialog modally, opening on `proposed` (its folder, its name selected), with
    // `filter` as TOpenDialog has it. It asks nothing about a chosen file that exists: the caller
    // asks before it replaces anything (SaveTarget tells what a link leads to). Returns the chosen path, or
    // an empty string when the user cancelled.
    virtual QString RunSaveDialog(const QString& title, const QString& proposed, const QString& filter) = 0;
};
