/*
 * Keeps the lists of sound and subtitle entries for the open movie and carries a choice to both
 * the media player and the subtitle band. A loaded movie fills the lists and picks the starting
 * entries; menu choices and cycling then go through ChooseSound and ChooseSubtitles, and the Tell
 * methods send the lists out again. Subtitle entries are numbered in one sequence: the loaded file
 * if there is one, the movie's own tracks, then the other files found nearby. That numbering is
 * shared by the choosing and the listing, so both must change together.
 */
#include "playback/MovieTracks.h"

#include <QLocale>

#include "core/FilePaths.h"
#include "core/PlayerState.h"
#include "playback/PlaybackSettings.h"
#include "subtitles/SubtitleSourceSwitch.h"
#include "subtitles/SubtitlesNearby.h"

namespace {

QList<MovieTrack> TracksOfType(const QList<MovieTrack>& tracks, const QString& type)
{
    QList<MovieTrack> found;
    for (const MovieTrack& track : tracks)
        if (track.Type == type)
            found << track;
    return found;
}

} // namespace

MovieTracks::MovieTracks(PlayerState& state, TMediaPlayer& player, SubtitleSourceSwitch& band,
                         const PlaybackSettings& settings, QObject* parent)
    : QObject(parent), state_(state), player_(player), band_(band), settings_(settings)
{
    connect(&player_, &TMediaPlayer::Loaded, this, &MovieTracks::MovieLoaded);
    // The files found are listed in the order of the language chosen now.
    connect(&settings_, &PlaybackSettings::SubtitleLanguageChanged, this, [this](const QString& code) {
        // Also the case after MovieClosed, which empties the list: with no files found there is no
        // order to change.
        if (nearby_.empty())
            return;
        nearby_ = FindSubtitlesNearby(state_.MovieFileName, WantedSubtitleLanguage(code));
        TellSubtitles();
    });
    connect(&player_, &TMediaPlayer::SubtitleTextChanged, this, [this](const QString& text) {
        // A picture track is never chosen in the engine: its band keeps the note.
        if (subtitle_ >= (hasFile_ ? 1 : 0) && IsPictureSubtitle(subtitles_[subtitle_ - (hasFile_ ? 1 : 0)]))
            return;
        QString lines = text;
        // The band is given its lines with CR LF ends, while the player's text has bare line
        // feeds.
        lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        band_.ShowTrackText(lines.toUtf8().toStdString());
    });
}

namespace {

// A language as the user reads its name: in English for an English reader; for any other, by its
// own name ("Polski", "Deutsch", "English"), as language choices are named for readers of every
// language, Qt knowing no Polish or German names of other languages. A menu's entry starts with a
// capital, though Polish writes its languages' names in small letters.
QString LanguageName(QLocale::Language language)
{
    const QLocale::Language reader = QLocale().language();
    if (reader == QLocale::C || reader == QLocale::English)
        return QLocale::languageToString(language);
    const QString own = QLocale(language).nativeLanguageName();
    if (own.isEmpty())
        return QLocale::languageToString(language);
    return own.left(1).toUpper() + own.mid(1);
}

} // namespace

QString MovieTracks::TrackName(const MovieTrack& track)
{
    QString language = track.Language;
    if (language == QLatin1String("und"))
        language.clear(); // "undetermined"
    if (!language.isEmpty()) {
        // A code Qt does not know stays as it is and is shown raw.
        const QLocale::Language known = QLocale::codeToLanguage(language, QLocale::AnyLanguageCode);
        if (known != QLocale::AnyLanguage)
            language = LanguageName(known);
    }
    const QString& title = track.Title;
    if (language.isEmpty() && title.isEmpty())
        return tr("Track %1").arg(track.Id);
    // A title that merely repeats the language is left out: "English" with the title "english"
    // gives "English".
    if (title.isEmpty() || title.compare(language, Qt::CaseInsensitive) == 0)
        return language;
    if (language.isEmpty())
        return title;
    return language + QStringLiteral(" – ") + title;
}

bool MovieTracks::IsPictureSubtitle(const MovieTrack& track)
{
    static const QStringList pictures = {
        QStringLiteral("hdmv_pgs_subtitle"), QStringLiteral("dvd_subtitle"),
        QStringLiteral("dvb_subtitle"),      QStringLiteral("xsub"),
        QStringLiteral("dvb_teletext"),
    };
    return pictures.contains(track.Codec);
}

