#pragma once

#include <QString>
#include <QStringList>

#include "app/UserPrompts.h"

// Answers every prompt at once and remembers what was shown.
class RecordingPrompts : public UserPrompts
{
public:
    QStringList Messages;
    QStringList Errors;

    void ShowMessage(const QString& text) override { Messages.append(text); }
    void ShowError(const QString& text) override { Errors.append(text); }
    QString RunOpenDialog(TOpenDialog&) override { return {}; }
};
