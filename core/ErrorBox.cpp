#include "core/ErrorBox.h"

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString ExceptionText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}
