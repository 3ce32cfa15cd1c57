#include "subtitles/TextEncoding.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>

#include "subtitles/TranslatableText.h"

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// The scripts whose 8-bit encodings are easily taken for one another.
enum class Script { Latin, Cyrillic, Greek, Hebrew, Arabic, Other };

// Names are in capitals, as DetectorGuess returns them, because ScriptOf compares them exactly.
struct EncodingScript
{
    std::string_view Name;
    Script Of;
};

constexpr EncodingScript Scripts[] = {
    {"WINDOWS-1250", Script::Latin},    {"WINDOWS-1252", Script::Latin}, {"WINDOWS-1254", Script::Latin},
    {"WINDOWS-1257", Script::Latin},    {"WINDOWS-1258", Script::Latin}, {"ISO-8859-1", Script::Latin},
    {"ISO-8859-2", Script::Latin},      {"ISO-8859-3", Script::Latin},   {"ISO-8859-4", Script::Latin},
    {"ISO-8859-9", Script::Latin},      {"ISO-8859-10", Script::Latin},  {"ISO-8859-13", Script::Latin},
    {"ISO-8859-15", Script::Latin},     {"ISO-8859-16", Script::Latin},  {"MAC-CENTRALEUROPE", Script::Latin},
    {"WINDOWS-1251", Script::Cyrillic}, {"KOI8-R", Script::Cyrillic},    {"KOI8-U", Script::Cyrillic},
    {"ISO-8859-5", Script::Cyrillic},   {"IBM866", Script::Cyrillic},    {"IBM855", Script::Cyrillic},
    {"MAC-CYRILLIC", Script::Cyrillic}, {"WINDOWS-1253", Script::Greek}, {"ISO-8859-7", Script::Greek},
    {"WINDOWS-1255", Script::Hebrew},   {"ISO-8859-8", Script::Hebrew},  {"WINDOWS-1256", Script::Arabic},
    {"ISO-8859-6", Script::Arabic},
};

// An encoding missing from the table, such as SHIFT_JIS, is Other. GuessTextEncoding does not take
// two encodings of Other for relatives.
Script ScriptOf(std::string_view encoding)
{
    for (const EncodingScript& entry : Scripts) {
        if (entry.Name == encoding)
            return entry.Of;
    }
    return Script::Other;
}

// Changes ASCII letters only, so the result does not depend on the C locale.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The 8-bit encodings subtitle files of the locale's language are found in, the most common
// first. The locale is "language[_TERRITORY][.codeset][@modifier]".
std::vector<std::string> LocaleEncodings(std::string_view locale)
{
    // The language ends at the first of the three separators or at the end: "pl_PL.UTF-8" gives
    // "pl", and "C" gives "c", which falls through to the Western default.
    std::string language;
    for (char c : locale.substr(0, std::min(locale.find_first_of("_.@"), locale.size())))
        language += Lower(c);
    const bool latinScript = locale.find("@latin") != std::string_view::npos;
    // The two characters after the first underscore: "zh_TW.UTF-8" gives "TW". Without an
    // underscore it is empty, and Chinese is then taken as simplified.
    const std::string territory(locale.find('_') == std::string_view::npos
                                    ? std::string_view()
                                    : locale.substr(locale.find('_') + 1, 2));
    const auto is = [&](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), language) != names.end();
    };
    // Must stand before the Central European list, which names "sr" too: "sr_RS@latin" passes by
    // here and is caught there, plain "sr_RS" stops here.
    if (is({"sr"}) && !latinScript)
        return {"WINDOWS-1251", "ISO-8859-5"};
    if (is({"pl", "cs", "sk", "hu", "sl", "hr", "bs", "sr", "sq"}))
        return {"WINDOWS-1250", "ISO-8859-2"};
    if (is({"ro"}))
        return {"WINDOWS-1250", "ISO-8859-16", "ISO-8859-2"};
    if (is({"ru", "be", "bg", "mk"}))
        return {"WINDOWS-1251", "KOI8-R", "IBM866", "ISO-8859-5"};
    if (is({"uk"}))
        return {"WINDOWS-1251", "KOI8-U"};
    if (is({"el"}))
        return {"WINDOWS-1253", "ISO-8859-7"};
    if (is({"tr", "az"}))
        return {"WINDOWS-1254", "ISO-8859-9"};
    if (is({"he", "yi"}))
        return {"WINDOWS-1255", "ISO-8859-8"};
    if (is({"ar", "fa", "ur"}))
        return {"WINDOWS-1256", "ISO-8859-6"};
    if (is({"lt", "lv", "et"}))
        return {"WINDOWS-1257", "ISO-8859-13"};
    if (is({"vi"}))
        return {"WINDOWS-1258"};
    if (is({"th"}))
        return {"TIS-620"};
    if (is({"ja"}))
        return {"SHIFT_JIS", "EUC-JP"};
    if (is({"ko"}))
        return {"CP949"};
    if (is({"zh"}))
        return territory == "TW" || territory == "HK" ? std::vector<std::string>{"BIG5"}
                                                      : std::vector<std::string>{"GB18030"};
    // Also the answer for an empty locale, so the list returned is never empty.
    return {"WINDOWS-1252", "ISO-8859-15"};
}

