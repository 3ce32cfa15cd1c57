#include "app/FileDrops.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "core/ErrorBox.h"
#include "panel/ControlPanel.h"
#include "playback/MovieOperations.h"
#include "subtitles/FindSubtitleBeside.h"

namespace {

// Remote URLs are skipped one by one, so a mixed drag still yields its local files; an empty list
// means there is nothing to take.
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
    // Subtitle files are known by their extension or by their text, as the subtitle reader takes
    // them (a MicroDVD ".txt", MPL2, TMPlayer): one that is not must never replace the movie.
    std::vector<std::string> files;
    std::vector<std::string> subtitles;
    for (const QString& path : paths) {
        files.push_back(Bytes(path));
        if (IsSubtitleFile(files.back()))
            subtitles.push_back(files.back());
    }
    if (subtitles.size() == files.size()) {
        program_.Movies->LoadSubtitlesForMovie(subtitles.front());
        return;
    }
    // Movies, with or without their subtitle files: several become the play list.
    OpenFileList(program_, files, [form1 = program_.Form1] { form1->ShowOpenedMovie(); });
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = LocalFiles(drop->mimeData());
        // Returning false leaves the event to the watched window itself.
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
