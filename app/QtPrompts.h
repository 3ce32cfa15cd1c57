#pragma once

#include "core/UserPrompts.h"

// The real prompts: Qt's message boxes and Qt's own file dialog, so it behaves alike on every
// desktop. Modal loops keep dispatching the timers, as the player needs.
class QtPrompts : public UserPrompts
{
public:
    // The program is ending (a termination signal): from now on every prompt answers at once as
    // the user's cancel would, showing nothing (no file, No), so that the code after a box that
    // was closed under it cannot wait on another.
    void StopAsking() { stopped_ = true; }

    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    QString RunOpenDialog(TOpenDialog& dialog) override;
    bool Ask(const QString& question) override;
    QString RunSaveDialog(const QString& title, const QString& proposed, const QString& filter) override;

private:
    bool stopped_ = false;
};