// Subtitle files are mostly digits, punctuation and ASCII letters: in UTF-16 half their bytes
// are zeros, all on the same side of the units.
std::optional<std::string> Utf16ByZeros(std::string_view head)
{
    const size_t units = head.size() / 2;
    // Fewer than four units are too little to judge by.
    if (units < 4)
        return std::nullopt;
    size_t zerosHigh = 0; // the first byte of a unit
    size_t zerosLow = 0;
    for (size_t i = 0; i + 1 < head.size(); i += 2) {
        zerosHigh += head[i] == '\0';
        zerosLow += head[i + 1] == '\0';
    }
    // In little endian "A" is 41 00, so the zeros fall on the second byte. At least a quarter of
    // the units must have one there, and the other side at most an eighth as many: of 100 units
    // with 80 zeros in second place, up to 10 may be in first place.
    if (zerosLow >= 2 && zerosLow * 4 >= units && zerosHigh * 8 <= zerosLow)
        return "UTF-16LE";
    if (zerosHigh >= 2 && zerosHigh * 4 >= units && zerosLow * 8 <= zerosHigh)
        return "UTF-16BE";
    return std::nullopt;
}

// The lines of the head with bytes beyond ASCII, up to a few KiB: all the detector and the
// weighing can learn from (timings and numbers tell nothing), and the detector takes about a
// microsecond a byte.
std::string NonAsciiLines(std::string_view head)
{
    // Both the loop's condition and the cut in append rest on this limit: the sample is shorter
    // than it whenever a line is added, so the subtraction there cannot wrap below zero.
    constexpr size_t SampleBytes = 4096;
    std::string sample;
    while (!head.empty() && sample.size() < SampleBytes) {
        // A last line without a line feed is taken whole: find gives npos, and the smaller value
        // is the index of the last byte. The loop's condition keeps size() - 1 from wrapping on an
        // empty head.
        const size_t end = std::min(head.find('\n'), head.size() - 1) + 1;
        const std::string_view line = head.substr(0, end);
        head.remove_prefix(end);
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            sample.append(line.substr(0, SampleBytes - sample.size()));
    }
    return sample;
}

std::string DetectorGuess(std::string_view head)
{
    // Owned from here, so that each return below frees the detector.
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector)
        return {};
    if (uchardet_handle_data(detector.get(), head.data(), head.size()) != 0)
        return {};
    // Tells uchardet that no more data comes; the charset is asked for only after this.
    uchardet_data_end(detector.get());
    const char* const name = uchardet_get_charset(detector.get());
    // Copied, because the detector goes away when the function returns. No name gives an empty
    // guess, the same as a failure.
    std::string guess = name == nullptr ? std::string() : std::string(name);
    // Brought to capitals to match the names in Scripts and in the locale lists, which are
    // compared byte for byte.
    std::transform(guess.begin(), guess.end(), guess.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return guess;
}

