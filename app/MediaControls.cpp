/*
 * Ties the desktop's media controls to the player in both directions. Requests from the controls
 * become closures that call the same movie, panel and settings operations as the rest of the
 * program. In return, signals from the settings, the player and the movie operations push volume,
 * speed, status, track and seeks to the service. The two sides measure differently: the player
 * counts frames and the controls count microseconds, so each position and length is converted on
 * its way through. The closures hold the program by reference, so it must outlive the service.
 */
#include "app/MediaControls.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "core/ErrorBox.h"
#include "core/WindowPlacement.h"
#include "desktop/MprisService.h"
#include "panel/ControlPanel.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"

namespace {

constexpr double Microseconds = 1e6;

// A frame position's time, where the frame starts.
int64_t MicrosecondsOf(int64_t frame, double frameRate)
{
    // Frame 100 at 25 frames a second gives 4,000,000. A rate of zero, as when none is known,
    // gives 0 instead of a division by zero.
    return frameRate > 0 ? std::llround(static_cast<double>(frame) * Microseconds / frameRate) : 0;
}

// Every mode but playing and paused counts as stopped. Seeking would too, so the ModeChanged
// handler returns before it asks here during a seek.
MprisService::Status StatusOf(TMediaPlayer::Mode mode)
{
    switch (mode) {
    case TMediaPlayer::Mode::Playing:
        return MprisService::Status::Playing;
    case TMediaPlayer::Mode::Paused:
        return MprisService::Status::Paused;
    default:
        return MprisService::Status::Stopped;
    }
}

MediaTrack TrackOf(const Program& program, int32_t frames, double frameRate)
{
    // The file name is kept as the file system's bytes, so it is decoded first; the path is made
    // absolute because the URL built from it must stand without a working directory.
    const QString path = QFileInfo(QFile::decodeName(QByteArray::fromStdString(program.State.MovieFileName)))
                             .absoluteFilePath();
    const QString title = program.MediaPlayer1->Tags().Title;
    return MediaTrack{
        .Title = title.isEmpty() ? QFileInfo(path).fileName() : title,
        .Url = QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()),
        .Length = MicrosecondsOf(frames, frameRate),
    };
}

MediaRequests RequestsOf(Program& program)
{
    // Each runs inside the error guard, as a key's command does.
    const auto guarded = [&program](auto action) {
        // The action is copied into the closure, which runs long after this function has returned.
        return [&program, action] { RunHandler(*program.Prompts, [&] { action(program); }); };
    };
    const auto goToTime = [&program](int64_t microseconds) {
        RunHandler(*program.Prompts, [&] {
            // A step back beyond the start goes to the start: at 3 s, an offset of -10 s gives
            // -7,000,000, which becomes 0.
            program.Movies->GoToTime(static_cast<double>(std::max<int64_t>(microseconds, 0)) / Microseconds);
        });
    };
    const auto position = [&program] {
        const TMediaPlayer& player = *program.MediaPlayer1;
        return player.IsOpen() ? MicrosecondsOf(player.Position(), player.FrameRate()) : int64_t{0};
    };
    return MediaRequests{
        .Raise = guarded([](Program& p) {
            if (p.Movies->MovieWindowShown())
                ShowInFront(p.Form2);
            else
                p.Form1->BringBack();
        }),
        .Quit = guarded([](Program& p) { p.Form1->Quit(); }),
        .Play = guarded([](Program& p) { p.Movies->Resume(); }),
        .Pause = guarded([](Program& p) { p.Movies->Hold(); }),
        .PlayPause = guarded([](Program& p) { p.Movies->TogglePlayPause(); }),
        .Stop = guarded([](Program& p) { p.Movies->StopMovie(); }),
        .Next = guarded([](Program& p) { StepMovie(p, 1); }),
        .Previous = guarded([](Program& p) { StepMovie(p, -1); }),
        .SeekBy = [goToTime, position](int64_t offset) { goToTime(position() + offset); },
        .SetPosition = goToTime,
        .Position = position,
        .SetVolume =
            [&program](double volume) {
                // The controls' volume is a share of FullVolume, so 0.5 sets half of it, rounded
                // to the nearest whole step.
                program.Settings->SetVolume(
                    static_cast<uint32_t>(std::lround(volume * PlaybackSettings::FullVolume)));
            },
        .SetRate = [&program](double rate) { program.Settings->SetSpeed(rate); },
        // As a file dropped on a window: it plays with the subtitle file of its name beside it.
        .Open =
            [&program](const std::string& path) {
                RunHandler(*program.Prompts, [&] {
                    OpenFileList(program, {path}, [form1 = program.Form1] { form1->ShowOpenedMovie(); });
                });
            },
    };
}

} // namespace

