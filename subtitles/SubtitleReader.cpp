#include "subtitles/SubtitleReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "subtitles/EInOutError.h"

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
    : ReadSize(std::max<size_t>(bufferSize, 1)), Buffer(std::max<size_t>(ReadSize, 3))
{}

void SubtitleReader::Open(const std::string& path)
{
    Close();
    if (path.empty() || path.find('\0') != std::string::npos)
        throw EInOutError::FromErrno(EINVAL);

    // Non-blocking, so that a pipe without a writer cannot hang the open; it is refused below.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT && !FolderOfExists(path))
            throw EInOutError(error, "Invalid filename");
        throw EInOutError::FromErrno(error);
    }
    struct stat info
    {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EACCES;
        ::close(descriptor);
        throw EInOutError::FromErrno(error);
    }
    Descriptor = descriptor;
    try {
        SkipByteOrderMark();
    } catch (...) {
        Close();
        throw;
    }
}

void SubtitleReader::Close() noexcept
{
    if (Descriptor >= 0)
        ::close(Descriptor);
    Descriptor = -1;
    Begin = End = 0;
    SystemEnd = false;
}

void SubtitleReader::SkipByteOrderMark()
{
    // The first three bytes are gathered whatever the read size, so that the mark is seen even
    // when it arrives in pieces.
    while (End < 3 && !SystemEnd) {
        const ssize_t count = ReadRetrying(Descriptor, Buffer.data() + End, 3 - End);
        if (count < 0)
            throw EInOutError::FromErrno(errno);
        if (count == 0)
            SystemEnd = true;
        End += static_cast<size_t>(count);
    }
    if (End == 3 && Buffer[0] == '\xEF' && Buffer[1] == '\xBB' && Buffer[2] == '\xBF')
        Begin = End = 0;
}

bool SubtitleReader::Fill()
{
    if (SystemEnd)
        return false;
    const ssize_t count = ReadRetrying(Descriptor, Buffer.data(), ReadSize);
    if (count < 0)
        throw EInOutError::FromErrno(errno);
    if (count == 0) {
        SystemEnd = true;
        return false;
    }
    Begin = 0;
    End = static_cast<size_t>(count);
    return true;
}

void SubtitleReader::RequireOpen() const
{
    if (Descriptor < 0)
        throw EInOutError::FromErrno(EBADF);
}

bool SubtitleReader::Eof()
{
    RequireOpen();
    if (Begin == End && !Fill())
        return true;
    return Buffer[Begin] == EndOfFileMark;
}

std::string SubtitleReader::ReadLine()
{
    RequireOpen();
    std::string line;
    for (;;) {
        if (Begin == End && !Fill())
            return line;
        const char* const from = Buffer.data() + Begin;
        const char* const to = Buffer.data() + End;
        const char* const stop =
            std::find_if(from, to, [](char c) { return c == CR || c == LF || c == EndOfFileMark; });
        const size_t taken = static_cast<size_t>(stop - from);
        if (taken > MaxLineLength - line.size())
            throw EInOutError::FromErrno(EFBIG);
        line.append(from, taken);
        Begin += taken;
        if (stop == to)
            continue;
        if (*stop == EndOfFileMark)
            return line; // left in place: it ends the file for every later read
        ++Begin;
        if (*stop == CR) {
            if (Begin == End && !Fill())
                return line;
            if (Buffer[Begin] == LF)
                ++Begin;
        }
        return line;
    }
}
