#pragma once

#include <QString>
#include <string_view>

// Where a save under a name lands. A symbolic link is followed, link after link, to the file it
// names at last, which need not exist (a dangling link): the user is asked about that file, and
// that file is written, never the link replaced by a file of its own.
struct SaveTarget
{
    QString Path;      // what is written: the last link's target, otherwise the name itself
    QString ShownPath; // the target as the user is told it: as the link has it when there is one link
    bool Link = false; // the name is a symbolic link
    bool Exists = false;

    static SaveTarget Of(const QString& name);
};

// Writes `bytes` as the whole of the file at `path` (not a link: see SaveTarget), aside first and
// put in place once every write, the flush and the sync to the disk have succeeded. Returns an
// empty string then, otherwise why it failed, as the system says it ("No space left on device");
// a file that was there keeps its bytes, and a new one is not left behind, not even empty.
QString SaveWholeFile(const QString& path, std::string_view bytes);
