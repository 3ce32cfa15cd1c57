#pragma once

#include "playback/MediaPlayer.h"

#include <QByteArray>
#include <QList>
#include <QVariant>
#include <functional>

class EngineCore;

// The engine's "track-list" (a list of maps, as EngineCore hands a node) as our tracks; fields of
// another kind than the engine's count as missing.
QList<MovieTrack> TracksOf(const QVariant& trackList);

// The engine's "chapter-list" as our chapters, their times counted from `firstFrame` (the engine's
// time of frame 0) and sorted; entries without a time are left out.
QList<MovieChapter> ChaptersOf(const QVariant& chapterList, double firstFrame);

// Walks the open movie's picture tracks as the engine lists them now, cover pictures left out;
// `track` is given each one's property prefix ("track-list/N/") and returns false to stop.
void ForEachPictureTrack(const EngineCore& core, const std::function<bool(const QByteArray& track)>& track);

// A picture track that is chosen but never produced a picture (a header the decoder refuses).
bool HasUndecodedPicture(const EngineCore& core);
