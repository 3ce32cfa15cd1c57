#pragma once

#include <QString>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

// A movie as it was last left: where, and what the user had set for it.
struct MoviePlace
{
    QString path;              // absolute
    int64_t size = 0;          // in bytes: a file replaced by another of the same name starts anew
    int32_t frame = 0;         // where it goes on; 0: from the start
    int64_t leftAt = 0;        // milliseconds since the epoch; the newest are the recent files
    int32_t subtitleDelay = 0; // frames, applied
    int32_t soundDelayMs = 0;
    QString subtitleFile;   // the subtitle file it played with; empty: none
    int soundTrack = -1;    // the sound track chosen, by its place among the movie's; -1: the engine's
    int subtitleTrack = -1; // the movie's own subtitle track shown; -1: the file, or none
};

// The movies played, newest first, kept in a JSON file a person can read, at most MostEntries (the
// oldest go). Changes are held until Save, which takes the file's lock, reads what another player
// may have written meanwhile, lays this one's changes over it and replaces the file whole; so two
// players that save at once both keep their movies. A file that cannot be read or is damaged is
// said in one line on `errors` and this player starts with no movies (a damaged file is kept
// beside, with ".damaged" added to its name); one that cannot be written is said once per save.
class MoviePlaces
{
public:
    static constexpr int MostEntries = 300;

    MoviePlaces(const QString& path, std::ostream& errors);

    std::optional<MoviePlace> Find(const QString& path, int64_t size) const;
    // Newest first; at most `count`.
    std::vector<MoviePlace> Recent(int count) const;
    // Enters `place`, in place of what was kept of the same movie.
    void Put(const MoviePlace& place);
    // Forgets every movie, those another player kept so far too.
    void Clear();
    // False when the file could not be written; the changes are kept for the next try.
    bool Save();

    const QString& Path() const { return path_; }

private:
    // What is in the file now; nothing when it cannot be read.
    std::vector<MoviePlace> Read(bool sayDamage);
    void Merge(std::vector<MoviePlace>& into) const;

    QString path_;
    std::ostream& errors_;
    std::vector<MoviePlace> places_; // newest first
    std::vector<MoviePlace> changed_;
    std::optional<int64_t> clearedAt_;
};
