/*
 * Makes numbered test movies by running a script, and reads a frame's number back by sampling
 * sixteen blocks along the top of the picture.
 */
#include "tests/support/TestMovies.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <stdexcept>

QString MakeTestMovie(const QString& folder, const QString& name, const QString& kind, const QString& size,
                      const QString& rate, int frames)
{
    const QString path = QDir(folder).filePath(name);
    // The name alone decides: the same name with another size or frame count returns the existing
    // file.
    if (QFileInfo::exists(path))
        return path;
    QProcess maker;
    maker.start(QStringLiteral(ZARVIO_SOURCE_DIR "/tools/make-test-movie.sh"),
                {path, kind, size, rate, QString::number(frames)});
    if (!maker.waitForFinished(120000) || maker.exitCode() != 0)
        throw std::runtime_error("could not make the test movie " + path.toStdString() + ": " +
                                 maker.readAllStandardError().toStdString());
    return path;
}

int ReadFrameNumber(const QImage& image, const QRect& area)
{
    if (image.isNull())
        return -1;
    int number = 0;
    const int y = area.y() + area.height() / 16;
    for (int bit = 0; bit < 16; ++bit) {
        // The middle of the block: in an area 320 wide, bit 0 is read at 10 and bit 1 at 30.
        const int x = area.x() + (2 * bit + 1) * area.width() / 32;
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                sum += qGray(image.pixel(x + dx, y + dy));
        // Averaging nine pixels evens out compression noise.
        const int gray = sum / 9;
        if (gray > 64 && gray < 192)
            return -1;
        if (gray <= 64)
            number |= 1 << bit;
    }
    return number;
}