void MovieTracks::MovieLoaded(const MovieInfo& info)
{
    sounds_ = TracksOfType(info.Tracks, QStringLiteral("audio"));
    sound_ = sounds_.isEmpty() ? -1 : 0;
    // Without a selected track the first one counts as chosen; -1 is kept for a movie without
    // sound, so sound_ is a valid index whenever the list has entries.
    for (int i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].Selected)
            sound_ = i;

    subtitles_ = TracksOfType(info.Tracks, QStringLiteral("sub"));
    nearby_ = FindSubtitlesNearby(state_.MovieFileName, WantedSubtitleLanguage(settings_.SubtitleLanguage()));
    hasFile_ = !state_.SubtitleFileName.empty();
    engineDelayFrames_ = 0; // every movie starts the engine afresh
    int first = -1;
    int preferred = -1;
    // Picture tracks are passed over even when marked as default. With a default picture track, a
    // text track and a default text track, first is 1 and preferred is 2; with pictures alone both
    // stay -1 and no track is shown.
    for (int i = 0; i < subtitles_.size(); ++i) {
        if (IsPictureSubtitle(subtitles_[i]))
            continue;
        if (first < 0)
            first = i;
        if (preferred < 0 && subtitles_[i].Default)
            preferred = i;
    }
    if (preferred < 0)
        preferred = first;
    if (hasFile_ || preferred < 0) {
        subtitle_ = hasFile_ ? 0 : -1;
        player_.SelectTrack(QStringLiteral("sub"), 0); // the engine may have chosen one of its own
        band_.ChooseFile();
    } else {
        subtitle_ = preferred;
        // The result is dropped here, so BandAdded is emitted for a user's choice and not for the
        // starting track.
        ShowSubtitles(preferred);
    }
    TellSound();
    TellSubtitles();
}

// Shows the entry at `index`, which must be the file or one of the movie's own tracks, and returns
// whether ChooseMovieTrack reported an added band. With a file loaded the tracks shift by one:
// entry 2 is then subtitles_[1].
bool MovieTracks::ShowSubtitles(int index)
{
    subtitle_ = index;
    if (hasFile_ && index == 0) {
        player_.SelectTrack(QStringLiteral("sub"), 0);
        band_.ChooseFile();
        return false;
    }
    const MovieTrack& track = subtitles_[index - (hasFile_ ? 1 : 0)];
    if (IsPictureSubtitle(track)) {
        const bool added = band_.ChooseMovieTrack(TrackName(track) + tr(" (pictures)"));
        // Track 0 leaves the engine without a subtitle track, so the note put in the band next is
        // not replaced by track text.
        player_.SelectTrack(QStringLiteral("sub"), 0);
        band_.ShowTrackText(
            tr("This subtitle track is pictures: Zarvio shows text subtitles only.").toStdString());
        return added;
    }
    const bool added = band_.ChooseMovieTrack(TrackName(track) + tr(" (in movie)"));
    // Needs subtitle_ already set, since ApplyDelay looks there for a text track; coming before
    // SelectTrack, it gives the engine the delay ahead of the track's first text.
    ApplyDelay();
    player_.SelectTrack(QStringLiteral("sub"), track.Id);
    return added;
}

void MovieTracks::ChooseSound(int index)
{
    if (index < 0 || index >= sounds_.size() || !player_.IsOpen())
        return;
    sound_ = index;
    player_.SelectTrack(QStringLiteral("audio"), sounds_[index].Id);
    TellSound();
}

void MovieTracks::CycleSound()
{
    if (!sounds_.isEmpty())
        ChooseSound((sound_ + 1) % sounds_.size());
}

void MovieTracks::ChooseSubtitles(int index)
{
    const int count = subtitles_.size() + (hasFile_ ? 1 : 0);
    // With a file and two tracks count is 3, so entry 3 is others[0]. The list is a copy, so the
    // path handed to the signal stays valid even if a slot changes the members during the emit.
    const std::vector<std::string> others = OtherFiles();
    if (index < 0 || index >= count + static_cast<int>(others.size()) || !player_.IsOpen())
        return;
    if (index >= count) {
        emit SubtitleFileWanted(others[index - count]);
        TellSubtitles(); // the entry chosen is checked once its file is loaded, not before
        return;
    }
    if (ShowSubtitles(index))
        emit BandAdded();
    TellSubtitles();
}

