/*
 * Turns a system error number into an exception with a short message. FromErrno groups the numbers
 * that share a text but keeps the number itself, so ENOTDIR and ELOOP stay distinguishable under
 * one "Invalid filename".
 */
#include "subtitles/EInOutError.h"

#include <cerrno>

EInOutError::EInOutError(int errorCode, const std::string& message)
    : std::runtime_error(message), ErrorCode(errorCode)
{}

EInOutError EInOutError::FromErrno(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
        return EInOutError(errorCode, "File not found");
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
        return EInOutError(errorCode, "Invalid filename");
    case EMFILE:
    case ENFILE:
        return EInOutError(errorCode, "Too many open files");
    case EACCES:
    case EPERM:
    case EISDIR:
        return EInOutError(errorCode, "File access denied");
    default:
        return EInOutError(errorCode, "I/O error " + std::to_string(errorCode));
    }
}
