#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TextDecoder;

// The encoding to read a subtitle file in.
struct TextEncodingChoice
{
    std::string Name;   // an iconv name; empty to have it guessed
    std::string Locale; // the user's locale ("pl_PL"), which helps the guess
};

// Reads a subtitle file forward, one line at a time.
//
// A line ends at CR, CR LF or LF alone (files with Unix line ends are the common case here). The
// character 26 ends the file: nothing at or after it is ever read. A read after the end gives an
// empty line. What follows the reader sees UTF-8: the text encoding is the one a byte-order mark
// at the very start announces (a UTF-8 mark is skipped), else the one the reader is told, else
// the one GuessTextEncoding finds in the file's head; UTF-8 passes unchanged and every other
// encoding (UTF-16 included) is turned into UTF-8 as it is read.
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

    enum class Encoding {
        Bytes, // UTF-8, or an encoding iconv does not know: passed on unchanged
        Utf16LittleEndian,
        Utf16BigEndian,
        Converted // another encoding, turned into UTF-8 by a TextDecoder
    };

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
    ~SubtitleReader();

    // Opens path for reading in the encoding chosen (a reader that is open is closed first).
    // Raises InOutError.
    void Open(const std::string& path, const TextEncodingChoice& encoding = {});
    // Does nothing when the reader is not open.
    void Close() noexcept;
    bool IsOpen() const { return descriptor_ >= 0; }
    Encoding FileEncoding() const { return encoding_; }
    // The iconv name of the encoding the file is read in ("UTF-8", "WINDOWS-1250", ...).
    const std::string& EncodingName() const { return encodingName_; }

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
    // Turns raw bytes into the bytes lines see, in buffer_; size 0 flushes what is carried.
    size_t Decode(const unsigned char* raw, size_t size);
    void RequireOpen() const;
    void ReadByteOrderMark(const TextEncodingChoice& choice);
    void UseEncoding(const std::string& name);

    int descriptor_ = -1;
    size_t readSize_;
    size_t fileSize_ = 0;             // as the open found it
    std::vector<char> buffer_;        // bytes as lines see them
    std::vector<unsigned char> raw_;  // bytes as read, before they are decoded
    std::vector<unsigned char> head_; // the file's head, read to tell its encoding, not decoded yet
    size_t headAt_ = 0;
    size_t begin_ = 0; // the unread bytes are buffer_[begin_, end_)
    size_t end_ = 0;
    bool systemEnd_ = false; // the system has reported the end of the file
    bool flushed_ = false;   // what the decoding carried at the end has been handed on
    Encoding encoding_ = Encoding::Bytes;
    std::string encodingName_;
    std::unique_ptr<TextDecoder> decoder_; // for Encoding::Converted
    int carriedByte_ = -1;                 // UTF-16: the first byte of a unit split across reads
    uint32_t carriedHigh_ = 0;             // UTF-16: a high surrogate waiting for its low half
    std::string partial_;                  // the line in progress across Unfinished calls
    bool skipping_ = false;                // the line in progress is too long and is being passed over
};