// The next code point of valid UTF-8 (what TextDecoder gives), consumed.
uint32_t TakeCodePoint(std::string_view& text)
{
    // The text must not be empty. The lead byte gives the length and the top bits, and each later
    // byte adds six: for C5 82 the length is 2, the start is 5, and 5 * 64 + 2 = 322, which is
    // U+0142.
    const auto c = static_cast<unsigned char>(text[0]);
    const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t value = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    for (size_t i = 1; i < length && i < text.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    // Always removes at least one byte, so a loop over the text ends; the minimum covers a
    // sequence cut by the end.
    text.remove_prefix(std::min(length, text.size()));
    return value;
}

enum class Case { None, Lower, Upper };

// The case of the letters of the scripts the 8-bit encodings hold; None for everything else.
Case CaseOf(uint32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return Case::Upper;
    if (c >= 'a' && c <= 'z')
        return Case::Lower;
    // D7 and F7 are the multiplication and division signs, placed among the letters of Latin-1.
    if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7)
        return c <= 0xDE ? Case::Upper : Case::Lower;
    if (c >= 0x100 && c <= 0x17F) { // Latin Extended-A: pairs, shifted by one in two runs
        // Outside the two runs the even code is the capital, as in U+0104 and U+0105. Inside them
        // it is the odd one, as in U+0141 and U+0142.
        const bool odd = (c & 1) != 0;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return odd ? Case::Upper : Case::Lower;
        // Letters without a partner in the pairs: by its parity alone U+0138 would count as a
        // capital.
        if (c == 0x138 || c == 0x149 || c == 0x17F)
            return Case::Lower;
        // The small form of this capital is U+00FF, outside this block, so the pair rule does not
        // fit it.
        if (c == 0x178)
            return Case::Upper;
        return odd ? Case::Lower : Case::Upper;
    }
    if (c >= 0x391 && c <= 0x3AB)
        return Case::Upper;
    if (c >= 0x3AC && c <= 0x3CE)
        return Case::Lower;
    if (c >= 0x400 && c <= 0x42F)
        return Case::Upper;
    if (c >= 0x430 && c <= 0x45F)
        return Case::Lower;
    // Here the pairs run evenly: U+0490 is a capital and U+0491 its small letter.
    if (c >= 0x490 && c <= 0x4FF)
        return (c & 1) != 0 ? Case::Lower : Case::Upper;
    return Case::None;
}

// Signs that a text has been read in the wrong 8-bit encoding.
bool IsStraySign(uint32_t c)
{
    constexpr uint32_t Signs[] = {0xA4, 0xA6, 0xA7, 0xA8,  0xAC,  0xAD,  0xAF,  0xB1, 0xB2,
                                  0xB3, 0xB4, 0xB5, 0xB6,  0xB7,  0xB8,  0xB9,  0xBC, 0xBD,
                                  0xBE, 0xD7, 0xF7, 0x2C7, 0x2D8, 0x2D9, 0x2DB, 0x2DD};
    // IBM866 has box drawing among the bytes where Windows-1251 has its capitals, so Cyrillic text
    // read in the wrong one of the two shows such characters.
    return std::find(std::begin(Signs), std::end(Signs), c) != std::end(Signs) ||
           (c >= 0x2500 && c <= 0x259F); // box drawing and blocks
}

// The small letter of a Latin letter beyond ASCII (Latin-1 and Latin Extended-A); others as they are.
uint32_t SmallLatin(uint32_t c)
{
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F && CaseOf(c) == Case::Upper)
        return c + 1;
    return c;
}

// The letters beyond ASCII of the languages written in the Latin code pages, in small letters: a
// text read in the right code page keeps to one of these alphabets, read in a wrong one it mixes
// letters no language writes together ("è æ ð" of a Croatian text read as Windows-1252).
const std::vector<std::u32string>& LatinAlphabets()
{
    static const std::vector<std::u32string> alphabets = {
        U"ąćęłńóśźż",         // Polish
        U"áčďéěíňóřšťúůýž",   // Czech
        U"áäčďéíĺľňóôŕšťúýž", // Slovak
        U"áéíóöőúüű",         // Hungarian
        U"čćđšž",             // Croatian, Bosnian, Serbian, Slovene
        U"ăâîșțşţ",           // Romanian
        U"çë",                // Albanian
        U"äöüß",              // German
        U"àâæçéèêëîïôœùûüÿ",  // French
        U"áéíñóúü",           // Spanish
        U"áâãàçéêíóôõú",      // Portuguese
        U"àèéìíîòóùú",        // Italian
        U"àçèéíïòóúü",        // Catalan
        U"áéëíïóöúü",         // Dutch
        U"æøåéó",             // Danish, Norwegian
        U"åäöé",              // Swedish, Finnish
        U"áðéíóúýþæö",        // Icelandic
        U"çğıöşü",            // Turkish
        U"äõöüšž",            // Estonian
        U"āčēģīķļņšūž",       // Latvian
        U"ąčęėįšųūž",         // Lithuanian
    };
    return alphabets;
}

