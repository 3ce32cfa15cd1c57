#include "app/ProgramParts.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "app/CommandLine.h"
#include "app/FileDrops.h"
#include "app/PlaybackClock.h"
#include "app/PlayerKeys.h"
#include "app/Program.h"
#include "app/WindowSubtitleView.h"
#include "core/ErrorBox.h"
#include "core/FileSettingsStore.h"
#include "core/MemorySettingsStore.h"
#include "core/MoviePlaces.h"
#include "core/UserPrompts.h"
#include "core/WindowPlacement.h"
#include "core/XdgFolders.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/GoToTimeBox.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "panel/PanelAccessibility.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieChapters.h"
#include "playback/MovieOperations.h"
#include "playback/MovieTime.h"
#include "playback/MovieTracks.h"
#include "playback/MovieWindow.h"
#include "playback/PictureChoice.h"
#include "playback/PlaceKeeper.h"
#include "playback/PlayList.h"
#include "playback/PlaybackLoop.h"
#include "playback/PlaybackNotes.h"
#include "playback/PlaybackSettings.h"
#include "playback/Screenshots.h"
#include "subtitles/FrameRateMismatch.h"
#include "subtitles/SubtitleEngine.h"
#include "subtitles/SubtitleFitting.h"
#include "subtitles/SubtitleSourceSwitch.h"
#include "volume/MidiMixer.h"
#include "volume/PanelMixer.h"

namespace {

const QString PanelPlaceKey = QStringLiteral("panel/place");
const QString MovieFolderKey = QStringLiteral("dialogs/movieFolder");

} // namespace

ProgramParts::KeptFiles ProgramParts::DesktopFiles()
{
    return {.Settings = ConfigFolder() + QStringLiteral("/zarvio.conf"),
            .Places = StateFolder() + QStringLiteral("/places.json")};
}

