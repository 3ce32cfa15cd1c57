#include "app/Startup.h"

#include <QApplication>
#include <QIcon>
#include <clocale>
#include <iostream>

#include "app/Program.h"
#include "app/ProgramParts.h"
#include "app/QtPrompts.h"
#include "app/WindowPlacement.h"
#include "panel/ControlPanel.h"
#include "volume/AlsaMixerApi.h"

int RunZarvio(int argc, char** argv)
{
    Program program;
    // The parameters are the process's arguments exactly as the shell passed them; Qt takes its
    // settings from the environment only, so a file named like a Qt option stays a parameter.
    for (int i = 1; i < argc; ++i)
        program.Params.emplace_back(argv[i]);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};

    QApplication application(qtArgc, qtArgv);
    std::setlocale(LC_NUMERIC, "C"); // libmpv parses numbers in the C locale
    QApplication::setApplicationName(QStringLiteral("Zarvio"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/skin/zarvio.png")));

    QtPrompts prompts;
    program.Prompts = &prompts;

    AlsaMixerApi mixerApi;
    ProgramParts parts(program, mixerApi, std::cerr);

    QObject::connect(program.Form1, &TForm1::Closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    CentreOnScreen(program.Form1);
    program.Form1->show();
    return QApplication::exec();
}
