#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// A movie's frame positions as the time people read and type. Every time of one movie has the same
// form: "1:23" in a movie shorter than an hour, "0:01:23" in one of an hour or more.
//
// A frame's time is the whole seconds at its middle, and a typed time goes to the frame that
// starts nearest to it, so that the frame a typed time lands on shows that time again, also at a
// frame rate such as 23.976.
class MovieTime
{
public:
    MovieTime() = default; // no movie, or one of no known rate: no times
    MovieTime(double frameRate, int32_t length);

    bool Known() const { return frameRate_ > 0; }
    int32_t Length() const { return length_; }

    // The time of `frame`; empty when not known.
    QString ClockOf(int32_t frame) const;
    // The frame of `seconds` within the movie, from 0 to Length (a time beyond the end: the end).
    int32_t FrameAt(double seconds) const;

private:
    int64_t SecondsOf(int32_t frame) const;

    double frameRate_ = 0;
    int32_t length_ = 0;
};

// A time as a user types it: "1:23:45" (hours, minutes, seconds), "83:45" (minutes, seconds) or
// "5025" (seconds), blanks around it allowed; the seconds may have a fraction ("12.5" or "12,5").
// Minutes and seconds after a colon are below 60. Nothing when the text is no such time.
std::optional<double> ReadTypedTime(QStringView text);
