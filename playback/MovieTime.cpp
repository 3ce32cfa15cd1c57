/*
 * Converts frames to clock text, and typed text to seconds and on to a frame. ReadTypedTime splits
 * at colons and leaves the parts to Seconds and WholeNumber; FrameAt takes such seconds to a frame
 * within the movie. Text that is no time gives an empty optional.
 */
#include "playback/MovieTime.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "playback/ClockText.h"

// An unusable rate (zero, negative, infinite, not a number) becomes 0, so Known is false;
// SecondsOf divides by the rate, so Known must be asked first.
MovieTime::MovieTime(double frameRate, int32_t length)
    : frameRate_(frameRate > 0 && std::isfinite(frameRate) ? frameRate : 0), length_(std::max(length, 0))
{}

int64_t MovieTime::SecondsOf(int32_t frame) const
{
    // At 23.976 frames per second, 83 seconds go to frame 1990, which starts at 82.9997 s; the
    // half frame makes it read 83, not 82.
    return static_cast<int64_t>(std::floor((std::max(frame, 0) + 0.5) / frameRate_));
}

QString MovieTime::ClockOf(int32_t frame) const
{
    if (!Known())
        return {};
    return ClockText(static_cast<double>(SecondsOf(frame)), SecondsOf(length_) >= 3600);
}

int32_t MovieTime::FrameAt(double seconds) const
{
    if (!Known() || !(seconds > 0))
        return 0;
    const double frame = std::round(seconds * frameRate_);
    // Compared as a double first: a huge time would overflow the cast to int32_t.
    return frame >= length_ ? length_ : static_cast<int32_t>(frame);
}

namespace {

// Digits only, and not so many that the number stops being a time anyone types.
std::optional<int64_t> WholeNumber(QStringView part)
{
    if (part.isEmpty() || part.size() > 9)
        return std::nullopt;
    int64_t value = 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// Seconds, with a fraction after a point or a comma (the decimal sign of many languages).
std::optional<double> Seconds(QStringView part)
{
    // With both signs present, the left part still holds one of them and WholeNumber refuses it.
    const qsizetype sign = std::max(part.indexOf(QLatin1Char('.')), part.indexOf(QLatin1Char(',')));
    if (sign < 0) {
        const std::optional<int64_t> whole = WholeNumber(part);
        return whole ? std::optional<double>(static_cast<double>(*whole)) : std::nullopt;
    }
    const std::optional<int64_t> whole = WholeNumber(part.left(sign));
    const QStringView fractionDigits = part.mid(sign + 1);
    const std::optional<int64_t> fraction = WholeNumber(fractionDigits);
    if (!whole || !fraction)
        return std::nullopt;
    return static_cast<double>(*whole) +
           static_cast<double>(*fraction) / std::pow(10.0, fractionDigits.size());
}

} // namespace

std::optional<double> ReadTypedTime(QStringView text)
{
    const QList<QStringView> parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 3)
        return std::nullopt;
    const std::optional<double> seconds = Seconds(parts.back());
    if (!seconds || (parts.size() > 1 && *seconds >= 60))
        return std::nullopt;
    double total = *seconds;
    double unit = 60;
    for (qsizetype i = parts.size() - 2; i >= 0; --i, unit *= 60) {
        const std::optional<int64_t> value = WholeNumber(parts[i]);
        // Only the leftmost part may exceed 59: "83:45" gives 45 + 83 * 60 = 5025.
        if (!value || (i > 0 && *value >= 60))
            return std::nullopt;
        total += static_cast<double>(*value) * unit;
    }
    return total;
}
