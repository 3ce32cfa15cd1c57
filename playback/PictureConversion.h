#pragma once

// How the engine turns each decoded frame into the window's pixels (measured in bench/engine): one
// thread, since helper threads cost more in wake-ups than they save at usual sizes; no dither, which is both
// cheaper and closer to the exact colours; bicubic rather than Lanczos when the picture is scaled, a little
// softer and a fifth cheaper. Chroma stays bilinear. The benchmark's engine-alone floor converts with the
// same settings.
inline constexpr const char* PictureConversionOptions[][2] = {
    {"zimg-threads", "1"},
    {"zimg-dither", "no"},
    {"zimg-scaler", "bicubic"},
};
