#pragma once

#include <QString>

// Generates a small test movie with tools/make-test-movie.sh (every frame shows its number as a
// row of blocks) into the given folder and returns its path. Movies are made once per test run
// and kept by name.
QString MakeTestMovie(const QString& folder, const QString& name, const QString& kind = QStringLiteral("avi"),
                      const QString& size = QStringLiteral("320x240"),
                      const QString& rate = QStringLiteral("25"), int frames = 50);

class QImage;
class QRect;

// Reads the frame number a test movie shows in the given area of a picture: block i of the row
// across its top is black when bit i is set. Returns -1 when a block is neither clearly black nor
// clearly white.
int ReadFrameNumber(const QImage& image, const QRect& area);
