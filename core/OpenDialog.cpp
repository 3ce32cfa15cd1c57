#include "core/OpenDialog.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QStringList>

#include "core/UserPrompts.h"

bool TOpenDialog::Execute(UserPrompts& prompts)
{
    const QString chosen = prompts.RunOpenDialog(*this);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}

QString MovieFileFilter()
{
    return QCoreApplication::translate("OpenDialog", "Movie files") +
           QStringLiteral("|*.avi;*.mpg;*.asf;*.mpeg;*.mp4;*.m4v;*.mkv;*.webm;*.mov;*.wmv;*.ogv;*.ts;"
                          "*.m2ts;*.flv;*.divx;*.vob|") +
           QCoreApplication::translate("OpenDialog", "Sound files") +
           QStringLiteral("|*.mp3;*.flac;*.ogg;*.oga;*.opus;*.m4a;*.aac;*.wav;*.wma;*.mka|") +
           AllFilesFilter();
}

QString AllFilesFilter()
{
    return QCoreApplication::translate("OpenDialog", "All files") + QStringLiteral("|*.*");
}

namespace {

QStringList NameFilters(const QString& filter, bool anyCase)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
            else if (anyCase)
                pattern = AnyCasePattern(pattern);
        }
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

// The filters a dialog is given: as the user reads them in Qt's own, of any case in the
// desktop's, which does not show them.
QStringList DialogNameFilters(const QFileDialog& files, const QString& filter)
{
    return NameFilters(filter, IsPlatformDialog(files));
}

} // namespace

QStringList QtNameFilters(const QString& filter)
{
    return NameFilters(filter, false);
}

QStringList PlatformNameFilters(const QString& filter)
{
    return NameFilters(filter, true);
}

QString AnyCasePattern(const QString& pattern)
{
    QString result;
    for (const QChar c : pattern) {
        if (c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

bool IsPlatformDialog(const QFileDialog& files)
{
    return files.findChild<QAbstractItemView*>() == nullptr;
}

void SetUpFileDialog(QFileDialog& files, const TOpenDialog& dialog)
{
    files.setWindowTitle(dialog.Title);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setFileMode(QFileDialog::AnyFile); // a typed name is taken without testing it
    // Qt's own dialog matches its name filters with the case sensitivity of its entry filter.
    files.setFilter(files.filter() & ~QDir::CaseSensitive);
    const QStringList filters = DialogNameFilters(files, dialog.Filter);
    files.setNameFilters(filters);
    if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
        files.selectNameFilter(filters[dialog.FilterIndex - 1]);
    if (!dialog.FileName.isEmpty())
        files.selectFile(dialog.FileName); // its folder too
    else if (!dialog.InitialDir.isEmpty())
        files.setDirectory(dialog.InitialDir);
}

void SetUpSaveDialog(QFileDialog& files, const QString& title, const QString& proposed, const QString& filter)
{
    files.setWindowTitle(title);
    files.setAcceptMode(QFileDialog::AcceptSave);
    // The caller asks about a file that is there, naming the file a link leads to.
    files.setOption(QFileDialog::DontConfirmOverwrite);
    files.setNameFilters(DialogNameFilters(files, filter));
    files.selectFile(proposed);
}
