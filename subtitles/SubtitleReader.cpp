#include "subtitles/SubtitleReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "subtitles/InOutError.h"

namespace {

constexpr char CR = 13;
constexpr char LF = 10;
constexpr char EndOfFileMark = 26;

// The system says "no such entry" both for a missing file and for a missing folder on its way;
// only the first is "File not found".
bool FolderOfExists(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return true; // the current folder
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    struct stat info
    {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

ssize_t ReadRetrying(int descriptor, char* into, size_t size)
{
    ssize_t count;
    do {
        count = ::read(descriptor, into, size);
    } while (count < 0 && errno == EINTR);
    return count;
}

} // namespace

SubtitleReader::SubtitleReader(size_t bufferSize)
    : readSize_(std::max<size_t>(bufferSize, 1)), buffer_(std::max<size_t>(readSize_, 3))
{}

void SubtitleReader::Open(const std::string& path)
{
    Close();
    if (path.empty() || path.find('\0') != std::string::npos)
        throw InOutError::FromErrno(EINVAL);

    // Non-blocking, so that a pipe without a writer cannot hang the open; it is refused below.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT && !FolderOfExists(path))
            throw InOutError(error, "Invalid filename");
        throw InOutError::FromErrno(error);
    }
    struct stat info
    {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EACCES;
        ::close(descriptor);
        throw InOutError::FromErrno(error);
    }
    descriptor_ = descriptor;
    try {
        SkipByteOrderMark();
    } catch (...) {
        Close();
        throw;
    }
}

void SubtitleReader::Close() noexcept
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    begin_ = end_ = 0;
    systemEnd_ = false;
}

void SubtitleReader::SkipByteOrderMark()
{
    // The first three bytes are gathered whatever the read size, so that the mark is seen even
    // when it arrives in pieces.
    while (end_ < 3 && !systemEnd_) {
        const ssize_t count = ReadRetrying(descriptor_, buffer_.data() + end_, 3 - end_);
        if (count < 0)
            throw InOutError::FromErrno(errno);
        if (count == 0)
            systemEnd_ = true;
        end_ += static_cast<size_t>(count);
    }
    if (end_ == 3 && buffer_[0] == '\xEF' && buffer_[1] == '\xBB' && buffer_[2] == '\xBF')
        begin_ = end_ = 0;
}

bool SubtitleReader::Fill()
{
    if (systemEnd_)
        return false;
    const ssize_t count = ReadRetrying(descriptor_, buffer_.data(), readSize_);
    if (count < 0)
        throw InOutError::FromErrno(errno);
    if (count == 0) {
        systemEnd_ = true;
        return false;
    }
    begin_ = 0;
    end_ = static_cast<size_t>(count);
    return true;
}

void SubtitleReader::RequireOpen() const
{
    if (descriptor_ < 0)
        throw InOutError::FromErrno(EBADF);
}

bool SubtitleReader::Eof()
{
    RequireOpen();
    if (begin_ == end_ && !Fill())
        return true;
    return buffer_[begin_] == EndOfFileMark;
}

std::string SubtitleReader::ReadLine()
{
    RequireOpen();
    std::string line;
    for (;;) {
        if (begin_ == end_ && !Fill())
            return line;
        const char* const from = buffer_.data() + begin_;
        const char* const to = buffer_.data() + end_;
        const char* const stop =
            std::find_if(from, to, [](char c) { return c == CR || c == LF || c == EndOfFileMark; });
        const size_t taken = static_cast<size_t>(stop - from);
        if (taken > MaxLineLength - line.size())
            throw InOutError::FromErrno(EFBIG);
        line.append(from, taken);
        begin_ += taken;
        if (stop == to)
            continue;
        if (*stop == EndOfFileMark)
            return line; // left in place: it ends the file for every later read
        ++begin_;
        if (*stop == CR) {
            if (begin_ == end_ && !Fill())
                return line;
            if (buffer_[begin_] == LF)
                ++begin_;
        }
        return line;
    }
}
