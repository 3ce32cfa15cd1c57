#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads a subtitle file forward, one line at a time.
//
// A line ends at CR, CR LF or LF alone (files with Unix line ends are the common case here). The
// character 26 ends the file: nothing at or after it is ever read. A read after the end gives an
// empty line. Bytes are passed on unchanged, except for the text encodings a byte-order mark at
// the very start announces: a UTF-8 mark is skipped, and UTF-16 (little or big endian) is turned
// into UTF-8 as it is read, so everything after the reader sees 8-bit text.
//
// No line is kept past MaxLineLength bytes: a longer line is passed over without being stored,
// in steps that stop at a deadline, so that a hostile file with a line of gigabytes costs neither
// memory nor a frozen UI thread.
//
// Errors raise InOutError. Only regular files are opened: a folder is refused like a file
// without access, and so is a pipe or a device, which could block the UI thread or never end.
class SubtitleReader
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr size_t DefaultBufferSize = 64 * 1024;
    // Far above the 32 KiB the subtitle band can show, far below what could hurt.
    static constexpr size_t MaxLineLength = 1024 * 1024;

    enum class Encoding { Bytes, Utf16LittleEndian, Utf16BigEndian };

    enum class LineStatus {
        Complete,  // the line is in hand (empty at the end of the file)
        TooLong,   // a line longer than MaxLineLength was passed over; the line is empty
        Unfinished // the deadline came first; call again to go on with the same line
    };

    // bufferSize is how many bytes each system read asks for; tests use tiny buffers to put line
    // ends and UTF-16 characters across read boundaries.
    explicit SubtitleReader(size_t bufferSize = DefaultBufferSize);
    SubtitleReader(const SubtitleReader&) = delete;
    SubtitleReader& operator=(const SubtitleReader&) = delete;
    ~SubtitleReader() { Close(); }

    // Opens path for reading (a reader that is open is closed first). Raises InOutError.
    void Open(const std::string& path);
    // Does nothing when the reader is not open.
    void Close() noexcept;
    bool IsOpen() const { return descriptor_ >= 0; }
    Encoding FileEncoding() const { return encoding_; }

    // True when no character is left to read or the next one is 26, and no Unfinished line is
    // waiting to be completed. Raises InOutError on a read error or when the reader is not open.
    bool Eof();

    // Reads on with the line in progress until it ends or the deadline has passed (checked after
    // every system read, so a call overruns it by one read at most). Raises InOutError on a read
    // error or when the reader is not open.
    LineStatus ReadLine(std::string& line, Clock::time_point deadline);
    // Reads a whole line whatever it takes. Raises InOutError as above, and for a line longer
    // than MaxLineLength ("I/O error 27"), after which the reader stands after that line.
    std::string ReadLine();
    // True while an Unfinished line is being passed over for its length.
    bool SkippingLongLine() const { return skipping_; }

    // Up to maxBytes of what follows, line ends and all, as ReadLine would see them (the mark 26
    // included); for a look at the head of a file before it is read line by line.
    std::string ReadHead(size_t maxBytes);

private:
    // Refills the empty buffer; false at the end of the file.
    bool Fill();
    size_t DecodeUtf16(const unsigned char* raw, size_t size, char* into);
    void RequireOpen() const;
    void ReadByteOrderMark();

    int descriptor_ = -1;
    size_t readSize_;
    std::vector<char> buffer_;       // bytes as lines see them
    std::vector<unsigned char> raw_; // UTF-16 as read, before it is turned into UTF-8
    size_t begin_ = 0;               // the unread bytes are buffer_[begin_, end_)
    size_t end_ = 0;
    bool systemEnd_ = false; // the system has reported the end of the file
    Encoding encoding_ = Encoding::Bytes;
    int carriedByte_ = -1;     // UTF-16: the first byte of a unit split across reads
    uint32_t carriedHigh_ = 0; // UTF-16: a high surrogate waiting for its low half
    std::string partial_;      // the line in progress across Unfinished calls
    bool skipping_ = false;    // the line in progress is too long and is being passed over
};
