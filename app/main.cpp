#include <QGuiApplication>
#include <iostream>

#include "app/Startup.h"
#include "app/Usage.h"

int main(int argc, char** argv)
{
    // Answered before any window system is touched, so they work without a display.
    if (const std::optional<int> answered = AnswerInformationRequest(argc, argv, std::cout, std::cerr))
        return *answered;
    // Matches the windows to the installed desktop entry (its icon and name in docks and task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zarvio.Zarvio"));
    return RunZarvio(argc, argv);
}
