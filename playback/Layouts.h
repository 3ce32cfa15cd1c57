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

// Where the letterbox layout puts the picture in a window of the given size: full width, centred
// vertically; and the band it gives loaded subtitles: the space under the picture, at least 73.
struct LetterboxPlacement
{
    QRect picture;
    int32_t band = 0;
};
LetterboxPlacement PlaceLetterbox(int32_t windowWidth, int32_t windowHeight, int32_t screenHeight,
                                  int32_t movieWidth, int32_t movieHeight);

// The pan and scan picture: the screen's height less 45 pixels, centred horizontally, cut off at
// both sides when it is wider than the screen.
QRect PlacePanAndScan(int32_t screenWidth, int32_t screenHeight, int32_t movieWidth, int32_t movieHeight);

// Aspect arithmetic: the quotient of two integers first, then its product with a third, rounded
// to the nearest integer with halves going to the even neighbour.
int32_t ScaleRoundHalfEven(int32_t factor, int32_t numerator, int32_t denominator);
// Centring offsets truncate toward zero: -51 gives -25.
inline int32_t CentreOffset(int32_t difference)
{
    return difference / 2;
}