// The Latin letters beyond ASCII of a text that no single alphabet above holds, counted where they
// stand: those outside the alphabet that holds the most of them.
long StrangeLetters(const std::vector<uint32_t>& text)
{
    std::vector<uint32_t> letters;
    for (const uint32_t c : text)
        if (c >= 0xC0 && c <= 0x17F && CaseOf(c) != Case::None)
            letters.push_back(SmallLatin(c));
    if (letters.empty())
        return 0;
    long fewest = static_cast<long>(letters.size());
    for (const std::u32string& alphabet : LatinAlphabets()) {
        const long outside = static_cast<long>(std::count_if(letters.begin(), letters.end(), [&](uint32_t c) {
            return alphabet.find(static_cast<char32_t>(c)) == std::u32string::npos;
        }));
        fewest = std::min(fewest, outside);
    }
    return fewest;
}

// How unlike text the head reads in an encoding: control characters and bytes that are no
// character weigh most, then signs inside words (where a wrong code page puts its signs for
// letters), signs seldom written, letters of no one language together, and capitals inside
// words. Lower is better.
long Oddness(std::string_view head, const std::string& encoding)
{
    TextDecoder decoder(encoding);
    if (!decoder.Valid())
        return -1;
    std::string decoded;
    decoder.Decode(head, decoded);
    std::vector<uint32_t> text;
    for (std::string_view rest = decoded; !rest.empty();)
        text.push_back(TakeCodePoint(rest));
    const auto isLetter = [&text](size_t i) { return i < text.size() && CaseOf(text[i]) != Case::None; };
    long oddness = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t c = text[i];
        const bool sign = c >= 0xA1 && c <= 0xBF && CaseOf(c) == Case::None;
        if (c == 0xFFFD || (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != 0x1A) ||
            (c >= 0x7F && c <= 0x9F))
            oddness += 10;
        else if ((sign || IsStraySign(c)) && i > 0 && isLetter(i - 1) && isLetter(i + 1))
            oddness += 5;
        else if (IsStraySign(c))
            oddness += 3;
        else if (c >= 0x80 && CaseOf(c) == Case::Upper && i > 0 && CaseOf(text[i - 1]) == Case::Lower)
            oddness += 2;
    }
    return oddness + 2 * StrangeLetters(text);
}

} // namespace