void MovieTracks::CycleSubtitles()
{
    // Files found nearby are not counted, so cycling never loads one. From -1 (nothing chosen) the
    // next entry is 0.
    const int count = subtitles_.size() + (hasFile_ ? 1 : 0);
    if (count > 0)
        ChooseSubtitles((subtitle_ + 1) % count);
}

void MovieTracks::SubtitleFileLoaded()
{
    // The new file's name must already be in the player state, as it is both tested here and
    // listed by TellSubtitles.
    if (state_.SubtitleFileName.empty() || !player_.IsOpen())
        return;
    // From here the tracks' entries move up by one, so the old subtitle_ would point at the wrong
    // one until ShowSubtitles sets it to 0.
    hasFile_ = true;
    ShowSubtitles(0);
    TellSubtitles();
}

void MovieTracks::SetDelay(int32_t frames)
{
    // Kept even when it cannot be applied now: ShowSubtitles applies it when a text track is
    // chosen, also in a later movie.
    delayFrames_ = frames;
    ApplyDelay();
}

bool MovieTracks::MovieTextChosen() const
{
    // The file's entry and "none" both come out negative here, so neither counts as movie text.
    const int track = subtitle_ - (hasFile_ ? 1 : 0);
    return track >= 0 && track < subtitles_.size() && !IsPictureSubtitle(subtitles_[track]);
}

// Only while the movie's own text shows: the engine then moves it as the subtitle engine moves a
// file's lines.
void MovieTracks::ApplyDelay()
{
    if (!MovieTextChosen() || delayFrames_ == engineDelayFrames_ || !player_.IsOpen() ||
        !(player_.FrameRate() > 0))
        return;
    // Recorded in frames, so an unchanged delay is not sent twice; when the guard above returns,
    // the record stays old and a later call tries again. 48 frames at 24 per second are sent as 2
    // seconds.
    engineDelayFrames_ = delayFrames_;
    player_.SetSubtitleDelay(delayFrames_ / player_.FrameRate());
}

void MovieTracks::MovieClosed()
{
    sounds_.clear();
    subtitles_.clear();
    // The choices go back to -1 along with the lists, so no index outlives the entries it pointed
    // into.
    sound_ = subtitle_ = -1;
    hasFile_ = false;
    nearby_.clear();
    band_.Reset();
    TellSound();
    TellSubtitles();
}

// Both the menu and ChooseSubtitles take their entries from here, in the order of nearby_, which
// keeps a menu position and its file matched.
std::vector<std::string> MovieTracks::OtherFiles() const
{
    std::vector<std::string> others;
    for (const std::string& path : nearby_)
        if (!hasFile_ || path != state_.SubtitleFileName)
            others.push_back(path);
    return others;
}

void MovieTracks::TellSound()
{
    QStringList names;
    for (int i = 0; i < sounds_.size(); ++i)
        names << QStringLiteral("%1. %2").arg(i + 1).arg(TrackName(sounds_[i]));
    emit SoundTracksListed(names, sound_);
    // With two or more tracks sound_ is at least 0, so the index is valid.
    emit SoundTrackNamed(sounds_.size() > 1 ? TrackName(sounds_[sound_]) : QString());
}

void MovieTracks::TellSubtitles()
{
    QStringList names;
    if (hasFile_)
        names << tr("File: %1").arg(DisplayName(FileNamePart(state_.SubtitleFileName)));
    // The name and the suffix go in through one arg call, so a title that itself contains "%3" is
    // not taken for a placeholder.
    for (int i = 0; i < subtitles_.size(); ++i)
        names << QStringLiteral("%1. %2%3")
                     .arg(i + 1)
                     .arg(TrackName(subtitles_[i]),
                          IsPictureSubtitle(subtitles_[i]) ? tr(" (pictures)") : QString());
    // A file is named as it lies from the movie's folder ("Subs/2_English.srt").
    const size_t folder = state_.MovieFileName.rfind('/') + 1;
    // For the movie "/films/a.mkv" folder is 7, and "/films/Subs/b.srt" is listed as "Subs/b.srt";
    // a file outside that folder keeps its full path. A movie name without a slash gives 0, as
    // npos + 1 wraps around, and nothing is cut.
    for (const std::string& path : OtherFiles())
        names << tr("File: %1")
                     .arg(DisplayName(path.substr(
                         path.compare(0, folder, state_.MovieFileName, 0, folder) == 0 ? folder : 0)));
    emit SubtitlesListed(names, subtitle_);
}
