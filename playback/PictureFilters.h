#pragma once

#include <QByteArray>

class EngineCore;

// The engine's chain of picture filters for `deinterlace` and the turn upright (`upright`, a
// filter of UprightFilter, empty for none). The deinterlacer works on each frame flagged
// interlaced, as the decoder flags it, and passes the others as they are; it gives one picture a
// frame, so frame numbers keep their meaning. It comes first: the fields are rows of the picture
// as it is stored, before any turn.
QByteArray PictureFilterChain(bool deinterlace, const char* upright);

// Holds the engine's filter chain: the deinterlacer, switched by the user, and the turn upright,
// found for each file. UI thread, from the player's verbs and the engine's event drain.
class PictureFilters
{
public:
    explicit PictureFilters(EngineCore& core) : core_(core) {}

    // The engine was just made, before any file: its chain is set at once, without a turn.
    void Start(bool deinterlace);
    void SetDeinterlace(bool on); // asked of the engine without waiting
    // From the engine's hook before a file's pictures are decoded: set at once. The engine's error
    // code, or 0.
    int SetUpright(const char* filter);

private:
    EngineCore& core_;
    bool deinterlace_ = true;
    const char* upright_ = "";
};
