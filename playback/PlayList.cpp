/*
 * Pairs files named together into movies with subtitles, and steps from movie to movie. PlayList
 * steps by index when it holds several items; with a single item it lists that movie's folder
 * anew, sorts the names and replaces the item with the neighbour found. Both ways refuse a step of
 * 0 or one past either end by returning nothing, and leave the list unchanged then. PairFiles
 * works in two passes, by name and then by place, because a match by name must win over the order
 * of naming.
 */
#include "playback/PlayList.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <filesystem>

#include "core/FilePaths.h"
#include "core/OpenDialog.h"
#include "subtitles/FindSubtitleBeside.h"

namespace {

// "film.en.avi" gives "film.en". A name whose only dot is its first character is kept whole, so
// the stem is not empty for it.
std::string Stem(const std::string& path)
{
    const std::string name = FileNamePart(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Changes only the ASCII letters; the other bytes, such as those of UTF-8 characters, pass through
// whatever the locale.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// The extensions of the movie dialog's first filter line, lower case with their dot.
std::vector<std::string> MovieExtensions()
{
    std::vector<std::string> extensions;
    const QStringList parts = MovieFileFilter().split(QLatin1Char('|'));
    if (parts.size() < 2)
        return extensions;
    // A pattern "*.avi" loses its star and is stored as ".avi", the form HasMovieExtension cuts
    // from a name.
    for (const QString& pattern : parts[1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (pattern.startsWith(QLatin1String("*.")))
            extensions.push_back(Lower(pattern.mid(1).toStdString()));
    return extensions;
}

bool HasMovieExtension(const std::string& name, const std::vector<std::string>& extensions)
{
    const size_t dot = name.rfind('.');
    return dot != std::string::npos &&
           std::find(extensions.begin(), extensions.end(), Lower(name.substr(dot))) != extensions.end();
}

} // namespace

PairedFiles PairFiles(const std::vector<std::string>& files,
                      const std::function<bool(const std::string&)>& isSubtitle)
{
    PairedFiles paired;
    std::vector<std::pair<std::string, size_t>> subtitles; // with the number of movies named before it
    for (const std::string& file : files) {
        if (isSubtitle(file))
            subtitles.emplace_back(file, paired.Movies.size());
        else
            paired.Movies.push_back({file, {}});
    }
    std::vector<PlayItem>& movies = paired.Movies;
    // Names first, whatever the order: a subtitle file named before its movie's still goes to it.
    std::vector<bool> placed(subtitles.size(), false);
    for (size_t i = 0; i < subtitles.size(); ++i) {
        const std::string name = FileNamePart(subtitles[i].first);
        for (PlayItem& movie : movies) {
            const std::string stem = Stem(movie.Movie);
            // The dot right after the stem is required: "film.en.srt" fits the stem "film",
            // "film2.srt" does not. A movie that already has subtitles is passed over, so the
            // first file of its name wins.
            if (movie.Subtitles.empty() && name.starts_with(stem) && name.size() > stem.size() &&
                name[stem.size()] == '.') {
                movie.Subtitles = subtitles[i].first;
                placed[i] = true;
                break;
            }
        }
    }
    for (size_t i = 0; i < subtitles.size(); ++i) {
        if (placed[i])
            continue;
        const auto& [subtitle, moviesBefore] = subtitles[i];
        // For a.avi, x.srt, b.avi the count stored with x.srt is 1, which gives index 0, a.avi. A
        // count of 0 also gives index 0, the first movie.
        PlayItem* movie = movies.empty() ? nullptr : &movies[moviesBefore > 0 ? moviesBefore - 1 : 0];
        if (movie != nullptr && movie->Subtitles.empty())
            movie->Subtitles = subtitle;
        else
            paired.LeftOver.push_back(subtitle);
    }
    return paired;
}

void SortNaturally(std::vector<std::string>& paths)
{
    // The C locale's collator only compares code points, numbers included: take English there.
    const QLocale system;
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(paths.begin(), paths.end(), [&collator](const std::string& a, const std::string& b) {
        const std::string nameA = FileNamePart(a);
        const std::string nameB = FileNamePart(b);
        const int order = collator.compare(DisplayName(nameA), DisplayName(nameB));
        // Names differing only in case compare equal, so their bytes decide and the order does not
        // depend on how the folder was read. Equal names from different folders stay in the order
        // given.
        return order != 0 ? order < 0 : nameA < nameB;
    });
}

std::string MovieBesideInFolder(const std::string& movie, int step)
{
    const size_t slash = movie.rfind('/');
    // The folder keeps its slash, so joining it to a name gives a full path again. Without a slash
    // it stays empty: "." is read instead, but the result remains a bare name.
    const std::string folder = slash == std::string::npos ? std::string() : movie.substr(0, slash + 1);
    const std::string movieName = movie.substr(folder.size());
    const std::vector<std::string> extensions = MovieExtensions();

    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? std::string(".") : folder, error);
    if (error)
        return {};
    std::vector<std::string> names{movieName}; // listed even when its extension is not a usual one
    for (const std::filesystem::directory_entry& entry : entries) {
        std::string name = entry.path().filename().string();
        std::error_code statError;
        // The movie itself is skipped because it is already in the list. An entry whose type
        // cannot be read counts as no regular file.
        if (name != movieName && HasMovieExtension(name, extensions) && entry.is_regular_file(statError))
            names.push_back(std::move(name));
    }
    SortNaturally(names);
    // The name was put in above, so it is always found. With 1.avi, 2.avi and 10.avi, a step of 1
    // from 2.avi goes from index 1 to 2, 10.avi; a step of 2 gives 3, past the end.
    const auto here = std::find(names.begin(), names.end(), movieName) - names.begin();
    const auto there = here + step;
    if (step == 0 || there < 0 || there >= static_cast<std::ptrdiff_t>(names.size()))
        return {};
    return folder + names[static_cast<size_t>(there)];
}

void PlayList::Set(std::vector<PlayItem> items)
{
    items_ = std::move(items);
    current_ = 0;
}

std::optional<PlayItem> PlayList::Current() const
{
    // This bound also covers the empty list, where current_ is 0.
    if (current_ >= items_.size())
        return std::nullopt;
    return items_[current_];
}

bool PlayList::Holds(const std::string& movie) const
{
    // The paths are compared byte for byte: another spelling of the same file's path does not
    // match.
    return current_ < items_.size() && items_[current_].Movie == movie;
}

std::optional<PlayItem> PlayList::Step(int step)
{
    if (items_.empty())
        return std::nullopt;
    if (items_.size() == 1) {
        std::string beside = MovieBesideInFolder(items_[0].Movie, step);
        if (beside.empty())
            return std::nullopt;
        // The list stays one movie long, so the next step starts from this one. The subtitles are
        // cleared, as they belonged to the movie before.
        items_[0] = {std::move(beside), {}};
        return items_[0];
    }
    // Signed, so that a step back from index 0 gives -1 and is refused instead of wrapping to a
    // huge index.
    const auto there = static_cast<std::ptrdiff_t>(current_) + step;
    if (step == 0 || there < 0 || there >= static_cast<std::ptrdiff_t>(items_.size()))
        return std::nullopt;
    current_ = static_cast<size_t>(there);
    return items_[current_];
}

bool PlayList::CanStep(int step) const
{
    // Reads and sorts the folder on each call, unlike the plain index test for a longer list.
    if (items_.size() == 1)
        return !MovieBesideInFolder(items_[0].Movie, step).empty();
    const auto there = static_cast<std::ptrdiff_t>(current_) + step;
    return step != 0 && there >= 0 && there < static_cast<std::ptrdiff_t>(items_.size());
}

bool PlayList::HasNextInList() const
{
    // A movie opened alone gives false even when its folder holds more: the folder is not looked
    // at here.
    return items_.size() > 1 && current_ + 1 < items_.size();
}
