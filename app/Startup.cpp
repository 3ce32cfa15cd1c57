#include "app/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <clocale>
#include <iostream>

#include "app/ProgramParts.h"
#include "app/QtPrompts.h"
#include "app/ScreenSaverInhibitor.h"
#include "core/Program.h"
#include "core/WindowPlacement.h"
#include "panel/ControlPanel.h"
#include "playback/MediaPlayer.h"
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
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("org.zarvio.Zarvio"), QIcon(QStringLiteral(":/skin/zarvio.png"))));

    QtPrompts prompts;
    program.Prompts = &prompts;

    AlsaMixerApi mixerApi;
    ProgramParts parts(program, mixerApi, std::cerr);

    QObject::connect(program.Form1, &TForm1::Closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    // The screen saver stays off while a movie plays. The player's mode is looked at twice a
    // second, which catches every way of starting and stopping: buttons, keys, the slider, the
    // movie's end, a closed movie window.
    ScreenSaverInhibitor screenSaver;
    QTimer playWatch;
    QObject::connect(&playWatch, &QTimer::timeout, [&program, &screenSaver] {
        if (program.MediaPlayer1->GetMode() == TMediaPlayer::Mode::Playing)
            screenSaver.Inhibit();
        else
            screenSaver.Release();
    });
    playWatch.start(500);

    CentreOnScreen(program.Form1);
    program.Form1->show();
    return QApplication::exec();
}
