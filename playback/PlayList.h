#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "subtitles/FindSubtitleBeside.h"

// Paths are bytes, as the command line and the file system give them.

// A movie to play and the subtitle file that goes with it; empty for the one of its name beside
// it, if there is one.
struct PlayItem
{
    std::string Movie;
    std::string Subtitles;

    bool operator==(const PlayItem&) const = default;
};

// Files named together, in any order, sorted into movies and their subtitle files. The movies
// keep their order. A subtitle file goes with the movie whose name (up to its last ".") begins
// its own ("film.avi" takes "film.srt" and "film.en.srt"), otherwise with the movie named last
// before it, otherwise with the first movie. A movie takes one subtitle file: the first of its
// name, else the first that comes to it by place; the others, and subtitle files without any
// movie, are left over.
struct PairedFiles
{
    std::vector<PlayItem> Movies;
    std::vector<std::string> LeftOver;
};
PairedFiles PairFiles(const std::vector<std::string>& files,
                      const std::function<bool(const std::string&)>& isSubtitle = IsSubtitleFile);

// Sorts paths by their file names as file managers show them: numbers by their value ("2" before
// "10"), letters without regard to case.
void SortNaturally(std::vector<std::string>& paths);

// The movie `step` places after (a negative step: before) `movie` among the movies of its folder
// in that order; empty at either end, or when the folder cannot be read. Movies are the files
// with the extensions the movie dialog offers.
std::string MovieBesideInFolder(const std::string& movie, int step);

// What next and previous play: several movies named together are played in their order; a movie
// opened alone steps through the movies of its folder.
class PlayList
{
public:
    // The movies to play, the first of them now.
    void Set(std::vector<PlayItem> items);
    // The movie to play now; none before Set, or after Set with no movies.
    std::optional<PlayItem> Current() const;
    // Whether the movie playing is the list's current one; one opened some other way is not.
    bool Holds(const std::string& movie) const;
    // The item `step` places from the current one, which it becomes; none at either end, and then
    // nothing changes.
    std::optional<PlayItem> Step(int step);
    // Whether Step(step) would find a movie; a movie alone looks in its folder.
    bool CanStep(int step) const;
    // Whether a list of several movies has one after the current: the end of a movie goes on to it.
    bool HasNextInList() const;

private:
    std::vector<PlayItem> items_;
    size_t current_ = 0;
};
