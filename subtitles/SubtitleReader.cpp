#include "subtitles/SubtitleReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "subtitles/InOutError.h"
#include "subtitles/TextEncoding.h"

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

SubtitleReader::SubtitleReader(size_t bufferSize) : readSize_(std::max<size_t>(bufferSize, 1))
{}

SubtitleReader::~SubtitleReader()
{
    Close();
}

void SubtitleReader::Open(const std::string& path, const TextEncodingChoice& encoding)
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
    // The buffers grow to the read size, or a little more than the file where it is smaller:
    // most subtitle files are smaller than the read size, and readers are made often.
    fileSize_ = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    raw_.resize(std::min(readSize_, fileSize_ + 1));
    try {
        ReadByteOrderMark(encoding);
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
    flushed_ = false;
    encoding_ = Encoding::Bytes;
    encodingName_.clear();
    decoder_.reset();
    std::vector<unsigned char>().swap(head_);
    headAt_ = 0;
    carriedByte_ = -1;
    carriedHigh_ = 0;
    partial_.clear();
    skipping_ = false;
}

void SubtitleReader::ReadByteOrderMark(const TextEncodingChoice& choice)
{
    // The first three bytes are gathered whatever the read size, so that the mark is seen even
    // when it arrives in pieces; without a mark, enough of the head to tell the encoding.
    const size_t wanted =
        choice.Name.empty() ? std::max<size_t>(std::min(TextEncodingHeadBytes, fileSize_), 3) : 3;
    head_.resize(wanted);
    size_t got = 0;
    while (got < wanted && !systemEnd_) {
        const ssize_t count = ReadRetrying(descriptor_, reinterpret_cast<char*>(head_.data()) + got,
                                           got < 3 ? 3 - got : wanted - got);
        if (count < 0)
            throw InOutError::FromErrno(errno);
        if (count == 0)
            systemEnd_ = true;
        got += static_cast<size_t>(count);
        if (got == 3 && (head_[0] == 0xEF || head_[0] == 0xFF || head_[0] == 0xFE))
            break; // perhaps a mark: looked at before more is read
    }
    head_.resize(got);
    const unsigned char* const h = head_.data();
    if (got >= 3 && h[0] == 0xEF && h[1] == 0xBB && h[2] == 0xBF) {
        headAt_ = 3;
        UseEncoding("UTF-8");
        return;
    }
    if (got >= 2 && ((h[0] == 0xFF && h[1] == 0xFE) || (h[0] == 0xFE && h[1] == 0xFF))) {
        headAt_ = 2;
        UseEncoding(h[0] == 0xFF ? "UTF-16LE" : "UTF-16BE");
        return;
    }
    if (!choice.Name.empty()) {
        UseEncoding(choice.Name);
        return;
    }
    // A head cut short by a mark-like start is read on to its full length for the guess.
    while (got < wanted && !systemEnd_) {
        head_.resize(wanted);
        const ssize_t count =
            ReadRetrying(descriptor_, reinterpret_cast<char*>(head_.data()) + got, wanted - got);
        if (count < 0)
            throw InOutError::FromErrno(errno);
        if (count == 0)
            systemEnd_ = true;
        got += static_cast<size_t>(count);
    }
    head_.resize(got);
    UseEncoding(GuessTextEncoding(std::string_view(reinterpret_cast<const char*>(head_.data()), head_.size()),
                                  choice.Locale));
}

void SubtitleReader::UseEncoding(const std::string& name)
{
    encodingName_ = name;
    if (name == "UTF-16LE" || name == "UTF-16BE") {
        encoding_ = name == "UTF-16LE" ? Encoding::Utf16LittleEndian : Encoding::Utf16BigEndian;
        return;
    }
    if (name != "UTF-8" && name != "ASCII") {
        auto decoder = std::make_unique<TextDecoder>(name);
        if (decoder->Valid()) {
            decoder_ = std::move(decoder);
            encoding_ = Encoding::Converted;
            return;
        }
    }
    encoding_ = Encoding::Bytes;
    encodingName_ = "UTF-8";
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

size_t SubtitleReader::Decode(const unsigned char* raw, size_t size)
{
    switch (encoding_) {
    case Encoding::Bytes:
        if (buffer_.size() < size)
            buffer_.resize(size);
        std::copy(raw, raw + size, buffer_.begin());
        return size;
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
        // A UTF-16 unit grows to three bytes of UTF-8 at most, plus what was carried.
        if (buffer_.size() < size * 2 + 8)
            buffer_.resize(size * 2 + 8);
        return DecodeUtf16(size == 0 ? nullptr : raw, size, buffer_.data());
    case Encoding::Converted:
        break;
    }
    std::string decoded;
    if (size == 0)
        decoder_->Finish(decoded);
    else
        decoder_->Decode(std::string_view(reinterpret_cast<const char*>(raw), size), decoded);
    if (buffer_.size() < decoded.size())
        buffer_.resize(decoded.size());
    std::copy(decoded.begin(), decoded.end(), buffer_.begin());
    return decoded.size();
}

bool SubtitleReader::Fill()
{
    for (;;) {
        const unsigned char* raw = raw_.data();
        size_t count = 0;
        if (headAt_ < head_.size()) {
            // The head read at the open comes first, in pieces of the read size.
            count = std::min(raw_.size(), head_.size() - headAt_);
            std::copy(head_.begin() + static_cast<ptrdiff_t>(headAt_),
                      head_.begin() + static_cast<ptrdiff_t>(headAt_ + count), raw_.begin());
            headAt_ += count;
        } else if (!systemEnd_) {
            const ssize_t got = ReadRetrying(descriptor_, reinterpret_cast<char*>(raw_.data()), raw_.size());
            if (got < 0)
                throw InOutError::FromErrno(errno);
            systemEnd_ = got == 0;
            count = static_cast<size_t>(got);
        }
        begin_ = end_ = 0;
        if (count == 0) {
            if (flushed_)
                return false;
            flushed_ = true;
            end_ = Decode(raw, 0);
            return end_ > 0;
        }
        end_ = Decode(raw, count);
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
