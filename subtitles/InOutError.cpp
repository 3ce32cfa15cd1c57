/*
 * Maps system error numbers to exceptions whose text can be shown to the user, keeping the number
 * beside the text.
 */
#include "subtitles/InOutError.h"

#include <cerrno>

#include "subtitles/TranslatableText.h"

InOutError::InOutError(int errorCode, const std::string& message)
    : std::runtime_error(message), errorCode_(errorCode)
{}

InOutError InOutError::FromErrno(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
        // QT_TRANSLATE_NOOP only marks the text for the translation tools; the exception carries
        // the English source text, so translating is left to whoever displays it.
        return InOutError(errorCode, QT_TRANSLATE_NOOP("InOutError", "File not found"));
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
        return InOutError(errorCode, QT_TRANSLATE_NOOP("InOutError", "Invalid filename"));
    case EMFILE:
    case ENFILE:
        return InOutError(errorCode, QT_TRANSLATE_NOOP("InOutError", "Too many open files"));
    case EACCES:
    case EPERM:
    case EISDIR:
        return InOutError(errorCode, QT_TRANSLATE_NOOP("InOutError", "File access denied"));
    default:
        return InOutError(errorCode, "I/O error " + std::to_string(errorCode));
    }
}
