#include "subtitles/InOutError.h"

#include <cerrno>

InOutError::InOutError(int errorCode, const std::string& message)
    : std::runtime_error(message), errorCode_(errorCode)
{}

InOutError InOutError::FromErrno(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
        return InOutError(errorCode, "File not found");
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
        return InOutError(errorCode, "Invalid filename");
    case EMFILE:
    case ENFILE:
        return InOutError(errorCode, "Too many open files");
    case EACCES:
    case EPERM:
    case EISDIR:
        return InOutError(errorCode, "File access denied");
    default:
        return InOutError(errorCode, "I/O error " + std::to_string(errorCode));
    }
}
