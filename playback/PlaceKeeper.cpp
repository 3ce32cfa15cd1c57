/*
 * Restores a movie's kept place once its length is measured, and writes it again while it plays
 * and when it is left. The record in current_ links the two: MovieStarted fills it, Keep refreshes
 * it from the player, the settings and the tracks and saves it, Leave and Clear empty it. While it
 * is empty Keep does nothing, so the order around it matters: Leave must keep before it resets.
 */
#include "playback/PlaceKeeper.h"

#include <QDateTime>
#include <QFileInfo>

#include "core/FilePaths.h"
#include "core/PlayerState.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieTracks.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"

PlaceKeeper::PlaceKeeper(PlayerState& state, TMediaPlayer& player, MovieOperations& movies,
                         MovieTracks& tracks, PlaybackSettings& settings, TForm2& window,
                         std::unique_ptr<MoviePlaces> places, QObject* parent)
    : QObject(parent), state_(state), player_(player), movies_(movies), tracks_(tracks), settings_(settings),
      window_(window), places_(std::move(places))
{
    saveTimer_.setInterval(SaveEverySeconds * 1000);
    connect(&saveTimer_, &QTimer::timeout, this, &PlaceKeeper::Keep);
    connect(&movies_, &MovieOperations::LengthMeasured, this, &PlaceKeeper::MovieStarted);
    connect(&movies_, &MovieOperations::Leaving, this, &PlaceKeeper::Leave);
    // Seeking leaves the timer as it is, and a return to Playing does not restart a running one,
    // so frequent seeks cannot put off the next save. Modes other than these two stop it.
    connect(&player_, &TMediaPlayer::ModeChanged, this, [this](TMediaPlayer::Mode mode) {
        if (mode == TMediaPlayer::Mode::Playing) {
            if (!saveTimer_.isActive())
                saveTimer_.start();
        } else if (mode != TMediaPlayer::Mode::Seeking) {
            saveTimer_.stop();
        }
    });
}

PlaceKeeper::~PlaceKeeper() = default;

bool PlaceKeeper::Active() const
{
    return places_ && settings_.ContinueWhereLeft();
}

void PlaceKeeper::MovieStarted()
{
    // Emptied before the early return, so that the previous movie's record cannot be written for
    // this one.
    current_.reset();
    if (!Active() || state_.MovieFileName.empty())
        return;
    const QFileInfo file(DisplayName(state_.MovieFileName));
    MoviePlace place{.path = file.absoluteFilePath(), .size = file.size()};
    if (const std::optional<MoviePlace> kept = places_->Find(place.path, place.size)) {
        place = *kept;
        settings_.SetDelay(kept->subtitleDelay);
        // Comes after SetDelay, which always switches the delay on; a kept delay of 0 is switched
        // off again here.
        settings_.SetDelayApplied(kept->subtitleDelay != 0);
        settings_.SetSoundDelayMs(kept->soundDelayMs);
        if (state_.SubtitleFileName.empty() && !kept->subtitleFile.isEmpty() &&
            IsExistingFile(QFile::encodeName(kept->subtitleFile).toStdString()))
            movies_.LoadSubtitlesForMovie(QFile::encodeName(kept->subtitleFile).toStdString());
        if (kept->soundTrack >= 0)
            tracks_.ChooseSound(kept->soundTrack);
        // The name is looked at again after the load above: a track is chosen only while no
        // subtitle file is named.
        if (kept->subtitleTrack >= 0 && state_.SubtitleFileName.empty())
            tracks_.ChooseMovieSubtitles(kept->subtitleTrack);
        if (kept->frame > 0 && kept->frame < player_.Length()) {
            movies_.GoToFrame(kept->frame);
            window_.ShowNote(
                tr("Continued at %1 — Home: from the start").arg(movies_.Time().ClockOf(kept->frame)));
        }
    }
    // Set only now, so a Keep during the restoring finds no record and cannot overwrite the kept
    // place.
    current_ = place;
    Keep(); // among the recent files at once
}

void PlaceKeeper::Keep()
{
    if (!current_ || !Active())
        return;
    const int32_t position = player_.IsOpen() ? player_.Position() : 0;
    const int32_t length = player_.IsOpen() ? player_.Length() : 0;
    // With 10000 frames the last 5% is 500, so frame 9499 is kept and 9500 is stored as 0, the
    // start. Without an open movie both numbers are 0 and 0 is stored.
    const bool keptThere = position > movies_.FramesOf(KeptAfterSeconds) &&
                           position < length - static_cast<int64_t>(length * KeptBeforeEnd);
    current_->frame = keptThere ? position : 0;
    current_->leftAt = QDateTime::currentMSecsSinceEpoch();
    current_->subtitleDelay = settings_.Delay();
    current_->soundDelayMs = settings_.SoundDelayMs();
    current_->subtitleFile = DisplayName(state_.SubtitleFileName);
    current_->soundTrack = tracks_.ChosenSound();
    current_->subtitleTrack = tracks_.ChosenMovieSubtitles();
    places_->Put(*current_);
    places_->Save();
    emit RecentChanged();
}

void PlaceKeeper::Leave()
{
    saveTimer_.stop();
    Keep();
    current_.reset();
}

void PlaceKeeper::Clear()
{
    // The setting is not asked, only the store: the places can be forgotten while remembering is
    // off.
    if (!places_)
        return;
    places_->Clear();
    // Nothing is made where nothing was kept.
    if (QFileInfo::exists(places_->Path()))
        places_->Save();
    if (current_)
        current_.reset(); // nor is the movie that plays kept when it is left
    emit RecentChanged();
}

std::vector<MoviePlace> PlaceKeeper::Recent() const
{
    return Active() ? places_->Recent(RecentCount) : std::vector<MoviePlace>{};
}
