#include <QGuiApplication>
#include <iostream>

#include "app/Startup.h"
#include "app/Usage.h"
#include "core/CommandLine.h"
#include "desktop/TerminationSignals.h"

int main(int argc, char** argv)
{
    // The command line is read once, here. The parameters are the process's arguments exactly as
    // the shell passed them: Qt takes its settings from the environment only, so a file named like
    // a Qt option stays a parameter. What it asks besides playing is answered before any window
    // system is touched, so it works without a display.
    IgnoreBrokenPipes();
    const CommandLine line = ParseCommandLine(argc, argv);
    if (const std::optional<int> answered = AnswerInformationRequest(line, argv[0], std::cout, std::cerr))
        return *answered;
    // Matches the windows to the installed desktop entry (its icon and name in docks and task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zarvio.Zarvio"));
    return RunZarvio(argv[0], line);
}
