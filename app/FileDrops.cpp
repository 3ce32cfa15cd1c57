#include "app/FileDrops.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "app/Program.h"
#include "core/ErrorBox.h"
#include "panel/ControlPanel.h"
#include "playback/MovieOperations.h"
#include "subtitles/FindSubtitleBeside.h"

namespace {

QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

std::string Bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

FileDrops::FileDrops(Program& program, QObject* parent) : QObject(parent), program_(program)
{}

void FileDrops::Drop(const QStringList& paths)
{
    QString movie;
    QString subtitles;
    for (const QString& path : paths) {
        QString& slot = HasSubtitleExtension(Bytes(path)) ? subtitles : movie;
        if (slot.isEmpty())
            slot = path;
    }
    if (!movie.isEmpty()) {
        // A movie alone takes the subtitle file of its name beside it, if there is one.
        const std::string subtitleFile =
            subtitles.isEmpty() ? FindSubtitleBeside(Bytes(movie)) : Bytes(subtitles);
        program_.Movies->OpenFiles(Bytes(movie), subtitleFile,
                                   [form1 = program_.Form1] { form1->ShowOpenedMovie(); });
    } else if (!subtitles.isEmpty()) {
        program_.Movies->LoadSubtitlesForMovie(Bytes(subtitles));
    }
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = LocalFiles(drop->mimeData());
        if (paths.isEmpty())
            return false;
        drop->acceptProposedAction();
        RunHandler(*program_.Prompts, [&] { Drop(paths); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
