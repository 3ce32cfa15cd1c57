#pragma once

#include <QCoreApplication>
#include <QString>
#include <exception>

#include "core/UserPrompts.h"

// The application's error box adds a full stop when the message's last character sorts after ".".
QString ErrorBoxText(const QString& message);

QString ExceptionText(const std::exception& error);

// Runs one event handler. An error raised inside ends the handler: it is shown in the error box
// and never unwinds through Qt's event dispatch. The state the handler reached stays.
template <class Handler>
void RunHandler(UserPrompts& prompts, Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        prompts.ShowError(ErrorBoxText(ExceptionText(error)));
    } catch (...) {
        prompts.ShowError(ErrorBoxText(QCoreApplication::translate("ErrorBox", "Unknown error")));
    }
}