ProgramParts::ProgramParts(Program& program, MixerApi& mixerApi, std::ostream& errors, const KeptFiles& kept)
    : program_(program)
{
    if (kept.Settings.isEmpty())
        store_ = std::make_unique<MemorySettingsStore>();
    else
        store_ = std::make_unique<FileSettingsStore>(kept.Settings, errors);
    settings_ = std::make_unique<PlaybackSettings>(*store_);
    program.Settings = settings_.get();
    pictures_ = MakePictureSurface(program.Line.Picture);
    player_ = std::make_unique<TMediaPlayer>(*pictures_);
    program.MediaPlayer1 = player_.get();
    mixer_ = CreateMidiMixer1(mixerApi, program.Prompts, errors);
    program.MidiMixer1 = mixer_.get();
    subtitleView_ = std::make_unique<WindowSubtitleView>(program);
    subtitleSources_ = std::make_unique<SubtitleSourceSwitch>(program.State, *subtitleView_);
    subtitles_ = std::make_unique<SubtitleEngine>(program.State, *subtitleSources_);
    program.Subtitles = subtitles_.get();
    tracks_ = std::make_unique<MovieTracks>(program.State, *player_, *subtitleSources_, *settings_);
    program.Tracks = tracks_.get();

    // The movie window first: the layouts and the movie operations work on it, and the control
    // panel is handed those. Every window but the panel starts hidden.
    form2_ = std::make_unique<TForm2>();
    program.Form2 = form2_.get();
    layouts_ = std::make_unique<MovieLayouts>(program.State, *form2_, *player_, *program.Prompts);
    program.Layouts = layouts_.get();
    movies_ = std::make_unique<MovieOperations>(program.State, *player_, *form2_, *layouts_, *subtitles_,
                                                *settings_, *program.Prompts);
    program.Movies = movies_.get();
    InstallPanelAccessibility(); // before the panel's controls are first asked for
    form1_ = std::make_unique<TForm1>(program.State, *player_, *mixer_, *settings_, *subtitles_, *movies_,
                                      *layouts_, *program.Prompts);
    program.Form1 = form1_.get();
    form3_ = std::make_unique<TForm3>(*program.Prompts);
    program.Form3 = form3_.get();
    form4_ = std::make_unique<TForm4>(program.State, *layouts_, *settings_, *program.Prompts);
    program.Form4 = form4_.get();
    // The movie window's own box, so that the window system keeps it over a fullscreen movie.
    program.GoToTime = new GoToTimeBox(form2_.get());

    // The slider and the band move when the movie's position does; nothing ticks while it stands.
    clock_ = std::make_unique<PlaybackClock>(PlaybackClock::Handlers{
        .Position = [form1 = form1_.get()] { form1->Timer1Timer(); },
        .Subtitles = [form1 = form1_.get()] { return form1->Timer2Timer(); },
        .AutoHide =
            [&program] {
                AutoHideTick(program);
                return program.State.AutoHideDone;
            },
    });
    program.Clock = clock_.get();
    QObject::connect(player_.get(), &TMediaPlayer::PositionChanged, clock_.get(),
                     &PlaybackClock::PositionChanged);
    // Queued: the engine reports from inside its event drain, which a modal box must not re-enter.
    QObject::connect(
        player_.get(), &TMediaPlayer::Error, form1_.get(),
        [&program](const QString& message) { program.Prompts->ShowError(ErrorBoxText(message)); },
        Qt::QueuedConnection);
    list_ = std::make_unique<PlayList>();
    program.List = list_.get();
    chapters_ = std::make_unique<MovieChapters>(*player_, *movies_);
    program.Chapters = chapters_.get();
    loop_ = std::make_unique<PlaybackLoop>(*player_, *movies_);
    program.Loop = loop_.get();
    screenshots_ = std::make_unique<MovieScreenshots>(*player_, *form2_, *program.Prompts);
    program.Screenshots = screenshots_.get();
    // The fit and the frame-rate question read the movie's figures from the engine and move the
    // delay through its owner; the engine's figures are read when they are asked for, not before.
    fitting_ = std::make_unique<SubtitleFitting>(
        program.State, *subtitles_, *program.Prompts,
        SubtitleFitting::Seams{
            .FrameRate = [player = player_.get()] { return player->FrameRate(); },
            .Delay = [settings = settings_.get()] { return settings->Delay(); },
            .SetDelay = [settings = settings_.get()](int32_t frames) { settings->SetDelay(frames); },
        });
    program.Fitting = fitting_.get();
    rateMismatch_ = std::make_unique<FrameRateMismatch>(
        program.State, *subtitles_, *fitting_, *program.Prompts,
        FrameRateMismatch::Seams{
            .FrameRate = [player = player_.get()] { return player->FrameRate(); },
            .Length = [player = player_.get()] { return player->Length(); },
            .Delay = [settings = settings_.get()] { return settings->Delay(); },
        });
    // The movie dialog opens where the last movie of any run came from.
    const QString movieFolder = store_->Value(MovieFolderKey, QString()).toString();
    if (!movieFolder.isEmpty() && QFileInfo(movieFolder).isDir())
        movies_->MovieDialog().InitialDir = movieFolder;
    QObject::connect(movies_.get(), &MovieOperations::MovieNamed, form1_.get(),
                     [this] { store_->SetValue(MovieFolderKey, movies_->MovieDialog().InitialDir); });
    places_ = std::make_unique<PlaceKeeper>(
        program.State, *player_, *movies_, *tracks_, *settings_, *form2_,
        kept.Places.isEmpty() ? nullptr : std::make_unique<MoviePlaces>(kept.Places, errors));
    Wire(program);

    keys_ = std::make_unique<PlayerKeys>(program);
    drops_ = std::make_unique<FileDrops>(program);
    for (QWidget* window : {static_cast<QWidget*>(form1_.get()), static_cast<QWidget*>(form2_.get())}) {
        window->installEventFilter(keys_.get());
        window->setAcceptDrops(true);
        window->installEventFilter(drops_.get());
    }
}

