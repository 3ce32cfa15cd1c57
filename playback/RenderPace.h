#pragma once

// How long the renderer's frames take against the time each is shown, and what follows from it:
// whether frames are quick enough to be drawn while the UI thread's paint waits for them, and when
// the conversion should use more threads.
class RenderPace
{
public:
    // Notes a new frame that took `seconds` to render and is shown for `period` seconds (0 while
    // unknown, when nothing is concluded). True once: the first time frames keep taking over half
    // their time, when the conversion should use more threads.
    bool Note(double seconds, double period);

    // Frames render well inside their time: a paint may wait for one.
    bool Quick() const { return quick_; }

private:
    int slowFrames_ = 0; // frames in a row that took more than half their time
    bool toldSlow_ = false;
    int quickFrames_ = 0; // frames in a row that took well under their time
    int longFrames_ = 0;  // frames in a row that took too long to be waited for
    bool quick_ = false;
};
