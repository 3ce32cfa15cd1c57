#pragma once

#include <cstdint>

class EngineCore;
class PictureFilters;

// The filter that turns a picture stored with a clockwise rotation of `degrees` upright; empty for
// none or for an angle that is not a quarter turn.
const char* UprightFilter(int64_t degrees);

// Turns a movie's pictures upright by a filter, once the engine knows the file's tracks and before
// it decodes a picture: the software renderer cannot turn them itself (see the "video-rotate"
// option). UI thread, from the engine's event drain.
class UprightTurn
{
public:
    UprightTurn(EngineCore& core, PictureFilters& filters) : core_(core), filters_(filters) {}

    // Asks the engine, just made, to stop for the turn before every file's pictures are decoded.
    void Watch();

private:
    // The rotation stored with the picture track the engine will choose.
    int64_t StoredRotation() const;
    void Turn();

    EngineCore& core_;
    PictureFilters& filters_; // the turn joins the engine's chain of picture filters
};
