/*
 * Turns seconds into clock text, with hours once the whole seconds reach 3600 or when asked.
 */
#include "playback/ClockText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

QString ClockText(double seconds, bool hours)
{
    // Negative input becomes 0 first, then the fraction goes: 59.6 gives 59.
    const auto whole = static_cast<int64_t>(std::floor(std::max(seconds, 0.0)));
    const auto twoDigits = [](int64_t value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    if (!hours && whole < 3600)
        return QStringLiteral("%1:%2").arg(whole / 60).arg(twoDigits(whole % 60));
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600)
        .arg(twoDigits(whole / 60 % 60), twoDigits(whole % 60));
}
