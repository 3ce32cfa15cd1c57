/*
 * Makes small movies through a script and reads back the frame number painted into their pictures.
 * Movies are built under a temporary name, renamed into the cache when one is set, and copied from
 * there to where the test wants them. Two environment variables steer this: one names the cache
 * folder, the other forbids making anything that is missing from it.
 */
#include "tests/support/TestMovies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <stdexcept>

QString TestMovieCache()
{
    return qEnvironmentVariable("ZARVIO_TEST_MOVIES");
}

bool TestMoviesReady()
{
    // The ready flag counts only together with a cache folder; alone it does not stop movies from
    // being made.
    return !TestMovieCache().isEmpty() &&
           qEnvironmentVariable("ZARVIO_TEST_MOVIES_READY") == QLatin1String("1");
}

void MakeCachedMovie(const QString& path, const QString& name,
                     const std::function<bool(const QString&)>& make)
{
    const QString cache = TestMovieCache();
    // Without a cache both paths are the same, which also skips the copy at the end.
    const QString made = cache.isEmpty() ? path : QDir(cache).filePath(name);
    if (!QFileInfo::exists(made)) {
        if (TestMoviesReady())
            throw std::runtime_error("the test movie " + name.toStdString() + " is not in the movie cache " +
                                     cache.toStdString() +
                                     ": run these tests once without the sanitizer first");
        QDir().mkpath(QFileInfo(made).path());
        // Made beside its place and renamed, so that a test process running at the same time never
        // copies half a movie. The name keeps its extension, which tells the tools the container.
        const QFileInfo place(made);
        const QString partial = place.dir().filePath(
            QStringLiteral(".part%1-").arg(QCoreApplication::applicationPid()) + place.fileName());
        // QFile::rename does not replace an existing file. When another process has put the movie
        // there first, the rename fails, the partial file is dropped and the other's movie is
        // used.
        if (!make(partial) || !QFile::rename(partial, made)) {
            QFile::remove(partial);
            if (!QFileInfo::exists(made))
                throw std::runtime_error("could not make the test movie " + made.toStdString());
        }
    }
    // QFile::copy does not overwrite either, so with a cache `path` must not exist yet.
    if (made != path && !QFile::copy(made, path))
        throw std::runtime_error("could not copy the test movie " + made.toStdString() + " to " +
                                 path.toStdString());
}

QString MakeTestMovie(const QString& folder, const QString& name, const QString& kind, const QString& size,
                      const QString& rate, int frames)
{
    const QString path = QDir(folder).filePath(name);
    // Only the name is compared here: a second call with the same name but another size or rate
    // gets the first movie.
    if (QFileInfo::exists(path))
        return path;
    // Kept in the cache under everything that makes it, and its name, whose extension may choose
    // how it is written.
    const QString cached =
        QStringList{kind, size, QString(rate).replace('/', '_'), QString::number(frames), name}.join('-');
    // With the default arguments, clip.avi is cached as avi-320x240-25-50-clip.avi. A slash in a
    // rate such as 30000/1001 would have read as a folder.
    MakeCachedMovie(path, cached, [&](const QString& into) {
        QProcess maker;
        maker.start(QStringLiteral(ZARVIO_SOURCE_DIR "/tools/make-test-movie.sh"),
                    {into, kind, size, rate, QString::number(frames)});
        if (!maker.waitForFinished(120000) || maker.exitCode() != 0)
            throw std::runtime_error("could not make the test movie " + path.toStdString() + ": " +
                                     maker.readAllStandardError().toStdString());
        return true;
    });
    return path;
}

int ReadFrameNumber(const QImage& image, const QRect& area)
{
    if (image.isNull())
        return -1;
    int number = 0;
    const int y = area.y() + area.height() / 16;
    for (int bit = 0; bit < 16; ++bit) {
        // The middle of block `bit` out of 16: in an area 320 wide, x is 10, 30 and so on up to
        // 310.
        const int x = area.x() + (2 * bit + 1) * area.width() / 32;
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                sum += qGray(image.pixel(x + dx, y + dy));
        // Averaging nine pixels evens out compression noise; the samples reach one pixel around
        // each middle, so the area must lie inside the image.
        const int gray = sum / 9;
        if (gray > 64 && gray < 192)
            return -1;
        // Black blocks 0 and 2 with the rest white give 1 + 4 = 5; an all-white row is frame 0.
        if (gray <= 64)
            number |= 1 << bit;
    }
    return number;
}
