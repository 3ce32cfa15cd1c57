#pragma once

#include <QSize>

// How the engine turns each decoded frame into the window's pixels (measured in bench/engine): one
// thread, since helper threads cost more in wake-ups than they save at usual sizes; no dither, which is both
// cheaper and closer to the exact colours; bicubic rather than Lanczos when the picture is enlarged, a little
// softer and a fifth cheaper, and bilinear when it is only made smaller (see PictureScaler). Chroma stays
// bilinear. The benchmark's engine-alone floor converts with the same settings.
inline constexpr const char* FirstScaler = "bicubic";
inline constexpr const char* PictureConversionOptions[][2] = {
    {"zimg-threads", "1"},
    {"zimg-dither", "no"},
    {"zimg-scaler", FirstScaler},
};

// The scaler for frames stored at `stored` and shown at `shown`. Where the picture is only made
// smaller (a 4K movie on a 1080p screen, a 1080p movie beside the panel), the conversion widens its
// filter by the ratio, so bilinear becomes a tent over the pixels each one replaces: no aliasing,
// hardly softer than bicubic there, and some 6% of the whole program cheaper at 2160p30 and 1080p60
// fullscreen. Enlarged on either side, bicubic keeps edges sharper than bilinear would.
inline const char* PictureScaler(QSize stored, QSize shown)
{
    const bool smaller = shown.width() <= stored.width() && shown.height() <= stored.height();
    return smaller && shown != stored && !shown.isEmpty() ? "bilinear" : FirstScaler;
}
