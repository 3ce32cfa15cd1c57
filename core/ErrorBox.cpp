#include "core/ErrorBox.h"

#include <QCoreApplication>

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString ExceptionText(const std::exception& error)
{
    // The subtitle file reader's few fixed texts ("File not found"...) are put into the user's
    // language here, where they are shown: the reader itself knows nothing of Qt.
    return QCoreApplication::translate("InOutError", error.what());
}
