#pragma once

#include "playback/MediaPlayer.h"

#include <cstdint>

// The design's time format over the engine's clock: positions and lengths in milliseconds or in
// frames of the movie's picture, counted from its first frame (the engine's time of it is frame 0).
// No engine: it holds what the engine told and does the arithmetic. UI thread.
//
// Invariant: at the end (the engine reached it, or a seek to the length or beyond stands there)
// the position is the length, as it is in the design.
class FrameClock
{
public:
    using Format = TMediaPlayer::TimeFormat;

    explicit FrameClock(Format format = Format::Milliseconds) : format_(format) {}

    // A movie is ready: `first` is the engine's time of its first frame, `duration` the engine's
    // time of its end and `fps` its pictures' rate (0: none known, counted at 25 per second).
    void Start(double first, double duration, double fps);
    // The movie is gone; the format stays.
    void Reset() { *this = FrameClock(format_); }

    void SetFormat(Format format) { format_ = format; }
    Format GetFormat() const { return format_; }
    double Fps() const { return fps_; }

    // What the engine says: where it is, and whether it reached the end.
    void SetTime(double seconds) { time_ = seconds; }
    double Time() const { return time_; }
    void SetEof(bool eof) { eof_ = eof; }
    bool Eof() const { return eof_; }
    // A seek to `units` landed: one to the length or beyond stands at the end until the next.
    void Park(int32_t units) { parkedAtEnd_ = units >= Length(); }
    bool AtEnd() const { return eof_ || parkedAtEnd_; }

    // `seconds` of the movie (from its first frame) in the format, to the nearest unit.
    int32_t ToUnits(double seconds) const;
    int32_t Length() const;
    double Seconds() const; // the length
    int32_t Position() const;
    // The engine's time at `units` in the format.
    double TimeAt(int32_t units) const;
    // Whether the engine, asked for `target`, stands past it by more than half a frame.
    bool Beyond(double target) const { return time_ > target + 0.5 / fps_; }

private:
    Format format_ = Format::Milliseconds;
    double t0_ = 0;   // the time of the first frame: frame 0
    double fps_ = 25; // a movie without a picture counts as any file without a known rate
    double duration_ = 0;
    double time_ = 0;
    bool eof_ = false;
    bool parkedAtEnd_ = false;
};
