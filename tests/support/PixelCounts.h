#pragma once

class QImage;
class QRect;

// Bright pixels (grey above 200) in an area of a picture, such as the white subtitle text in the
// black band of a screenshot.
int WhitePixels(const QImage& shot, const QRect& area);

// Dark pixels (grey below 100) in an area of a picture, such as a dark box laid over a bright one.
int DarkPixels(const QImage& shot, const QRect& area);
