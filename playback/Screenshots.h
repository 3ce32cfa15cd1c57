#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <cstdint>

class TForm2;
class TMediaPlayer;
class UserPrompts;

// The name of a screenshot of `movie` (its file name) at `milliseconds` into it: the name without
// its extension, the time as hours-minutes-seconds.milliseconds, and for `copy` above 1 that number
// in brackets, as "holiday 0-01-23.456 (2).png". No colons: they are not allowed on every disk.
QString ScreenshotName(const QString& movie, int64_t milliseconds, int copy = 1);

// Saves the picture shown as a PNG file at the movie's own size, in a folder of its own under the
// user's pictures, made when it is missing; the note on the picture names the file. A file that is
// there already is never replaced: the new one gets a number. The engine writes the picture under
// a name of its own beside them, and only a whole file is given its name. A failure says so in the
// error box; nothing that was there is lost. UI thread; nothing here waits for the disk but for the
// folder's check and the rename.
class MovieScreenshots : public QObject
{
    Q_OBJECT
public:
    // `folder` is where the files go: empty for the user's pictures folder's "Zarvio".
    MovieScreenshots(TMediaPlayer& player, TForm2& window, UserPrompts& prompts, QString folder = {},
                     QObject* parent = nullptr);

    void Take();
    QString Folder() const;

private:
    void Written(const QString& part, bool ok);

    TMediaPlayer& player_;
    TForm2& window_;
    UserPrompts& prompts_;
    QString folder_;
    struct Shot
    {
        QString movie;
        int64_t milliseconds = 0;
    };
    QMap<QString, Shot> pending_; // the engine's file being written, and what it is a picture of
    uint32_t count_ = 0;          // screenshots asked for, for the names of the files being written
};