const std::vector<NamedTextEncoding>& CommonTextEncodings()
{
    // Built at the first call and kept until the program ends, so the reference stays good. The
    // shown texts are stored untranslated.
    static const std::vector<NamedTextEncoding> encodings = {
        {"UTF-8", QT_TRANSLATE_NOOP("TextEncoding", "Unicode (UTF-8)")},
        {"UTF-16LE", QT_TRANSLATE_NOOP("TextEncoding", "Unicode (UTF-16 little endian)")},
        {"UTF-16BE", QT_TRANSLATE_NOOP("TextEncoding", "Unicode (UTF-16 big endian)")},
        {"WINDOWS-1250", QT_TRANSLATE_NOOP("TextEncoding", "Windows-1250 (Central European)")},
        {"WINDOWS-1251", QT_TRANSLATE_NOOP("TextEncoding", "Windows-1251 (Cyrillic)")},
        {"WINDOWS-1252", QT_TRANSLATE_NOOP("TextEncoding", "Windows-1252 (Western)")},
        {"WINDOWS-1253", QT_TRANSLATE_NOOP("TextEncoding", "Windows-1253 (Greek)")},
        {"WINDOWS-1254", QT_TRANSLATE_NOOP("TextEncoding", "Windows-1254 (Turkish)")},
        {"WINDOWS-1255", QT_TRANSLATE_NOOP("TextEncoding", "Windows-1255 (Hebrew)")},
        {"WINDOWS-1256", QT_TRANSLATE_NOOP("TextEncoding", "Windows-1256 (Arabic)")},
        {"WINDOWS-1257", QT_TRANSLATE_NOOP("TextEncoding", "Windows-1257 (Baltic)")},
        {"WINDOWS-1258", QT_TRANSLATE_NOOP("TextEncoding", "Windows-1258 (Vietnamese)")},
        {"ISO-8859-1", QT_TRANSLATE_NOOP("TextEncoding", "ISO-8859-1 (Western)")},
        {"ISO-8859-2", QT_TRANSLATE_NOOP("TextEncoding", "ISO-8859-2 (Central European)")},
        {"ISO-8859-5", QT_TRANSLATE_NOOP("TextEncoding", "ISO-8859-5 (Cyrillic)")},
        {"ISO-8859-7", QT_TRANSLATE_NOOP("TextEncoding", "ISO-8859-7 (Greek)")},
        {"ISO-8859-9", QT_TRANSLATE_NOOP("TextEncoding", "ISO-8859-9 (Turkish)")},
        {"ISO-8859-15", QT_TRANSLATE_NOOP("TextEncoding", "ISO-8859-15 (Western)")},
        {"KOI8-R", QT_TRANSLATE_NOOP("TextEncoding", "KOI8-R (Russian)")},
        {"KOI8-U", QT_TRANSLATE_NOOP("TextEncoding", "KOI8-U (Ukrainian)")},
        {"IBM866", QT_TRANSLATE_NOOP("TextEncoding", "CP866 (Cyrillic, DOS)")},
        {"SHIFT_JIS", QT_TRANSLATE_NOOP("TextEncoding", "Shift JIS (Japanese)")},
        {"EUC-JP", QT_TRANSLATE_NOOP("TextEncoding", "EUC-JP (Japanese)")},
        {"GB18030", QT_TRANSLATE_NOOP("TextEncoding", "GB18030 (Simplified Chinese)")},
        {"BIG5", QT_TRANSLATE_NOOP("TextEncoding", "Big5 (Traditional Chinese)")},
        {"CP949", QT_TRANSLATE_NOOP("TextEncoding", "CP949 (Korean)")},
        {"TIS-620", QT_TRANSLATE_NOOP("TextEncoding", "TIS-620 (Thai)")},
    };
    return encodings;
}

std::string GuessTextEncoding(std::string_view head, std::string_view locale)
{
    if (std::optional<std::string> utf16 = Utf16ByZeros(head))
        return *utf16;
    if (IsValidUtf8(head, true)) // a sequence may be cut by the head's end
        return "UTF-8";
    std::vector<std::string> preferred = LocaleEncodings(locale);
    // A locale that names no code page but the Western one (C, English) gives no hint between the
    // Latin code pages the detector confuses: each of them is weighed, the Western first.
    if (preferred.front() == "WINDOWS-1252")
        for (const char* confused : {"ISO-8859-1", "WINDOWS-1250", "ISO-8859-2"})
            preferred.emplace_back(confused);
    const std::string sample = NonAsciiLines(head);
    std::string guess = DetectorGuess(sample);
    if (guess.empty() || guess == "ASCII" || guess.starts_with("UTF") || !TextDecoder(guess).Valid())
        guess.clear();

    // The locale's encodings first, so that they win when the readings look alike.
    std::vector<std::string> candidates;
    for (const std::string& encoding : preferred) {
        if (guess.empty() || (ScriptOf(encoding) == ScriptOf(guess) && ScriptOf(guess) != Script::Other))
            candidates.push_back(encoding);
    }
    if (!guess.empty() && std::find(candidates.begin(), candidates.end(), guess) == candidates.end())
        candidates.push_back(guess);
    if (candidates.empty())
        candidates.push_back("WINDOWS-1252");

    std::string best;
    long bestOddness = 0;
    for (const std::string& candidate : candidates) {
        const long oddness = Oddness(sample, candidate);
        if (oddness >= 0 && (best.empty() || oddness < bestOddness)) {
            best = candidate;
            bestOddness = oddness;
        }
    }
    return best.empty() ? std::string("WINDOWS-1252") : best;
}

// iconv_open takes the target first. It reports an unknown encoding by the value -1, which Valid
// tests for.
TextDecoder::TextDecoder(const std::string& encoding) : handle_(::iconv_open("UTF-8", encoding.c_str()))
{}

TextDecoder::~TextDecoder()
{
    // The failure value is no handle and must not be closed.
    if (Valid())
        ::iconv_close(handle_);
}

