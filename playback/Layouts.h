#pragma once

#include <QRect>
#include <cstdint>

struct Program;

// The movie window's screen layouts. None of them shows, hides or raises the window.
void ApplyWindowedLayout(Program& program);
void ApplyLetterboxLayout(Program& program);
void ApplyPanAndScanLayout(Program& program);
void EnterFullscreenFromCommandLine(Program& program);
bool ToggleFullscreen(Program& program); // false when refused: no movie window shown

// Aspect arithmetic: the quotient of two integers first, then its product with a third, rounded
// to the nearest integer with halves going to the even neighbour.
int32_t ScaleRoundHalfEven(int32_t factor, int32_t numerator, int32_t denominator);
// Centring offsets truncate toward zero: -51 gives -25.
inline int32_t CentreOffset(int32_t difference)
{
    return difference / 2;
}
