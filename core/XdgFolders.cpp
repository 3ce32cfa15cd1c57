/*
 * Builds the paths of the program's two folders from the environment; it creates neither.
 */
#include "core/XdgFolders.h"

#include <QDir>

namespace {

QString ZarvioFolderIn(const char* variable, const QString& fallbackUnderHome)
{
    QString base = qEnvironmentVariable(variable);
    // A relative value is dropped, as it would make the folder depend on the working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
    return QDir::cleanPath(base + QStringLiteral("/zarvio"));
}

} // namespace

QString ConfigFolder()
{
    return ZarvioFolderIn("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString StateFolder()
{
    return ZarvioFolderIn("XDG_STATE_HOME", QStringLiteral(".local/state"));
}