// What the windows ask for, carried out by the parts that act; each runs inside the error guard.
void ProgramParts::Wire(Program& program)
{
    TForm1* panel = form1_.get();
    TForm2* movie = form2_.get();
    UserPrompts& prompts = *program.Prompts;
    auto guarded = [&prompts](auto action) { return [&prompts, action] { RunHandler(prompts, action); }; };

    QObject::connect(movie, &TForm2::Clicked, panel, &TForm1::BringBack);
    QObject::connect(movie, &TForm2::DoubleClicked, panel, guarded([this, panel] {
                         if (layouts_->ToggleFullscreen())
                             panel->ShowTransportState();
                     }));
    QObject::connect(movie, &TForm2::LetterboxChosen, panel,
                     guarded([this] { layouts_->ApplyLetterboxLayout(); }));
    QObject::connect(movie, &TForm2::PanAndScanChosen, panel,
                     guarded([this] { layouts_->ApplyPanAndScanLayout(); }));
    QObject::connect(movie, &TForm2::Closing, panel, guarded([this] { movies_->CloseMovie(); }));
    QObject::connect(panel, &TForm1::AboutWanted, form3_.get(), [this] { ShowInFront(form3_.get()); });
    QObject::connect(panel, &TForm1::OptionsWanted, form4_.get(), [this] { ShowInFront(form4_.get()); });
    QObject::connect(settings_.get(), &PlaybackSettings::SubtitlesShownChanged, movie,
                     &TForm2::SetSubtitlesVisible);
    movie->SetSubtitlesVisible(settings_->SubtitlesShown());
    QObject::connect(settings_.get(), &PlaybackSettings::DelayChanged, form4_.get(), [this](int32_t frames) {
        subtitles_->SetDelay(frames);
        clock_->SubtitlesChanged();
    });
    subtitles_->SetDelay(settings_->Delay());

    // Going to a time, and where a key or a typed time went, said on the picture.
    QObject::connect(movie, &TForm2::GoToTimeWanted, panel, guarded([&program] { AskForTime(program); }));
    QObject::connect(program.GoToTime, &GoToTimeBox::TimeChosen, panel, [this, &prompts](double seconds) {
        RunHandler(prompts, [this, seconds] { movies_->GoToTime(seconds); });
    });
    QObject::connect(movies_.get(), &MovieOperations::MovieClosed, program.GoToTime, &QWidget::hide);
    QObject::connect(movies_.get(), &MovieOperations::Jumped, movie, [this, movie](int32_t frame) {
        const MovieTime time = movies_->Time();
        movie->ShowNote(time.ClockOf(frame) + QStringLiteral(" / ") + time.ClockOf(time.Length()));
    });
    // The speed and the sound delay are the engine's, for every movie it opens; the notes say them.
    QObject::connect(movie, &TForm2::SpeedWanted, settings_.get(), [this](int step) {
        if (step == 0)
            settings_->SetSpeed(1);
        else
            settings_->StepSpeed(step);
    });
    QObject::connect(settings_.get(), &PlaybackSettings::SpeedChanged, player_.get(),
                     &TMediaPlayer::SetSpeed);
    player_->SetSpeed(settings_->Speed());
    QObject::connect(settings_.get(), &PlaybackSettings::SoundDelayChanged, player_.get(),
                     [player = player_.get()](int32_t ms) { player->SetSoundDelay(ms / 1000.0); });
    player_->SetSoundDelay(settings_->SoundDelayMs() / 1000.0);
    new PlaybackNotes(*settings_, *movie); // the movie window's
    // The speed, the delay and the mute in the right-click menu, which changes them too.
    const auto showSpeed = [this, movie] {
        movie->ShowSpeed(settings_->Speed() == 1 ? QString() : SpeedText(settings_->Speed()));
    };
    const auto showSound = [this, movie] { movie->ShowSound(settings_->SoundDelayMs(), settings_->Muted()); };
    QObject::connect(settings_.get(), &PlaybackSettings::SpeedChanged, movie, showSpeed);
    QObject::connect(settings_.get(), &PlaybackSettings::SoundDelayChanged, movie, showSound);
    QObject::connect(settings_.get(), &PlaybackSettings::MutedChanged, movie, showSound);
    showSpeed();
    showSound();
    QObject::connect(movie, &TForm2::SoundDelayWanted, settings_.get(), [this](int step) {
        settings_->ShiftSoundDelay(int64_t{step} * PlaybackSettings::SoundDelayStepMs);
    });
    QObject::connect(movie, &TForm2::MuteWanted, settings_.get(), &PlaybackSettings::SetMuted);

    QObject::connect(movie, &TForm2::NextMovieWanted, panel, guarded([&program] { StepMovie(program, 1); }));
    QObject::connect(movie, &TForm2::PreviousMovieWanted, panel,
                     guarded([&program] { StepMovie(program, -1); }));
    // Queued: the engine reports its end from inside its event drain, which opening must not re-enter.
    QObject::connect(
        player_.get(), &TMediaPlayer::Ended, panel,
        [&program, guarded](TMediaPlayer::EndReason reason) {
            if (reason == TMediaPlayer::EndReason::Eof)
                guarded([&program] { MovieEnded(program); })();
        },
        Qt::QueuedConnection);
    QObject::connect(settings_.get(), &PlaybackSettings::EncodingChanged, form4_.get(),
                     [this, &prompts](const QString& name) {
                         RunHandler(prompts, [this, name] {
                             subtitles_->SetTextEncoding(name.toStdString());
                             clock_->SubtitlesChanged();
                         });
                     });
    subtitles_->SetTextEncoding(settings_->Encoding().toStdString());
    // Fitting the subtitles to the movie's speech: asked for from the menu and the options
    // window (and with Y), undone by another movie or subtitle file.
    QObject::connect(movie, &TForm2::FitToSpeechWanted, fitting_.get(), &SubtitleFitting::Toggle);
    QObject::connect(form4_.get(), &TForm4::FitToSpeechWanted, fitting_.get(), &SubtitleFitting::Toggle);
    QObject::connect(movies_.get(), &MovieOperations::MovieClosed, fitting_.get(), &SubtitleFitting::Forget);
    QObject::connect(movies_.get(), &MovieOperations::LengthMeasured, fitting_.get(),
                     &SubtitleFitting::Forget);
    QObject::connect(movies_.get(), &MovieOperations::SubtitlesAddedToMovie, fitting_.get(),
                     &SubtitleFitting::Forget);
    QObject::connect(movie, &TForm2::SaveFittedWanted, fitting_.get(), &SubtitleFitting::SaveFitted);
    QObject::connect(fitting_.get(), &SubtitleFitting::FittedChanged, movie->SaveFitted,
                     &QAction::setEnabled);
    QObject::connect(fitting_.get(), &SubtitleFitting::FittedChanged, form4_.get(), &TForm4::ShowFitted);
    QObject::connect(fitting_.get(), &SubtitleFitting::StatusChanged, panel, &TForm1::ShowSubtitleName);
    QObject::connect(fitting_.get(), &SubtitleFitting::Said, movie, &TForm2::ShowNote);
    QObject::connect(fitting_.get(), &SubtitleFitting::TimingChanged, clock_.get(),
                     &PlaybackClock::SubtitlesChanged);
    // A frame-based file counted at another frame rate is offered a conversion once a movie with
    // it has its length, or it joins the movie; queued, so that no question interrupts the opening.
    QObject::connect(movies_.get(), &MovieOperations::LengthMeasured, rateMismatch_.get(),
                     &FrameRateMismatch::Check, Qt::QueuedConnection);
    QObject::connect(movies_.get(), &MovieOperations::SubtitlesAddedToMovie, rateMismatch_.get(),
                     &FrameRateMismatch::Check, Qt::QueuedConnection);
    QObject::connect(movie, &TForm2::ScreenshotWanted, screenshots_.get(), &MovieScreenshots::Take);
    QObject::connect(movie, &TForm2::DeinterlaceWanted, settings_.get(), &PlaybackSettings::SetDeinterlace);
    QObject::connect(settings_.get(), &PlaybackSettings::DeinterlaceChanged, player_.get(), [this](bool on) {
        player_->SetDeinterlace(on);
        form2_->Deinterlace->setChecked(on);
    });
    player_->SetDeinterlace(settings_->Deinterlace());
    form2_->Deinterlace->setChecked(settings_->Deinterlace());
    WireTracks(program);
    WireChaptersAndLoop(program);
    // The recent movies open as files dropped on the window do, each with its subtitle file.
    const auto showRecent = [this, movie] {
        QStringList paths;
        for (const MoviePlace& place : places_->Recent())
            paths.append(place.path);
        movie->ShowRecent(paths);
    };
    QObject::connect(places_.get(), &PlaceKeeper::RecentChanged, movie, showRecent);
    QObject::connect(settings_.get(), &PlaybackSettings::ContinueWhereLeftChanged, movie, showRecent);
    showRecent();
    QObject::connect(movie, &TForm2::RecentChosen, panel, [this, &prompts](int index) {
        const std::vector<MoviePlace> recent = places_->Recent();
        if (index < 0 || static_cast<size_t>(index) >= recent.size())
            return;
        QStringList files{recent[index].path};
        if (!recent[index].subtitleFile.isEmpty() && QFileInfo::exists(recent[index].subtitleFile))
            files.append(recent[index].subtitleFile);
        RunHandler(prompts, [this, files] { drops_->Drop(files); });
    });
    QObject::connect(movie, &TForm2::ClearRecentWanted, panel, [this] { places_->Clear(); });
}

