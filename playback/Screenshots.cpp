#include "playback/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

#include "core/ErrorBox.h"
#include "core/UserPrompts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"

namespace {

// More copies of one frame's name than anyone keeps; past them something else is wrong.
constexpr int MostCopies = 1000;

} // namespace

QString ScreenshotName(const QString& movie, int64_t milliseconds, int copy)
{
    const int64_t ms = std::max<int64_t>(milliseconds, 0);
    QString name = QStringLiteral("%1 %2-%3-%4.%5")
                       .arg(QFileInfo(movie).completeBaseName())
                       .arg(ms / 3600000)
                       .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
                       .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                       .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    if (copy > 1)
        name += QStringLiteral(" (%1)").arg(copy);
    return name + QStringLiteral(".png");
}

MovieScreenshots::MovieScreenshots(TMediaPlayer& player, TForm2& window, UserPrompts& prompts, QString folder,
                                   QObject* parent)
    : QObject(parent), player_(player), window_(window), prompts_(prompts), folder_(std::move(folder))
{
    // Queued: the engine tells from inside its event drain, which an error box must not re-enter.
    connect(&player_, &TMediaPlayer::ScreenshotWritten, this, &MovieScreenshots::Written,
            Qt::QueuedConnection);
}

QString MovieScreenshots::Folder() const
{
    if (!folder_.isEmpty())
        return folder_;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
        .filePath(QStringLiteral("Zarvio"));
}

void MovieScreenshots::Take()
{
    if (!player_.IsOpen() || !player_.HasVideo()) {
        window_.ShowNote(tr("No picture to save"));
        return;
    }
    const QString folder = Folder();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
        prompts_.ShowError(ErrorBoxText(tr("The screenshot was not saved: the folder %1 cannot be written to")
                                            .arg(QDir::toNativeSeparators(folder))));
        return;
    }
    const double fps = player_.FrameRate();
    const auto milliseconds =
        fps > 0 ? static_cast<int64_t>(std::llround(player_.Position() * 1000.0 / fps)) : int64_t{0};
    // Hidden, and named for this process and request, so that no other file is ever written over.
    const QString part = QDir(folder).filePath(
        QStringLiteral(".zarvio-%1-%2.png").arg(QCoreApplication::applicationPid()).arg(++count_));
    QFile::remove(part); // a leftover of an earlier run with this process id
    pending_.insert(part, Shot{QFile::decodeName(QByteArray::fromStdString(player_.FileName)), milliseconds});
    if (!player_.SaveScreenshot(part))
        pending_.remove(part);
}

void MovieScreenshots::Written(const QString& part, bool ok)
{
    const auto found = pending_.constFind(part);
    if (found == pending_.constEnd())
        return;
    const Shot shot = found.value();
    pending_.erase(found);
    const QDir folder = QFileInfo(part).dir();
    if (ok) {
        // The first free name; rename never replaces a file that is there.
        for (int copy = 1; copy <= MostCopies; ++copy) {
            const QString target = folder.filePath(ScreenshotName(shot.movie, shot.milliseconds, copy));
            if (QFile::exists(target))
                continue;
            if (QFile::rename(part, target)) {
                window_.ShowNote(tr("Screenshot saved: %1").arg(QFileInfo(target).fileName()));
                return;
            }
        }
    }
    QFile::remove(part);
    prompts_.ShowError(ErrorBoxText(tr("The screenshot was not saved in %1: it could not be written, perhaps "
                                       "for want of room on the disk")
                                        .arg(QDir::toNativeSeparators(folder.path()))));
}
