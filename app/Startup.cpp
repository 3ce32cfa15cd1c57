#include "app/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <clocale>
#include <iostream>

#include "app/Program.h"
#include "app/ProgramParts.h"
#include "app/QtPrompts.h"
#include "app/ScreenSaverInhibitor.h"
#include "panel/ControlPanel.h"
#include "panel/Sounds.h"
#include "playback/MediaPlayer.h"
#include "volume/StreamMixerApi.h"

namespace {

constexpr int ScreenSaverLetGoMs = 1000;

} // namespace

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

    SilenceSoundLibrary();
    // The volume controls set the movie's own stream on the sound server, never an output device.
    StreamMixerApi mixerApi(TMediaPlayer::SoundClientName);
    ProgramParts parts(program, mixerApi, std::cerr);
    // A sound server that came (back) after start serves the volume controls from then on.
    QObject::connect(program.MediaPlayer1, &TMediaPlayer::SoundOutputChanged, &application,
                     [&mixerApi](const QString& output) {
                         if (!output.isEmpty() && output != QLatin1String("null"))
                             mixerApi.FindStreams();
                     });

    QObject::connect(program.Form1, &TForm1::Closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    // The screen saver stays off while a movie plays, whatever started or stopped it: buttons,
    // keys, the slider, the movie's end, a closed movie window. A seek stops the movie for a moment;
    // the hold is let go only when it stays stopped, not at every seek.
    ScreenSaverInhibitor screenSaver;
    QTimer letGo;
    letGo.setSingleShot(true);
    QObject::connect(&letGo, &QTimer::timeout, &screenSaver, &ScreenSaverInhibitor::Release);
    QObject::connect(program.MediaPlayer1, &TMediaPlayer::ModeChanged, &screenSaver,
                     [&screenSaver, &letGo](TMediaPlayer::Mode mode) {
                         if (mode == TMediaPlayer::Mode::Playing) {
                             letGo.stop();
                             screenSaver.Inhibit();
                         } else if (!letGo.isActive()) {
                             letGo.start(ScreenSaverLetGoMs);
                         }
                     });

    parts.Start();
    return QApplication::exec();
}