// The movie's tracks in the movie window's menus and on the panel, and chosen from the menus.
void ProgramParts::WireTracks(Program& program)
{
    MovieTracks* tracks = tracks_.get();
    TForm2* movie = form2_.get();
    UserPrompts& prompts = *program.Prompts;
    QObject::connect(tracks, &MovieTracks::SoundTracksListed, movie, &TForm2::ShowSoundTracks);
    QObject::connect(tracks, &MovieTracks::SubtitlesListed, movie, &TForm2::ShowSubtitleTracks);
    QObject::connect(tracks, &MovieTracks::SoundTrackNamed, form1_.get(), &TForm1::ShowSoundTrack);
    QObject::connect(tracks, &MovieTracks::BandAdded, movie, [this, &program, &prompts] {
        if (!program.State.IsFullscreen)
            RunHandler(prompts, [this] { layouts_->SizeWindowedMovie(); });
    });
    QObject::connect(movie, &TForm2::SoundTrackChosen, tracks, [tracks, &prompts](int index) {
        RunHandler(prompts, [&] { tracks->ChooseSound(index); });
    });
    QObject::connect(movie, &TForm2::SubtitleTrackChosen, tracks, [tracks, &prompts](int index) {
        RunHandler(prompts, [&] { tracks->ChooseSubtitles(index); });
    });
    QObject::connect(movies_.get(), &MovieOperations::MovieClosed, tracks, &MovieTracks::MovieClosed);
    QObject::connect(movies_.get(), &MovieOperations::SubtitlesAddedToMovie, tracks,
                     &MovieTracks::SubtitleFileLoaded);
    QObject::connect(tracks, &MovieTracks::SubtitleFileWanted, movies_.get(),
                     [this, &prompts](const std::string& path) {
                         RunHandler(prompts, [this, &path] { movies_->LoadSubtitlesForMovie(path); });
                     });
    QObject::connect(settings_.get(), &PlaybackSettings::DelayChanged, tracks, &MovieTracks::SetDelay);
    tracks->SetDelay(settings_->Delay());
}

