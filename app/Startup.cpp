#include "app/Startup.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/MediaControls.h"
#include "app/PlaybackStats.h"
#include "app/Program.h"
#include "app/ProgramParts.h"
#include "app/QtPrompts.h"
#include "core/CommandLine.h"
#include "core/ErrorBox.h"
#include "core/FilePaths.h"
#include "core/Translations.h"
#include "desktop/MprisService.h"
#include "desktop/ScreenSaverHold.h"
#include "desktop/ScreenSaverInhibitor.h"
#include "desktop/SessionBusProbe.h"
#include "desktop/SingleInstance.h"
#include "desktop/TerminationSignals.h"
#include "panel/ControlPanel.h"
#include "panel/Sounds.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"
#include "volume/StreamMixerApi.h"

namespace {

// How long start-up waits for the session bus: its first answer, then each call. A bus that takes
// longer is treated as no bus, and this start is a player of its own.
constexpr std::chrono::milliseconds BusProbeLimit{300};
constexpr int BusCallLimitMs = 1000;

// The parameters as another process takes them: files by their absolute paths, words as they are.
std::vector<std::string> WithAbsolutePaths(const std::vector<std::string>& params)
{
    std::vector<std::string> absolute;
    for (const std::string& param : params) {
        std::error_code error;
        const std::filesystem::path path =
            IsExistingFile(param) ? std::filesystem::absolute(param, error) : std::filesystem::path(param);
        absolute.push_back(error ? param : path.string());
    }
    return absolute;
}

} // namespace

int RunZarvio(char* name, const CommandLine& line)
{
    Program program;
    program.Line = line;

    // Qt connects to the session bus on whichever thread first asks, without a time limit; its
    // accessibility bridge asks on the UI thread as soon as a label gets its text. A bus that does
    // not answer is therefore found out here, before Qt exists, and then kept out of this process:
    // nothing can wait on it, and the player runs without it (no single player, no screen saver
    // hold, no accessibility bridge) until the next start.
    const SessionBus bus = ProbeSessionBus(SessionBusAddress(), BusProbeLimit);
    if (bus == SessionBus::Silent) {
        std::cerr << "zarvio: the session bus does not answer; this player goes on without it.\n";
        ::setenv("DBUS_SESSION_BUS_ADDRESS", NoSessionBusAddress, 1);
    }
    int qtArgc = 1;
    char* qtArgv[] = {name, nullptr};

    QApplication application(qtArgc, qtArgv);
    std::setlocale(LC_NUMERIC, "C"); // libmpv parses numbers in the C locale
    QApplication::setApplicationName(QStringLiteral("Zarvio"));
    InstallTranslations(application);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("org.zarvio.Zarvio"), QIcon(QStringLiteral(":/skin/zarvio.png"))));

    // One player for the session: a start that names files while another runs hands them over
    // and ends before any window is made.
    std::unique_ptr<SingleInstance> single;
    if (bus == SessionBus::Answers && !line.NewWindow) {
        single = std::make_unique<SingleInstance>(QDBusConnection::sessionBus());
        const SingleInstance::Claim claim = single->ClaimName(BusCallLimitMs);
        if (claim == SingleInstance::Claim::Taken && line.NamesFiles &&
            single->HandOver(WithAbsolutePaths(line.Params), BusCallLimitMs))
            return 0;
        if (claim != SingleInstance::Claim::Ours)
            single.reset();
    }

    QtPrompts prompts;
    program.Prompts = &prompts;

    SilenceSoundLibrary();
    // The volume controls set the movie's own stream on the sound server, never an output device.
    StreamMixerApi mixerApi(TMediaPlayer::SoundClientName);
    ProgramParts parts(program, mixerApi, std::cerr, ProgramParts::DesktopFiles());
    prompts.PlaceBoxesBeside(
        [&program] { return program.Form2 != nullptr ? program.Form2->OnScreen() : std::nullopt; });
    // A sound server that came (back) after start serves the volume controls from then on.
    QObject::connect(program.MediaPlayer1, &TMediaPlayer::SoundOutputChanged, &application,
                     [&mixerApi](const QString& output) {
                         if (!output.isEmpty() && output != QLatin1String("null"))
                             mixerApi.FindStreams();
                     });

    QObject::connect(program.Form1, &TForm1::Closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    ScreenSaverInhibitor screenSaver;
    ScreenSaverHold screenSaverHold(screenSaver);
    QObject::connect(program.MediaPlayer1, &TMediaPlayer::ModeChanged, &screenSaverHold,
                     [&screenSaverHold](TMediaPlayer::Mode mode) {
                         screenSaverHold.SetPlaying(mode == TMediaPlayer::Mode::Playing);
                     });

    if (single)
        QObject::connect(single.get(), &SingleInstance::ParametersHanded, program.Form1,
                         [&program](const std::vector<std::string>& params) {
                             RunHandler(*program.Prompts, [&] { OpenHandedParameters(program, params); });
                         });

    // The desktop's media keys and widgets, under a name of this process's own beside another
    // player's; gone before the parts they drive.
    std::unique_ptr<MprisService> mediaControls;
    if (bus == SessionBus::Answers)
        mediaControls = StartMediaControls(
            program, QDBusConnection::sessionBus(),
            QString::fromLatin1(ZARVIO_MIME_TYPES).split(',', Qt::SkipEmptyParts), BusCallLimitMs);

    // Ctrl+C or the session's end leaves through the same door as Quit, and no box waits for an
    // answer on the way.
    const TerminationSignals stopRequests;
    QObject::connect(&stopRequests, &TerminationSignals::Stopping, &application,
                     [&prompts] { prompts.StopAsking(); });
    parts.Start();
    const int status = QApplication::exec();
    if (line.Stats)
        PrintPlaybackStats(*program.MediaPlayer1, std::cerr);
    return status;
}
