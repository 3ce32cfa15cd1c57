#pragma once

#include "core/UserPrompts.h"

// The real prompts: Qt's message boxes and Qt's own file dialog, so it behaves alike on every
// desktop. Modal loops keep dispatching the timers, as the player needs.
class QtPrompts : public UserPrompts
{
public:
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    QString RunOpenDialog(TOpenDialog& dialog) override;
    bool Ask(const QString& question) override;
    QString RunSaveDialog(const QString& title, const QString& proposed, const QString& filter) override;
};