// The chapters in the movie window's menus and on the position slider's track, the loop's step in
// the menus, and what each jump or step did as a note on the picture.
void ProgramParts::WireChaptersAndLoop(Program& program)
{
    MovieChapters* chapters = chapters_.get();
    PlaybackLoop* loop = loop_.get();
    TForm2* movie = form2_.get();
    UserPrompts& prompts = *program.Prompts;
    QObject::connect(chapters, &MovieChapters::Listed, movie, &TForm2::ShowChapters);
    QObject::connect(chapters, &MovieChapters::StartsMarked, form1_.get(), &TForm1::MarkChapters);
    QObject::connect(chapters, &MovieChapters::Noted, movie, &TForm2::ShowNote);
    QObject::connect(movie, &TForm2::ChapterChosen, chapters, [chapters, &prompts](int index) {
        RunHandler(prompts, [&] { chapters->Choose(index); });
    });
    QObject::connect(loop, &PlaybackLoop::Changed, movie, &TForm2::ShowLoopStep);
    QObject::connect(loop, &PlaybackLoop::Noted, movie, &TForm2::ShowNote);
    QObject::connect(movie, &TForm2::LoopStepWanted, loop,
                     [loop, &prompts] { RunHandler(prompts, [&] { loop->Press(); }); });
    // Each movie is measured once it plays: its chapters are read then, and a loop of the movie
    // before is gone.
    QObject::connect(movies_.get(), &MovieOperations::LengthMeasured, chapters,
                     &MovieChapters::MovieMeasured);
    QObject::connect(movies_.get(), &MovieOperations::LengthMeasured, loop, &PlaybackLoop::Forget);
    QObject::connect(movies_.get(), &MovieOperations::MovieClosed, chapters, &MovieChapters::MovieClosed);
    QObject::connect(movies_.get(), &MovieOperations::MovieClosed, loop, &PlaybackLoop::Forget);
    loop->Forget(); // the menu's entry says the first step
}

