#include "playback/MovieOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "core/ErrorBox.h"
#include "core/FilePaths.h"
#include "core/PlayerState.h"
#include "core/UserPrompts.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"
#include "playback/PositionSlider.h"
#include "subtitles/FindSubtitleBeside.h"
#include "subtitles/SubtitleEngine.h"
#include "subtitles/SubtitlesNearby.h"

MovieOperations::MovieOperations(PlayerState& state, TMediaPlayer& player, TForm2& window,
                                 MovieLayouts& layouts, SubtitleEngine& subtitles,
                                 const PlaybackSettings& settings, UserPrompts& prompts, QObject* parent)
    : QObject(parent), state_(state), player_(player), window_(window), layouts_(layouts),
      subtitles_(subtitles), settings_(settings), prompts_(prompts), soundOnly_(player, window)
{
    movieDialog_.Title = tr("Zarvio - Open movie...");
    movieDialog_.Filter = MovieFileFilter();
    // Until a movie was opened, the movie dialog starts in the user's movies folder rather than
    // wherever the program was started from.
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (QFileInfo(movies).isDir())
        movieDialog_.InitialDir = movies;
    subtitleDialog_.Title = tr("Zarvio - Open subtitle...");
    subtitleDialog_.Filter = AllFilesFilter();

    // The engine tells from inside its event drain; what follows an open (a message box among it)
    // runs from the event loop, for the open it was asked for only.
    const auto endLater = [this](bool started, const QString& failure, bool nothingToPlay) {
        if (pending_)
            QMetaObject::invokeMethod(
                this,
                [this, request = pending_->request, started, failure, nothingToPlay] {
                    OpenEnded(request, started, failure, nothingToPlay);
                },
                Qt::QueuedConnection);
    };
    connect(&player_, &TMediaPlayer::Loaded, this, [endLater] { endLater(true, {}, false); });
    connect(
        &player_, &TMediaPlayer::OpenFailed, this,
        [endLater](const QString& message, bool nothingToPlay) { endLater(false, message, nothingToPlay); });
}

// What every way of opening a movie does once it is chosen: the old subtitles go, the new ones are
// loaded by `loadSubtitles` (none when it is empty), and the movie starts; once it plays, it is
// measured and `then` runs.
void MovieOperations::StartChosenMovie(const std::string& movie, const std::function<void()>& loadSubtitles,
                                       Started then, bool staysFullscreen)
{
    if (Loaded())
        emit Leaving();
    state_.SubtitlesLoaded = false;
    state_.SubtitleFileName.clear();
    window_.SetBandHeight(0);
    state_.MovieFileName = movie;
    if (loadSubtitles)
        LoadSubtitlesOrSay(loadSubtitles, 0);
    StartMovie(movie, [this, then = std::move(then)](bool started) {
        if (!started)
            return;
        ShowMovieLength();
        if (then)
            then();
    });
    pending_->staysFullscreen = staysFullscreen;
}

bool MovieOperations::OpenFromDialogs(Started then)
{
    // Nothing is given up before a movie is chosen: a cancelled movie dialog leaves the movie that
    // plays, its name, its subtitles and its band as they were.
    movieDialog_.FileName.clear();
    movieDialog_.Execute(prompts_);
    const std::string movie = QFile::encodeName(movieDialog_.FileName).toStdString();
    if (movie.empty())
        return false;

    // The subtitle dialog opens in the movie's folder, the subtitle file found for it shown selected.
    subtitleDialog_.FileName =
        DisplayName(FindSubtitleFor(movie, WantedSubtitleLanguage(settings_.SubtitleLanguage())));
    subtitleDialog_.InitialDir = QFileInfo(DisplayName(movie)).absolutePath();
    // The user chose this movie over the one that may still be opening: it takes that one's place.
    waiting_.reset();
    StartChosenMovie(
        movie, [this] { subtitles_.DialogStep(); }, std::move(then));
    return true;
}

bool MovieOperations::OpenFiles(const std::string& movie, const std::string& subtitles, Started then,
                                bool staysFullscreen)
{
    if (!IsExistingFile(movie)) {
        prompts_.ShowMessage(tr("%1 does not exist as a movie file!").arg(DisplayName(movie)));
        return false;
    }
    if (Opening()) {
        waiting_ = WaitingOpen{movie, subtitles, std::move(then), staysFullscreen};
        return true;
    }
    std::function<void()> loadSubtitles;
    if (!subtitles.empty())
        loadSubtitles = [this, subtitles] { subtitles_.Load(subtitles); };
    StartChosenMovie(movie, loadSubtitles, std::move(then), staysFullscreen);
    return true;
}

