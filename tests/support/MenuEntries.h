#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

// A menu's entries as the user reads them, the checked one marked with "*".
inline QStringList Entries(const QMenu& menu)
{
    QStringList entries;
    for (const QAction* action : menu.actions())
        entries << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
    return entries;
}
