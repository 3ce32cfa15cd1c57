#include "subtitles/SubtitleReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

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
        ::close(descriptor);
        if (S_ISDIR(info.st_mode))
            throw InOutError::FromErrno(EISDIR);
        // A pipe or a device could block the reading or never end: refused at once, and named.
        throw InOutError(EACCES, path + " is not a regular file");
    }
    descriptor_ = descriptor;
    try {
        ReadByteOrderMark();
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
    encoding_ = Encoding::Bytes;
    carriedByte_ = -1;
    carriedHigh_ = 0;
    partial_.clear();
    skipping_ = false;
}

void SubtitleReader::ReadByteOrderMark()
{
    // The first three bytes are gathered whatever the read size, so that the mark is seen even
    // when it arrives in pieces.
    unsigned char head[3];
    size_t got = 0;
    while (got < 3 && !systemEnd_) {
        const ssize_t count = ReadRetrying(descriptor_, reinterpret_cast<char*>(head) + got, 3 - got);
        if (count < 0)
            throw InOutError::FromErrno(errno);
        if (count == 0)
            systemEnd_ = true;
        got += static_cast<size_t>(count);
    }
    if (got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return;
    if (got >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF))) {
        encoding_ = head[0] == 0xFF ? Encoding::Utf16LittleEndian : Encoding::Utf16BigEndian;
        // A UTF-16 unit grows to three bytes of UTF-8 at most, plus what was carried.
        buffer_.resize(readSize_ * 2 + 8);
        raw_.resize(readSize_);
        end_ = DecodeUtf16(head + 2, got - 2, buffer_.data());
        if (systemEnd_)
            end_ += DecodeUtf16(nullptr, 0, buffer_.data() + end_);
        return;
    }
    std::copy(head, head + got, buffer_.begin());
    end_ = got;
}

namespace {

size_t PutUtf8(uint32_t c, char* into)
{
    if (c < 0x80) {
        into[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        into[0] = static_cast<char>(0xC0 | (c >> 6));
        into[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        into[0] = static_cast<char>(0xE0 | (c >> 12));
        into[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        into[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    into[0] = static_cast<char>(0xF0 | (c >> 18));
    into[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    into[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    into[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

constexpr uint32_t ReplacementCharacter = 0xFFFD;

} // namespace

// Turns UTF-16 bytes into UTF-8, carrying a split unit or a lone high surrogate to the next call.
// Broken surrogates become U+FFFD. size 0 means the end of the file: what is carried is flushed.
size_t SubtitleReader::DecodeUtf16(const unsigned char* raw, size_t size, char* into)
{
    size_t out = 0;
    if (size == 0) {
        if (carriedHigh_ != 0 || carriedByte_ >= 0)
            out += PutUtf8(ReplacementCharacter, into + out);
        carriedHigh_ = 0;
        carriedByte_ = -1;
        return out;
    }
    const bool little = encoding_ == Encoding::Utf16LittleEndian;
    size_t i = 0;
    while (i < size) {
        unsigned first = 0;
        if (carriedByte_ >= 0) {
            first = static_cast<unsigned>(carriedByte_);
            carriedByte_ = -1;
        } else {
            first = raw[i++];
            if (i == size) {
                carriedByte_ = static_cast<int>(first);
                break;
            }
        }
        const unsigned second = raw[i++];
        const uint32_t unit = little ? (first | (second << 8)) : ((first << 8) | second);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (carriedHigh_ != 0)
                out += PutUtf8(ReplacementCharacter, into + out);
            carriedHigh_ = unit;
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (carriedHigh_ == 0) {
                out += PutUtf8(ReplacementCharacter, into + out);
                continue;
            }
            out += PutUtf8(0x10000 + ((carriedHigh_ - 0xD800) << 10) + (unit - 0xDC00), into + out);
            carriedHigh_ = 0;
            continue;
        }
        if (carriedHigh_ != 0) {
            out += PutUtf8(ReplacementCharacter, into + out);
            carriedHigh_ = 0;
        }
        out += PutUtf8(unit, into + out);
    }
    return out;
}

bool SubtitleReader::Fill()
{
    for (;;) {
        if (systemEnd_)
            return false;
        char* const into =
            encoding_ == Encoding::Bytes ? buffer_.data() : reinterpret_cast<char*>(raw_.data());
        const ssize_t count = ReadRetrying(descriptor_, into, readSize_);
        if (count < 0)
            throw InOutError::FromErrno(errno);
        begin_ = 0;
        if (encoding_ == Encoding::Bytes) {
            end_ = static_cast<size_t>(count);
            systemEnd_ = count == 0;
        } else if (count == 0) {
            systemEnd_ = true;
            end_ = DecodeUtf16(nullptr, 0, buffer_.data());
        } else {
            end_ = DecodeUtf16(raw_.data(), static_cast<size_t>(count), buffer_.data());
        }
        if (end_ > 0)
            return true;
    }
}

void SubtitleReader::RequireOpen() const
{
    if (descriptor_ < 0)
        throw InOutError::FromErrno(EBADF);
}

bool SubtitleReader::Eof()
{
    RequireOpen();
    if (!partial_.empty() || skipping_)
        return false; // an Unfinished line is still to be handed out
    if (begin_ == end_ && !Fill())
        return true;
    return buffer_[begin_] == EndOfFileMark;
}

SubtitleReader::LineStatus SubtitleReader::ReadLine(std::string& line, Clock::time_point deadline)
{
    RequireOpen();
    const auto finish = [&] {
        const LineStatus status = skipping_ ? LineStatus::TooLong : LineStatus::Complete;
        line.clear();
        line.swap(partial_);
        skipping_ = false;
        return status;
    };
    for (;;) {
        if (begin_ == end_ && !Fill())
            return finish();
        const char* const from = buffer_.data() + begin_;
        const char* const to = buffer_.data() + end_;
        const char* const stop =
            std::find_if(from, to, [](char c) { return c == CR || c == LF || c == EndOfFileMark; });
        const size_t taken = static_cast<size_t>(stop - from);
        if (!skipping_ && taken > MaxLineLength - partial_.size()) {
            skipping_ = true;
            std::string().swap(partial_); // give the memory back at once
        }
        if (!skipping_)
            partial_.append(from, taken);
        begin_ += taken;
        if (stop == to) {
            if (Clock::now() >= deadline)
                return LineStatus::Unfinished;
            continue;
        }
        if (*stop == EndOfFileMark)
            return finish(); // left in place: it ends the file for every later read
        ++begin_;
        if (*stop == CR && (begin_ < end_ || Fill()) && buffer_[begin_] == LF)
            ++begin_;
        return finish();
    }
}

std::string SubtitleReader::ReadLine()
{
    std::string line;
    if (ReadLine(line, Clock::time_point::max()) == LineStatus::TooLong)
        throw InOutError::FromErrno(EFBIG);
    return line;
}

std::string SubtitleReader::ReadHead(size_t maxBytes)
{
    RequireOpen();
    std::string head;
    while (head.size() < maxBytes && (begin_ < end_ || Fill())) {
        const size_t count = std::min(end_ - begin_, maxBytes - head.size());
        head.append(buffer_.data() + begin_, count);
        begin_ += count;
    }
    return head;
}
