#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <utility>

// Why a movie does not open, in the words the program shows: the checks of the file made before
// the engine is asked, and the engine's answer told as what it means for the file.

// The file as the user named it, for messages (bytes that are not UTF-8 show as replacements).
QString ShownName(const std::string& fileName);

// "No MCI device open", for a request that needs a movie.
QString NoDeviceText();

// The path the engine is to open for `fileName` (made absolute against the working folder), or
// why it must not be asked: only a regular file that may be read is opened, never a folder, a
// FIFO or a device the engine would wait on.
struct FileCheck
{
    std::string path;
    QString error; // empty when the file may be opened
};
FileCheck CheckMovieFile(const std::string& fileName);

// Why the engine's open of `fileName` failed, and whether the file holds nothing the engine can
// play (it may be some other kind of file, such as subtitles). `answered`: the engine ended the
// file with `engineError`, its log lines being `errors`; else it did not answer in `timeoutMs`.
std::pair<QString, bool> OpenFailure(const std::string& fileName, bool answered, int engineError,
                                     const QStringList& errors, int timeoutMs);
