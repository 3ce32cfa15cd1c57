#pragma once

#include <stdexcept>
#include <string>

// Raised when the subtitle file cannot be opened or read. ErrorCode() is the system's error number
// (errno) behind the failure; the message is the user-facing text for it.
class InOutError : public std::runtime_error
{
public:
    InOutError(int errorCode, const std::string& message);

    // The error for a system error number: "File not found", "Invalid filename", "Too many open
    // files", "File access denied", otherwise "I/O error <number>".
    static InOutError FromErrno(int errorCode);

    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_ = 0;
};