namespace {

// A place kept from a screen that is gone (or a hand-edited one) is no place for the panel.
bool OnSomeScreen(const QPoint& place)
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(place))
            return true;
    return false;
}

} // namespace

void ProgramParts::Start()
{
    const QVariant place = store_->Value(PanelPlaceKey, QVariant());
    if (place.canConvert<QPoint>() && OnSomeScreen(place.toPoint()))
        form1_->move(place.toPoint());
    else
        CentreOnScreen(form1_.get());
    form1_->show();
    QMetaObject::invokeMethod(
        form1_.get(), [this] { RunHandler(*program_.Prompts, [this] { HandleCommandLine(program_); }); },
        Qt::QueuedConnection);
}

ProgramParts::~ProgramParts()
{
    places_->Leave(); // while the movie is still open to be read
    if (form1_->isVisible())
        store_->SetValue(PanelPlaceKey, form1_->pos());
    drops_.reset();
    keys_.reset();
    rateMismatch_.reset();
    places_.reset();
    fitting_.reset(); // its worker stops before the engine and the windows it reports to go
    clock_.reset();
    loop_.reset();
    chapters_.reset();
    list_.reset();
    player_->Close();
    screenshots_.reset(); // after the engine: a screenshot it was writing is told as not written
    form4_.reset();
    form3_.reset();
    form1_.reset();
    movies_.reset();
    layouts_.reset();
    form2_.reset();
    // Nothing may reach the parts any more; the player state and the command line stay.
    program_.Form1 = nullptr;
    program_.Form2 = nullptr;
    program_.Form3 = nullptr;
    program_.Form4 = nullptr;
    program_.Clock = nullptr;
    program_.Settings = nullptr;
    program_.Fitting = nullptr;
    program_.List = nullptr;
    program_.Chapters = nullptr;
    program_.Loop = nullptr;
    program_.Screenshots = nullptr;
    program_.Movies = nullptr;
    program_.Tracks = nullptr;
    program_.Layouts = nullptr;
    program_.Subtitles = nullptr;
    program_.MidiMixer1 = nullptr;
    program_.MediaPlayer1 = nullptr;
}