void MovieOperations::LoadSubtitlesForMovie(const std::string& subtitles)
{
    if (state_.MovieFileName.empty()) {
        prompts_.ShowMessage(tr("There is no movie for these subtitles: open a movie first."));
        return;
    }
    LoadSubtitlesOrSay([this, &subtitles] { subtitles_.Load(subtitles); }, window_.BandHeight());
    if (!state_.SubtitleFileName.empty())
        emit SubtitlesAddedToMovie();
    if (!state_.IsFullscreen)
        layouts_.SizeWindowedMovie(); // room for the band under the picture
}

void MovieOperations::LoadSubtitlesOrSay(const std::function<void()>& step, int bandWithout)
{
    try {
        step();
    } catch (const std::exception& error) {
        state_.SubtitlesLoaded = false;
        state_.SubtitleFileName.clear();
        window_.SetBandHeight(bandWithout);
        emit SubtitlesDropped();
        prompts_.ShowError(ErrorBoxText(ExceptionText(error)));
    }
}

// The movie being opened is not wanted any more: its way of opening ends unstarted, from the event
// loop as every end of an open.
void MovieOperations::DropPending()
{
    if (!pending_)
        return;
    if (pending_->then)
        QMetaObject::invokeMethod(
            this, [this, ended = std::move(pending_->then)] { RunHandler(prompts_, [&] { ended(false); }); },
            Qt::QueuedConnection);
    pending_.reset();
}

void MovieOperations::StartMovie(const std::string& path, Ended then)
{
    DropPending();
    state_.MovieFileName = path;
    pending_ = PendingStart{++requests_, path, std::move(then)};
    player_.Open(path);
}

void MovieOperations::OpenEnded(uint64_t request, bool started, const QString& failure, bool nothingToPlay)
{
    if (!pending_ || pending_->request != request)
        return;
    PendingStart start = std::move(*pending_);
    pending_.reset();
    bool shown = false;
    if (started) {
        RunHandler(prompts_, [&] {
            ShowStartedMovie(start.path, start.staysFullscreen);
            shown = true;
        });
    } else {
        state_.MovieFileName.clear();
        prompts_.ShowError(
            ErrorBoxText(nothingToPlay && IsSubtitleFile(start.path)
                             ? tr("%1 is a subtitle file, not a movie").arg(DisplayName(start.path))
                             : failure));
    }
    if (start.then)
        RunHandler(prompts_, [&] { start.then(shown); });
    if (waiting_ && !pending_) {
        WaitingOpen next = std::move(*waiting_);
        waiting_.reset();
        RunHandler(prompts_, [&] {
            OpenFiles(next.movie, next.subtitles, std::move(next.then), next.staysFullscreen);
        });
    }
}

// The movie plays from its start: its window is sized to it and shown, and it is named.
void MovieOperations::ShowStartedMovie(const std::string& path, bool staysFullscreen)
{
    subtitles_.MovieChanged(player_.FrameRate()); // time-based subtitles take its frame rate
    player_.Play();

    // A movie without a picture (sound alone, or a picture the engine cannot decode) measures 0 x 0:
    // the layouts give it black.
    const QSize native = player_.DefaultDisplaySize();
    const bool hasPicture = native.width() > 0 && native.height() > 0 && !player_.PictureUndecodable();
    emit MovieMeasured(hasPicture ? native : QSize());
    state_.MovieWidth = hasPicture ? native.width() : 0;
    state_.MovieHeight = hasPicture ? native.height() : 0;

    if (staysFullscreen && state_.IsFullscreen && window_.isVisible()) {
        // Made anew bordered and at once borderless again, the window may be lost by a window
        // manager that is still mapping it.
        player_.SetDisplay(&window_);
    } else {
        window_.SetBorderStyle(TForm2::TBorderStyle::bsSingle);
        player_.SetDisplay(&window_);
        window_.SetSubtitleFontSize(14);
        // Sized before it is shown, so that its first showing centres it at its real size.
        layouts_.SizeWindowedMovie();
        window_.show();
    }

    // The movie dialog opens where the last movie came from.
    movieDialog_.InitialDir = QFileInfo(DisplayName(path)).absolutePath();

    const QString name = DisplayName(FileNamePart(path));
    // Sound alone (no picture, not even a cover) would leave the window black: it names what plays.
    const bool soundOnly = !hasPicture && !player_.PictureUndecodable();
    if (soundOnly)
        soundOnly_.Show(name);
    else
        soundOnly_.Hide();
    emit MovieNamed(name);
    window_.setWindowTitle(tr("Zarvio - %1").arg(name));
    if (player_.PictureUndecodable())
        prompts_.ShowMessage(tr("%1 has no picture that can be shown.").arg(name));
}

