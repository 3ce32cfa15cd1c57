/*
 * Converts the engine's track and chapter nodes into the player's own lists, and looks up picture
 * tracks in the engine directly. The two conversions work only on the QVariant they are given,
 * while the picture walk reads properties through EngineCore index by index, and the check for a
 * chosen picture is built on that walk.
 */
#include "playback/TrackList.h"

#include "playback/EngineCore.h"

#include <QMetaType>
#include <QVariantMap>
#include <algorithm>
#include <utility>

namespace {

QString StringField(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    // QVariant would turn a number into text; checking the kind first makes such a field empty
    // instead.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool FlagField(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.typeId() == QMetaType::Bool && value.toBool();
}

} // namespace

QList<MovieTrack> TracksOf(const QVariant& trackList)
{
    QList<MovieTrack> tracks;
    if (trackList.typeId() != QMetaType::QVariantList)
        return tracks;
    for (const QVariant& entry : trackList.toList()) {
        // An entry that is not a map still yields a track with empty texts and false flags, so the
        // result has as many tracks as the list has entries.
        const QVariantMap map = entry.typeId() == QMetaType::QVariantMap ? entry.toMap() : QVariantMap();
        MovieTrack track;
        if (const QVariant id = map.value(QStringLiteral("id")); id.typeId() == QMetaType::LongLong)
            track.Id = id.toLongLong();
        track.Type = StringField(map, "type");
        track.Language = StringField(map, "lang");
        track.Title = StringField(map, "title");
        track.Selected = FlagField(map, "selected");
        track.Codec = StringField(map, "codec");
        track.Default = FlagField(map, "default");
        tracks << track;
    }
    return tracks;
}

QList<MovieChapter> ChaptersOf(const QVariant& chapterList, double firstFrame)
{
    QList<std::pair<double, QString>> found; // the engine's time and the title
    if (chapterList.typeId() != QMetaType::QVariantList)
        return {};
    for (const QVariant& entry : chapterList.toList()) {
        const QVariantMap map = entry.typeId() == QMetaType::QVariantMap ? entry.toMap() : QVariantMap();
        const QVariant time = map.value(QStringLiteral("time"));
        if (time.typeId() != QMetaType::Double)
            continue;
        QString title = StringField(map, "title");
        if (title == QLatin1String("(unnamed)"))
            title.clear(); // what the engine calls a chapter the movie gives no title
        found.append({time.toDouble(), title});
    }
    // Stable, so chapters at the same time keep the engine's order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<MovieChapter> chapters;
    // With firstFrame 0.08, a chapter at 60.08 lands at 60.0, and one at 0.0 is held at 0.0
    // instead of going negative.
    for (const auto& [time, title] : found)
        chapters << MovieChapter{std::max(time - firstFrame, 0.0), title};
    return chapters;
}

void ForEachPictureTrack(const EngineCore& core, const std::function<bool(const QByteArray& track)>& track)
{
    // A count that cannot be read falls back to 0, so nothing is walked.
    const int64_t count = core.GetInt("track-list/count", 0);
    for (int64_t i = 0; i < count; ++i) {
        const QByteArray prefix = "track-list/" + QByteArray::number(i) + "/";
        if (core.GetString((prefix + "type").constData()) != QLatin1String("video") ||
            core.GetFlag((prefix + "albumart").constData()))
            continue;
        if (!track(prefix))
            return;
    }
}

bool HasUndecodedPicture(const EngineCore& core)
{
    bool found = false;
    ForEachPictureTrack(core, [&](const QByteArray& track) {
        // Overwritten for each track, but the walk stops at the first selected one, so the last
        // value is the answer.
        found = core.GetFlag((track + "selected").constData());
        return !found;
    });
    return found;
}
