#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads a subtitle file forward, one line at a time, bytes unchanged.
//
// A line ends at CR, CR LF or LF alone (files with Unix line ends are the common case here). The
// character 26 ends the file: nothing at or after it is ever read. Lines have no length limit
// beyond what a 32-bit character position can count. A read after the end gives an empty line.
// A UTF-8 byte-order mark at the very start of the file is skipped.
//
// Errors raise InOutError. Only regular files are opened: a folder is refused like a file
// without access, and so is a pipe or a device, which could block the UI thread or never end.
class SubtitleReader
{
public:
    static constexpr size_t DefaultBufferSize = 64 * 1024;
    // The parser counts positions in 32-bit signed integers and may step two past the line's end.
    static constexpr size_t MaxLineLength = INT32_MAX - 2;

    // bufferSize is how many bytes each system read asks for; tests use tiny buffers to put line
    // ends across read boundaries.
    explicit SubtitleReader(size_t bufferSize = DefaultBufferSize);
    SubtitleReader(const SubtitleReader&) = delete;
    SubtitleReader& operator=(const SubtitleReader&) = delete;
    // Inline on purpose: every holder of a PlayerState destroys one.
    ~SubtitleReader()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }

    // Opens path for reading (a reader that is open is closed first). Raises InOutError.
    void Open(const std::string& path);
    // Does nothing when the reader is not open.
    void Close() noexcept;
    bool IsOpen() const { return descriptor_ >= 0; }

    // True when no character is left to read or the next one is 26. Raises InOutError on a read
    // error or when the reader is not open.
    bool Eof();
    // Raises InOutError on a read error, when the reader is not open, or when the line would
    // exceed MaxLineLength.
    std::string ReadLine();

private:
    // Refills the empty buffer; false at the end of the file.
    bool Fill();
    void RequireOpen() const;
    void SkipByteOrderMark();

    int descriptor_ = -1;
    size_t readSize_;
    std::vector<char> buffer_;
    size_t begin_ = 0; // the unread bytes are buffer_[begin_, end_)
    size_t end_ = 0;
    bool systemEnd_ = false; // the system has reported the end of the file
};
