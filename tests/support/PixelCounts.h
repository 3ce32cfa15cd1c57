#pragma once

class QImage;
class QRect;

// Bright pixels (grey above 200) in an area of a picture, such as the white subtitle text in the
// black band of a screenshot.
int WhitePixels(const QImage& shot, const QRect& area);