void MovieOperations::ShowMovieLength()
{
    player_.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    const int32_t n = player_.Length();
    // Before it is told: whoever marks places on the slider's track takes its scale.
    state_.FramesPerPixel = n / PositionSlider::Travel;
    emit LengthMeasured(n, player_.FrameRate());
}

void MovieOperations::CloseMovie()
{
    if (Loaded())
        emit Leaving();
    emit PanelWanted();
    waiting_.reset();
    DropPending();
    player_.Close();
    state_.MovieFileName.clear();
    emit MovieClosed();
}

void MovieOperations::LeaveMovie()
{
    if (Loaded())
        emit Leaving();
}

bool MovieOperations::Loaded() const
{
    return !state_.MovieFileName.empty() && player_.IsOpen();
}

void MovieOperations::PlayAction()
{
    if (Loaded())
        player_.Play();
}

void MovieOperations::PauseAction()
{
    if (Loaded())
        player_.Pause();
}

void MovieOperations::StopAction()
{
    if (Loaded())
        player_.Stop();
}

void MovieOperations::TogglePlayPause()
{
    if (!Loaded())
        return;
    const TMediaPlayer::Mode mode = player_.GetMode();
    if (mode == TMediaPlayer::Mode::Playing || mode == TMediaPlayer::Mode::Paused)
        player_.Pause();
    else
        player_.Play();
    emit TransportChanged();
}

void MovieOperations::Resume()
{
    if (!Loaded())
        return;
    const TMediaPlayer::Mode mode = player_.GetMode();
    if (mode == TMediaPlayer::Mode::Paused)
        player_.Pause(); // the engine's pause goes on from a paused movie
    else if (mode != TMediaPlayer::Mode::Playing)
        player_.Play();
    emit TransportChanged();
}

void MovieOperations::Hold()
{
    if (!Loaded() || player_.GetMode() != TMediaPlayer::Mode::Playing)
        return;
    player_.Pause();
    emit TransportChanged();
}

void MovieOperations::StopMovie()
{
    if (!Loaded())
        return;
    player_.Stop();
    emit TransportChanged();
}

int32_t MovieOperations::SeekTo(int64_t target)
{
    const int32_t before = player_.Position();
    const bool playing = player_.GetMode() == TMediaPlayer::Mode::Playing;
    const int32_t length = player_.Length();
    const auto to = static_cast<int32_t>(std::clamp<int64_t>(target, 0, length));
    player_.Seek(to);
    if (to >= length)
        player_.Stop(); // a jump past the end stands at the last frame, even from a movie that played
    else if (playing)
        player_.Play();
    // The subtitle file is only read forward: going back means starting it again.
    if (to < before && !state_.SubtitleFileName.empty())
        subtitles_.Rewind();
    return to;
}

void MovieOperations::SeekBy(int32_t frames)
{
    if (!Loaded())
        return;
    emit Jumped(SeekTo(static_cast<int64_t>(player_.Position()) + frames));
}

void MovieOperations::GoToFrame(int32_t frame)
{
    if (Loaded())
        SeekTo(frame);
}

void MovieOperations::GoToTime(double seconds)
{
    if (Loaded())
        emit Jumped(SeekTo(Time().FrameAt(seconds)));
}

MovieTime MovieOperations::Time() const
{
    return Loaded() ? MovieTime(player_.FrameRate(), player_.Length()) : MovieTime();
}

void MovieOperations::StepFrame(int32_t frames)
{
    if (!Loaded() || player_.GetMode() == TMediaPlayer::Mode::Playing)
        return;
    SeekTo(static_cast<int64_t>(player_.Position()) + frames);
}

int32_t MovieOperations::FramesOf(double seconds) const
{
    return static_cast<int32_t>(std::lround(seconds * player_.FrameRate()));
}

bool MovieOperations::MovieWindowShown() const
{
    return window_.isVisible();
}
