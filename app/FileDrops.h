#pragma once

#include <QObject>
#include <QStringList>
#include <string>

struct Program;

// Files dropped on the control panel or the movie window (a subtitle file by its extension, see
// HasSubtitleExtension; any other file is a movie): a movie opens as Eject would, without
// the dialogs, with the subtitle file of its name beside it when it comes alone; a subtitle file
// is loaded for the open movie; both together do both. Only local files are taken. Start-up
// installs it on both windows.
class FileDrops : public QObject
{
    Q_OBJECT
public:
    explicit FileDrops(Program& program, QObject* parent = nullptr);

    // The files of one drop, as paths of the file system.
    void Drop(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Program& program_;
};
