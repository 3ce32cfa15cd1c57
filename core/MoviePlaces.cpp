/*
 * Keeps a list of where movies were left in memory and merges it into a JSON file on request. The
 * constructor loads the file into places_, which Find and Recent answer from. Put and Clear alter
 * places_ at once and also record what they did in changed_ and clearedAt_. Save reads the file
 * again under a lock, has Merge replay that record over it, and writes the result; only a
 * successful write empties the record, so a failed one can be repeated.
 */
#include "core/MoviePlaces.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <algorithm>
#include <ostream>

namespace {

// Another player holds the lock only while it writes a few kilobytes.
constexpr int LockWaitMs = 5000;

// Values at their default are left out and FromJson restores them; track 0 is a real choice, so
// only negative tracks are omitted.
QJsonObject ToJson(const MoviePlace& place)
{
    QJsonObject object{
        {QStringLiteral("path"), place.path},
        {QStringLiteral("size"), static_cast<qint64>(place.size)},
        {QStringLiteral("frame"), place.frame},
        {QStringLiteral("left"), static_cast<qint64>(place.leftAt)},
    };
    if (place.subtitleDelay != 0)
        object.insert(QStringLiteral("subtitleDelay"), place.subtitleDelay);
    if (place.soundDelayMs != 0)
        object.insert(QStringLiteral("soundDelayMs"), place.soundDelayMs);
    if (!place.subtitleFile.isEmpty())
        object.insert(QStringLiteral("subtitleFile"), place.subtitleFile);
    if (place.soundTrack >= 0)
        object.insert(QStringLiteral("soundTrack"), place.soundTrack);
    if (place.subtitleTrack >= 0)
        object.insert(QStringLiteral("subtitleTrack"), place.subtitleTrack);
    return object;
}

// A missing or mistyped size or frame reads as -1 and a missing path as empty, so such an entry,
// or one that is no object at all, is rejected; the other fields fall back to their defaults.
std::optional<MoviePlace> FromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    MoviePlace place;
    place.path = object.value(QStringLiteral("path")).toString();
    place.size = object.value(QStringLiteral("size")).toInteger(-1);
    place.frame = object.value(QStringLiteral("frame")).toInt(-1);
    place.leftAt = object.value(QStringLiteral("left")).toInteger(0);
    place.subtitleDelay = object.value(QStringLiteral("subtitleDelay")).toInt(0);
    place.soundDelayMs = object.value(QStringLiteral("soundDelayMs")).toInt(0);
    place.subtitleFile = object.value(QStringLiteral("subtitleFile")).toString();
    place.soundTrack = object.value(QStringLiteral("soundTrack")).toInt(-1);
    place.subtitleTrack = object.value(QStringLiteral("subtitleTrack")).toInt(-1);
    if (!QDir::isAbsolutePath(place.path) || place.size < 0 || place.frame < 0)
        return std::nullopt;
    return place;
}

bool SameMovie(const MoviePlace& a, const MoviePlace& b)
{
    return a.path == b.path && a.size == b.size;
}

void NewestFirst(std::vector<MoviePlace>& places)
{
    // Sorting comes before the cut so that the oldest go; being stable, it leaves a place that Put
    // has just inserted in front ahead of others with the same time.
    std::stable_sort(places.begin(), places.end(),
                     [](const MoviePlace& a, const MoviePlace& b) { return a.leftAt > b.leftAt; });
    if (places.size() > MoviePlaces::MostEntries)
        places.resize(MoviePlaces::MostEntries);
}

} // namespace

MoviePlaces::MoviePlaces(const QString& path, std::ostream& errors) : path_(path), errors_(errors)
{
    places_ = Read(true);
}

std::vector<MoviePlace> MoviePlaces::Read(bool sayDamage)
{
    QFile file(path_);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        if (sayDamage)
            errors_ << "zarvio: " << path_.toStdString()
                    << " cannot be read: no movie goes on where it was left.\n";
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        if (sayDamage) {
            const QString aside = path_ + QStringLiteral(".damaged");
            QFile::remove(aside);
            const bool kept = QFile::rename(path_, aside);
            errors_ << "zarvio: " << path_.toStdString() << " is damaged: no movie goes on where it was left"
                    << (kept ? ", and the damaged file is kept as " + aside.toStdString() : std::string())
                    << ".\n";
        }
        return {};
    }
    std::vector<MoviePlace> places;
    for (const QJsonValue& value : document.object().value(QStringLiteral("movies")).toArray())
        if (const std::optional<MoviePlace> place = FromJson(value))
            places.push_back(*place);
    NewestFirst(places);
    return places;
}

std::optional<MoviePlace> MoviePlaces::Find(const QString& path, int64_t size) const
{
    const auto found = std::find_if(places_.begin(), places_.end(), [&](const MoviePlace& place) {
        return place.path == path && place.size == size;
    });
    return found == places_.end() ? std::nullopt : std::optional(*found);
}

std::vector<MoviePlace> MoviePlaces::Recent(int count) const
{
    // A negative count would turn into a huge size_t, so it is raised to 0 first; with 5 places, a
    // count of 10 gives 5 and -1 gives none.
    return {places_.begin(), places_.begin() + std::min<size_t>(places_.size(), std::max(count, 0))};
}

void MoviePlaces::Put(const MoviePlace& place)
{
    const auto same = [&](const MoviePlace& kept) { return SameMovie(kept, place); };
    std::erase_if(places_, same);
    places_.insert(places_.begin(), place);
    NewestFirst(places_);
    // One entry per movie: a later Put replaces the earlier one waiting to be saved.
    std::erase_if(changed_, same);
    changed_.push_back(place);
}

void MoviePlaces::Clear()
{
    places_.clear();
    changed_.clear();
    // The time stands in for the entries in the file, which Merge drops up to and including it:
    // cleared at 5000, one left at 5000 goes and one left at 5001 stays.
    clearedAt_ = QDateTime::currentMSecsSinceEpoch();
}

void MoviePlaces::Merge(std::vector<MoviePlace>& into) const
{
    if (clearedAt_)
        std::erase_if(into, [this](const MoviePlace& place) { return place.leftAt <= *clearedAt_; });
    // These were all put after the last Clear, which empties changed_, so they are laid on after
    // the time filter and are not subject to it.
    for (const MoviePlace& place : changed_) {
        std::erase_if(into, [&](const MoviePlace& kept) { return SameMovie(kept, place); });
        into.push_back(place);
    }
    NewestFirst(into);
}

bool MoviePlaces::Save()
{
    if (changed_.empty() && !clearedAt_)
        return true;
    const auto cannot = [this](const char* why) {
        errors_ << "zarvio: " << path_.toStdString() << " cannot be written (" << why
                << "): where the movies were left is kept for this run only.\n";
        return false;
    };
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return cannot("no folder");
    // Held until return, so no other player's Save can come between the read and the replacement.
    // The folder is made first because the lock file lies in it too.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        return cannot("locked");
    std::vector<MoviePlace> merged = Read(false);
    Merge(merged);
    QJsonArray movies;
    for (const MoviePlace& place : merged)
        movies.append(ToJson(place));
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("movies"), movies}}).toJson()) < 0 ||
        !file.commit())
        return cannot(file.errorString().toUtf8().constData());
    // From here Find and Recent also see what other players saved.
    places_ = std::move(merged);
    changed_.clear();
    clearedAt_.reset();
    return true;
}
