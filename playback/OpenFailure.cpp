#include "playback/OpenFailure.h"

#include "playback/EngineCore.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <filesystem>
#include <mpv/client.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

const char* const NotFoundText = QT_TRANSLATE_NOOP(
    "TMediaPlayer", "The specified file was not found. Make sure the path and file name are correct.");
const char* const UnreadableText = QT_TRANSLATE_NOOP(
    "TMediaPlayer", "The specified file cannot be read. Make sure it is a file you may open.");

// One of the texts above in the user's language (the engine's thread asks too, which Qt allows).
QString Translated(const char* text)
{
    return QCoreApplication::translate("TMediaPlayer", text);
}

// The design's own texts for a missing or unreadable file, with the file named under them.
QString NamedText(const char* text, const std::string& fileName)
{
    return QStringLiteral("%1\n%2").arg(Translated(text), ShownName(fileName));
}

// The engine refuses every protocol a demuxer asks for besides the file itself, and every playlist
// (see EngineOptions); its log names what it refused. A local file asked for means the file lists
// other files (a concat script, a playlist); any other protocol means it describes a stream on the
// network (SDP).
QString RefusedReach(const QStringList& errors, const QString& name)
{
    const auto list = [&name] {
        return QCoreApplication::translate("TMediaPlayer", "%1 is a list of other files, not a movie")
            .arg(name);
    };
    for (const QString& line : errors) {
        // An HLS playlist, which the engine would read as a list of files to go to.
        if (line.contains(QLatin1String("due to --access-references=no")))
            return list();
        const qsizetype at = line.indexOf(QLatin1String("' not on whitelist"));
        if (at < 0)
            continue;
        if (line.left(at).endsWith(QLatin1String("Protocol 'file")))
            return list();
        return QCoreApplication::translate("TMediaPlayer", "%1 is a network description, not a movie")
            .arg(name);
    }
    return {};
}

} // namespace

QString ShownName(const std::string& fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}

QString NoDeviceText()
{
    return QCoreApplication::translate("TMediaPlayer", "No MCI device open");
}

FileCheck CheckMovieFile(const std::string& fileName)
{
    // Only a local file: whatever it names is a path, never a URL or protocol.
    std::string path = fileName;
    if (!path.empty() && path.front() != '/') {
        std::error_code error;
        path = std::filesystem::absolute(std::filesystem::path(path), error).native();
    }
    struct stat status
    {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        const bool denied = !path.empty() && errno == EACCES;
        return {path, NamedText(denied ? UnreadableText : NotFoundText, fileName)};
    }
    if (!S_ISREG(status.st_mode))
        return {
            path,
            QCoreApplication::translate("TMediaPlayer", "%1 is not a regular file").arg(ShownName(fileName))};
    if (::access(path.c_str(), R_OK) != 0)
        return {path, NamedText(UnreadableText, fileName)};
    return {path, {}};
}

std::pair<QString, bool> OpenFailure(const std::string& fileName, bool answered, int engineError,
                                     const QStringList& errors, int timeoutMs)
{
    const QString name = ShownName(fileName);
    if (!answered)
        return {QCoreApplication::translate("TMediaPlayer",
                                            "%1 did not open within %2 seconds: it may be damaged")
                    .arg(name)
                    .arg(timeoutMs / 1000),
                false};
    if (const QString refused = RefusedReach(errors, name); !refused.isEmpty())
        return {refused, false};
    switch (engineError) {
    case MPV_ERROR_UNKNOWN_FORMAT:
    case MPV_ERROR_NOTHING_TO_PLAY:
        return {QCoreApplication::translate("TMediaPlayer", "%1 has no sound or picture Zarvio can play")
                    .arg(name),
                true};
    case MPV_ERROR_LOADING_FAILED:
        for (const QString& line : errors) {
            if (line.contains(QLatin1String("No such file")))
                return {NamedText(NotFoundText, fileName), false};
            if (line.contains(QLatin1String("Permission denied")))
                return {NamedText(UnreadableText, fileName), false};
        }
        return {
            QCoreApplication::translate("TMediaPlayer", "%1 cannot be read: it may be damaged or cut short")
                .arg(name),
            false};
    default:
        return {
            QCoreApplication::translate("TMediaPlayer", "%1 cannot be played: the movie engine says \"%2\"")
                .arg(name, EngineCore::ErrorText(engineError)),
            false};
    }
}
