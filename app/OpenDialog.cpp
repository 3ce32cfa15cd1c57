/*
 * Runs an open-file dialog through UserPrompts and translates its filter text into Qt's name
 * filters.
 */
#include "app/OpenDialog.h"

#include <QStringList>

#include "app/UserPrompts.h"

bool TOpenDialog::Execute(UserPrompts& prompts)
{
    const QString chosen = prompts.RunOpenDialog(*this);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}

// Turns "*.avi" into "*.[aA][vV][iI]"; digits, signs and letters without case stay as they are.
static QString CaseInsensitivePattern(const QString& pattern)
{
    QString out;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QStringList QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Descriptions and patterns alternate, so a last description without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        // As a glob, "*.*" would miss names without a dot, so it becomes "*".
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*")
                                                         : CaseInsensitivePattern(pattern));
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}
