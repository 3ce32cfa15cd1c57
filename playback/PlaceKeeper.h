#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/MoviePlaces.h"

struct PlayerState;
class MovieOperations;
class MovieTracks;
class PlaybackSettings;
class TForm2;
class TMediaPlayer;

// Where each movie was left, and the recent files. A movie left more than KeptAfterSeconds after
// its start and before the last KeptBeforeEnd of it goes on there when it is opened again, by any
// way of opening, with its subtitle delay, its sound delay, its tracks and the subtitle file it played with;
// a movie left near its start or its end starts from the start. A movie's place is written when it is left
// (closed, another opened, the program quit) and every SaveEverySeconds while it plays, so a crash loses
// little. While ContinueWhereLeft is off nothing is remembered and nothing written.
class PlaceKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr double KeptAfterSeconds = 5;
    static constexpr double KeptBeforeEnd = 0.05;
    static constexpr int SaveEverySeconds = 30;
    static constexpr int RecentCount = 10;

    // `places` null: nothing is kept (the tests' parts without a private home).
    PlaceKeeper(PlayerState& state, TMediaPlayer& player, MovieOperations& movies, MovieTracks& tracks,
                PlaybackSettings& settings, TForm2& window, std::unique_ptr<MoviePlaces> places,
                QObject* parent = nullptr);
    ~PlaceKeeper() override;

    // The movie that plays is left now (the program quits): its place is written.
    void Leave();
    // Forgets the recent files and every movie's place, in the file too.
    void Clear();
    // Newest first, with the subtitle file each played with.
    std::vector<MoviePlace> Recent() const;

signals:
    void RecentChanged();

private:
    void MovieStarted();
    void Keep();
    bool Active() const;

    PlayerState& state_;
    TMediaPlayer& player_;
    MovieOperations& movies_;
    MovieTracks& tracks_;
    PlaybackSettings& settings_;
    TForm2& window_;
    std::unique_ptr<MoviePlaces> places_;
    std::optional<MoviePlace> current_; // the movie that plays, as it would be kept
    QTimer saveTimer_;
};
