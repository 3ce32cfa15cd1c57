#include "tests/support/TestMovies.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

QString MakeTestMovie(const QString& folder, const QString& name, const QString& kind, const QString& size,
                      const QString& rate, int frames)
{
    const QString path = QDir(folder).filePath(name);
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
