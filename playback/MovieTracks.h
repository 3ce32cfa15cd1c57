#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "playback/MediaPlayer.h"

struct PlayerState;
class PlaybackSettings;
class SubtitleSourceSwitch;

// The open movie's sound tracks and its subtitles (the subtitle file and the movie's own subtitle
// tracks): what can be chosen, what is chosen, and the choosing. Each movie starts with the sound
// track the engine chose and, without a subtitle file, with its default text subtitle track (else
// its first); the choices hold until the next movie. The movie's text subtitles reach the band
// through `band`, with the subtitle delay in frames converted to the movie's time. Picture
// subtitles (DVD, Blu-ray) are listed; chosen, the band says that only text subtitles are shown.
// The subtitle files found near the movie (in the language settings' order) are listed after the
// tracks, all but the one loaded; choosing one asks for it to be loaded as a dropped file is.
// UI thread only.
class MovieTracks : public QObject
{
    Q_OBJECT
public:
    // All four outlive this.
    MovieTracks(PlayerState& state, TMediaPlayer& player, SubtitleSourceSwitch& band,
                const PlaybackSettings& settings, QObject* parent = nullptr);

    // A menu entry's text for a track: its language's name and its title, or its number.
    static QString TrackName(const MovieTrack& track);
    // Subtitles drawn as pictures, which the band cannot show.
    static bool IsPictureSubtitle(const MovieTrack& track);

    // `index` into the lists last told; out of range: nothing. Cycling goes to the next, after the
    // last to the first, through the loaded file and the tracks. Without a movie nothing happens.
    void ChooseSound(int index);
    void CycleSound();
    void ChooseSubtitles(int index);
    void CycleSubtitles();

    // What is chosen: the sound track's index (-1: none), and the movie's own subtitle track's among
    // its subtitle tracks (-1: the subtitle file, or none).
    int ChosenSound() const { return sound_; }
    int ChosenMovieSubtitles() const { return subtitle_ - (hasFile_ ? 1 : 0); }
    // The movie's own subtitle track `index` (as ChosenMovieSubtitles counts) is shown.
    void ChooseMovieSubtitles(int index) { ChooseSubtitles(index + (hasFile_ ? 1 : 0)); }

    // A subtitle file was loaded for the open movie: it is shown, and listed first.
    void SubtitleFileLoaded();
    // The subtitle delay in frames, for the movie's own tracks (the subtitle engine takes it too).
    void SetDelay(int32_t frames);
    // The movie closed: nothing to choose.
    void MovieClosed();

signals:
    // The entries of the movie window's menus and the one chosen (-1: none); empty lists without
    // a movie.
    void SoundTracksListed(const QStringList& names, int chosen);
    void SubtitlesListed(const QStringList& names, int chosen);
    // For the control panel: the sound track that plays, when the movie has more than one; empty
    // otherwise.
    void SoundTrackNamed(const QString& name);
    // The user chose a subtitle track for a movie that had no band: a window sized without one
    // needs room for it.
    void BandAdded();
    // A subtitle file found near the movie was chosen in the menu: it is to be loaded.
    void SubtitleFileWanted(const std::string& path);

private:
    void MovieLoaded(const MovieInfo& info);
    void TellSound();
    void TellSubtitles();
    bool ShowSubtitles(int index);
    bool MovieTextChosen() const;
    std::vector<std::string> OtherFiles() const;
    void ApplyDelay();

    PlayerState& state_;
    TMediaPlayer& player_;
    SubtitleSourceSwitch& band_;
    const PlaybackSettings& settings_;
    std::vector<std::string> nearby_; // the subtitle files found near the movie, best first
    QList<MovieTrack> sounds_;
    int sound_ = -1;
    bool hasFile_ = false;        // the subtitle file is the first entry of the subtitles
    QList<MovieTrack> subtitles_; // the movie's own subtitle tracks, after the file
    int subtitle_ = -1;           // index into the entries: the file first, when there is one
    int32_t delayFrames_ = 0;
    int32_t engineDelayFrames_ = 0; // the delay the engine has for this movie
};
