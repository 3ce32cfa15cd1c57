#include "core/WholeFileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system follows in a path before it gives up (ELOOP).
constexpr int MostLinks = 40;

// What the link at `path` says, as written in it; empty when it is no link.
QString LinkText(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    char text[4096];
    const ssize_t length = ::readlink(name.constData(), text, sizeof text);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof text)
        return {};
    return QFile::decodeName(QByteArray(text, static_cast<qsizetype>(length)));
}

} // namespace

SaveTarget SaveTarget::Of(const QString& name)
{
    SaveTarget target{name, name, false, false};
    QString path = name;
    for (int links = 0; links < MostLinks; ++links) {
        struct stat info
        {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            break; // nothing there: a new file, or the end of a dangling link
        if (!S_ISLNK(info.st_mode)) {
            target.Exists = true;
            break;
        }
        const QString text = LinkText(path);
        if (text.isEmpty())
            break;
        target.ShownPath = links == 0 ? text : QString();
        path = QDir::cleanPath(QFileInfo(path).dir().absoluteFilePath(text));
        target.Link = true;
    }
    target.Path = path;
    if (target.ShownPath.isEmpty())
        target.ShownPath = path; // a chain of links: where it ends
    return target;
}

QString SaveWholeFile(const QString& path, std::string_view bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A write only fills the device's buffer; a full disk shows in the flush, and on some file
    // systems only in the sync. QSaveFile's commit would rename the file put aside over the old one
    // whatever the flush said, so each is checked first and a failure cancels the save.
    const auto size = static_cast<qint64>(bytes.size());
    QString failure;
    if (file.write(bytes.data(), size) != size || !file.flush())
        failure = file.errorString();
    else if (::fsync(file.handle()) != 0)
        failure = qt_error_string(errno);
    if (!failure.isEmpty()) {
        file.cancelWriting();
        file.commit(); // removes what was put aside
        return failure;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