std::unique_ptr<MprisService> StartMediaControls(Program& program, const QDBusConnection& bus,
                                                 const QStringList& mimeTypes, int limitMs)
{
    // The service is filled and connected before Claim, so it has its values when it asks for its
    // place on the bus.
    auto service = std::make_unique<MprisService>(
        bus, RequestsOf(program), mimeTypes, PlaybackSettings::SlowestSpeed, PlaybackSettings::FastestSpeed);
    // The connections below use this plain pointer, as ownership moves to the caller; with the
    // service as their context object, Qt drops them when it is destroyed.
    MprisService* controls = service.get();
    PlaybackSettings* settings = program.Settings;
    const auto volume = [controls](uint32_t value) {
        controls->SetVolume(static_cast<double>(value) / PlaybackSettings::FullVolume);
    };
    // The signals tell only later changes, so the present volume and speed are handed over once
    // here.
    volume(settings->Volume());
    controls->SetRate(settings->Speed());
    QObject::connect(settings, &PlaybackSettings::VolumeChanged, controls, volume);
    QObject::connect(settings, &PlaybackSettings::SpeedChanged, controls, &MprisService::SetRate);

    TMediaPlayer* player = program.MediaPlayer1;
    // A seek in flight says nothing yet: where it lands, the movie plays on or stands. A movie
    // that stands after a seek stands at the frame sought, and the desktop's controls would take
    // "Stopped" for no position at all: it is paused there, unless it stood stopped before.
    QObject::connect(player, &TMediaPlayer::ModeChanged, controls,
                     [controls, seeking = false](TMediaPlayer::Mode mode) mutable {
                         // `seeking` is kept between calls, and `sought` is its value from the
                         // call before. Playing, Seeking, Stopped: the second call returns with
                         // the status still Playing, and the third finds `sought` true and reports
                         // Paused.
                         const bool sought = std::exchange(seeking, mode == TMediaPlayer::Mode::Seeking);
                         if (seeking)
                             return;
                         MprisService::Status status = StatusOf(mode);
                         if (sought && status == MprisService::Status::Stopped &&
                             controls->GetStatus() != MprisService::Status::Stopped)
                             status = MprisService::Status::Paused;
                         controls->SetStatus(status);
                     });
    QObject::connect(player, &TMediaPlayer::Sought, controls, [controls, player](int32_t frame) {
        controls->TellSought(MicrosecondsOf(frame, player->FrameRate()));
    });
    // Every movie is measured once it plays, by whichever way it was opened.
    QObject::connect(program.Movies, &MovieOperations::LengthMeasured, controls,
                     [controls, &program](int32_t frames, double frameRate) {
                         // Whether there is a next or previous movie is worked out at this point,
                         // once the new movie is the current one, and holds until the next
                         // measurement or close.
                         controls->SetTrack(TrackOf(program, frames, frameRate));
                         controls->SetSteps(CanStepMovie(program, 1), CanStepMovie(program, -1));
                     });
    QObject::connect(program.Movies, &MovieOperations::MovieClosed, controls, [controls] {
        controls->SetTrack(std::nullopt);
        controls->SetStatus(MprisService::Status::Stopped);
        controls->SetSteps(false, false);
    });
    // Returning null destroys the service, and its connections go with it.
    if (!service->Claim(limitMs))
        return nullptr;
    return service;
}
