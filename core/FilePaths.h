#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <sys/stat.h>

// Paths are bytes, as the file system and the command line give them.

// An entry of the file system that exists and is not a directory.
inline bool IsExistingFile(const std::string& path)
{
    struct stat info
    {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The text after the last "/".
inline std::string FileNamePart(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// A path or file name shown to the user, in the file system's encoding.
inline QString DisplayName(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}