void TextDecoder::Decode(std::string_view bytes, std::string& out)
{
    if (!Valid())
        return;
    // Declared outside the block below because bytes becomes a view of it and is read until the
    // function ends.
    std::string joined;
    if (!carried_.empty()) {
        joined = carried_;
        joined.append(bytes);
        carried_.clear();
        bytes = joined;
    }
    // iconv asks for a pointer to non-const characters but does not write to the input.
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        const size_t had = out.size();
        // In steps: most text grows little, and the room is filled with zeros before it is used.
        out.resize(had + std::min<size_t>(inLeft * 4 + 16, 16 * 1024));
        // Taken after the resize, which may have moved the string's buffer.
        char* into = out.data() + had;
        size_t outLeft = out.size() - had;
        const size_t result = ::iconv(handle_, &in, &inLeft, &into, &outLeft);
        // Saved at once, before another library call can change errno.
        const int error = errno;
        // Cuts off the room iconv did not use. What it did write stays, even when it stopped at an
        // error.
        out.resize(static_cast<size_t>(into - out.data()));
        if (result != static_cast<size_t>(-1))
            break;
        // The output was full: in and inLeft already stand behind what was converted, and the next
        // round makes new room.
        if (error == E2BIG)
            continue;
        // No encoding has characters of more than a few bytes: a longer cut is broken bytes.
        if (error == EINVAL && inLeft <= 8) {
            carried_.assign(in, inLeft);
            break;
        }
        // For broken input only one byte is passed over, so a good character right behind it is
        // still read.
        out.append(Replacement);
        ++in;
        --inLeft;
    }
}

void TextDecoder::Finish(std::string& out)
{
    if (!Valid())
        return;
    // One mark for each byte kept, as Decode does for broken bytes.
    for (size_t i = 0; i < carried_.size(); ++i)
        out.append(Replacement);
    carried_.clear();
    // Encodings with shift states end in the initial state.
    char tail[16];
    // A call without input makes iconv write what is still due and go back to its initial state.
    char* into = tail;
    size_t outLeft = sizeof tail;
    if (::iconv(handle_, nullptr, nullptr, &into, &outLeft) != static_cast<size_t>(-1))
        out.append(tail, static_cast<size_t>(into - tail));
}

bool IsValidUtf8(std::string_view bytes, bool cutEndAllowed)
{
    // Read as unsigned: with a signed char the range tests below would fail for bytes from 80 up.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        size_t length = 0;
        // Narrowed for four lead bytes: E0 from A0 and F0 from 90 keep out overlong forms, ED up
        // to 9F keeps out surrogates, and F4 up to 8F keeps out values above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            // 80 to BF can only continue a character, C0 and C1 could only start overlong forms,
            // and F5 and up lie beyond Unicode.
            return false;
        }
        for (size_t i = 1; i < length; ++i) {
            // Reached only when the bytes before the cut were right: E0 at the end may pass, E0 80
            // fails even there.
            if (p + i == end)
                return cutEndAllowed;
            const unsigned char next = p[i];
            if (i == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF))
                return false;
        }
        p += length;
    }
    return true;
}

std::optional<std::string> EncodeText(std::string_view utf8, const std::string& encoding)
{
    const iconv_t handle = ::iconv_open(encoding.c_str(), "UTF-8");
    if (handle == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    bool fits = true;
    // The last round, with no input, ends an encoding with shift states in its initial state.
    for (bool ending = false;;) {
        const size_t had = out.size();
        out.resize(had + inLeft * 4 + 16);
        char* into = out.data() + had;
        size_t outLeft = out.size() - had;
        const size_t result = ending ? ::iconv(handle, nullptr, nullptr, &into, &outLeft)
                                     : ::iconv(handle, &in, &inLeft, &into, &outLeft);
        const int error = errno;
        out.resize(static_cast<size_t>(into - out.data()));
        if (result == static_cast<size_t>(-1) && error == E2BIG)
            continue;
        // A character the encoding lacks (EILSEQ), or a cut one at the end (EINVAL).
        if (result == static_cast<size_t>(-1) || (!ending && result > 0)) {
            fits = false;
            break;
        }
        if (ending)
            break;
        ending = true;
    }
    ::iconv_close(handle);
    if (!fits)
        return std::nullopt;
    return out;
}
