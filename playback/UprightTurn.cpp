#include "playback/UprightTurn.h"

#include "playback/EngineCore.h"
#include "playback/PictureFilters.h"
#include "playback/TrackList.h"

#include <optional>

const char* UprightFilter(int64_t degrees)
{
    switch ((degrees % 360 + 360) % 360) {
    case 90:
        return "transpose=clock";
    case 180:
        return "hflip,vflip";
    case 270:
        return "transpose=cclock";
    default:
        return "";
    }
}

void UprightTurn::Watch()
{
    core_.AddHook("on_preloaded", [this] { Turn(); });
}

// The picture track the engine will choose is not marked selected yet: it takes the one marked
// default, else the first one (cover pictures are never stored turned).
int64_t UprightTurn::StoredRotation() const
{
    std::optional<int64_t> chosen;
    std::optional<int64_t> first;
    ForEachPictureTrack(core_, [&](const QByteArray& track) {
        const int64_t rotation = core_.GetInt((track + "demux-rotation").constData(), 0);
        if (core_.GetFlag((track + "default").constData())) {
            chosen = rotation;
            return false;
        }
        if (!first)
            first = rotation;
        return true;
    });
    return chosen.value_or(first.value_or(0));
}

// The engine goes on once this returns, turned or not: a failure is only noted.
void UprightTurn::Turn()
{
    const char* filter = UprightFilter(StoredRotation());
    if (*filter == 0)
        return;
    if (const int rc = filters_.SetUpright(filter); rc < 0)
        core_.NoteError(QStringLiteral("[zarvio] the picture cannot be turned upright: %1")
                            .arg(EngineCore::ErrorText(rc)));
}
