#pragma once

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Subtitle files carry no word of their encoding. Most are UTF-8 now, but many, above all in
// Central and Eastern Europe, are still in the 8-bit code page of the Windows of their maker.
// Encodings are named as iconv names them ("WINDOWS-1250", "KOI8-R", "UTF-16LE").

// One encoding the user may choose for subtitle files.
struct NamedTextEncoding
{
    const char* Name;  // the iconv name
    const char* Shown; // what the choice says, e.g. "Windows-1250 (Central European)"
};

// The encodings offered for subtitle files, the most used first.
const std::vector<NamedTextEncoding>& CommonTextEncodings();

// How much of a file's head GuessTextEncoding is given.
constexpr size_t TextEncodingHeadBytes = 64 * 1024;

// The encoding of a file from its head (the file has no byte-order mark):
//   - UTF-16LE or UTF-16BE when the zero bytes fall on one side of the 16-bit units, as the
//     mostly ASCII text of subtitle files gives;
//   - UTF-8 when the head is valid UTF-8 (its last sequence may be cut by the head's end);
//   - otherwise uchardet's guess, weighed against the 8-bit encodings of the user's locale
//     ("pl_PL", "ru_RU.UTF-8", "C", ...) of the same script: of these close candidates the one
//     whose reading looks most like text wins, the locale's first when they look alike. So a
//     Polish user's file is read as Windows-1250 or ISO-8859-2, whichever it is, even where the
//     text is too short for the detector to tell. Without any guess the locale's first (Western
//     Windows-1252 by default) is taken.
// Always an encoding that TextDecoder can read.
std::string GuessTextEncoding(std::string_view head, std::string_view locale);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. With cutEndAllowed, a
// sequence cut short by the end of the bytes (a file's head) still counts.
bool IsValidUtf8(std::string_view bytes, bool cutEndAllowed = false);

// UTF-8 text in another encoding (an iconv name), or nothing when a character of it has no place
// there or the encoding is not known: nothing is ever replaced or left out on the way.
std::optional<std::string> EncodeText(std::string_view utf8, const std::string& encoding);

// Turns text in one encoding into UTF-8, a piece at a time: a multi-byte character cut between
// two pieces is completed by the next. Bytes that form no character of the encoding become
// U+FFFD, one for each byte.
class TextDecoder
{
public:
    // Valid() tells whether the encoding is known.
    explicit TextDecoder(const std::string& encoding);
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;
    ~TextDecoder();

    bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    // Appends the UTF-8 of bytes to out.
    void Decode(std::string_view bytes, std::string& out);
    // The end of the text: a character still cut becomes U+FFFD.
    void Finish(std::string& out);

private:
    iconv_t handle_;
    std::string carried_; // the start of a character cut by the end of the last piece
};
