#include <gtest/gtest.h>

#include <iconv.h>

#include "subtitles/SubtitleReader.h"
#include "subtitles/TextEncoding.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// UTF-8 text in another encoding, as the files are written.
std::string Encoded(const std::string& utf8, const char* encoding)
{
    // iconv_open takes the target encoding first and the source second.
    const iconv_t handle = ::iconv_open(encoding, "UTF-8");
    EXPECT_NE(handle, reinterpret_cast<iconv_t>(-1)) << encoding;
    // iconv stops with an error when the output is full, so there are four bytes for each input
    // byte and 16 to spare.
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* into = out.data();
    size_t outLeft = out.size();
    // A character that the target encoding lacks makes iconv return -1, so an unsuitable pair of
    // text and encoding fails here and not later as a puzzling difference.
    EXPECT_NE(::iconv(handle, &in, &inLeft, &into, &outLeft), static_cast<size_t>(-1)) << encoding;
    ::iconv_close(handle);
    // iconv lowers outLeft by what it writes. For "{1}" into UTF-16LE the buffer has 28 bytes, 22
    // are left over, and the result keeps 6.
    out.resize(out.size() - outLeft);
    return out;
}

std::vector<std::string> ReadLines(const std::string& path, const TextEncodingChoice& choice, size_t readSize)
{
    SubtitleReader reader(readSize);
    reader.Open(path, choice);
    std::vector<std::string> lines;
    // The files end with a line break and the expected lists have no empty last entry, so Eof must
    // already be true after the last break.
    while (!reader.Eof())
        lines.push_back(reader.ReadLine());
    return lines;
}

const std::vector<std::string> Polish = {"{1}{50}Zażółć gęślą jaźń.", "{60}{100}Pchnąć w tę łódź jeża",
                                         "{120}{200}lub ośm skrzyń fig.|Dzień dobry, jak się masz?"};
const std::vector<std::string> Russian = {"{1}{50}Съешь же ещё этих мягких французских булок,",
                                          "{60}{100}да выпей чаю.|Привет, как дела?"};
const std::vector<std::string> Czech = {"1",
                                        "00:00:01,000 --> 00:00:02,000",
                                        "Příliš žluťoučký kůň úpěl ďábelské ódy.",
                                        "",
                                        "2",
                                        "00:00:03,000 --> 00:00:04,000",
                                        "Šťastný nový rok!"};
const std::vector<std::string> French = {"[10][20]Le cœur déçu mais l'âme plutôt naïve,",
                                         "[30][40]Louÿs rêva de crapaüter en canoë au delà des îles."};
// Croatian and a short Polish file: too little for the detector, which takes them for Western
// text; read as Windows-1252 they are full of signs inside words ("¿ ³ æ œ ¹ Ÿ").
const std::vector<std::string> Croatian = {
    "1", "00:00:01,000 --> 00:00:02,000", "Čekaj, moramo ići kući.", "",
    "2", "00:00:03,000 --> 00:00:04,000", "Što će biti sa đacima?"};
const std::vector<std::string> ShortPolish = {"{1}{50}Już idę, źle się czuję.", "{60}{90}Łódź? Świetnie."};
const std::vector<std::string> Japanese = {"{1}{50}こんにちは、世界。", "{60}{100}字幕のテストです。"};

struct EncodedFile
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string Name;
    std::vector<std::string> Lines; // the text, in UTF-8
    const char* Encoding;           // what the file is written in
    std::string Locale;             // the user's
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EncodedFile; without it a failure would print the raw bytes of the struct.
void PrintTo(const EncodedFile& c, std::ostream* out)
{
    *out << c.Name;
}

class EncodedFileTest : public testing::TestWithParam<EncodedFile>
{};

// Every line reads as its text, whatever the read size (a character may be cut by a read).
TEST_P(EncodedFileTest, ReadsAsItsTextWithoutBeingTold)
{
    const EncodedFile& c = GetParam();
    std::string text;
    for (const std::string& line : c.Lines)
        text += line + "\r\n";
    TemporaryFolder folder;
    const std::string path = folder.StdWrite("movie.sub", Encoded(text, c.Encoding));
    for (size_t readSize : {SubtitleReader::DefaultBufferSize, size_t{1}, size_t{3}}) {
        SCOPED_TRACE("read size " + std::to_string(readSize));
        EXPECT_EQ(ReadLines(path, {"", c.Locale}, readSize), c.Lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodedFileTest,
    testing::Values(EncodedFile{"Windows1250", Polish, "WINDOWS-1250", "C"},
                    EncodedFile{"Windows1250Czech", Czech, "WINDOWS-1250", "en_US.UTF-8"},
                    EncodedFile{"Iso8859_2", Polish, "ISO-8859-2", "C"},
                    EncodedFile{"Windows1251", Russian, "WINDOWS-1251", "C"},
                    EncodedFile{"Koi8R", Russian, "KOI8-R", "C"},
                    EncodedFile{"Koi8RInARussianLocale", Russian, "KOI8-R", "ru_RU.UTF-8"},
                    EncodedFile{"Windows1252", French, "WINDOWS-1252", "C"},
                    EncodedFile{"Windows1250CroatianInTheCLocale", Croatian, "WINDOWS-1250", "C"},
                    EncodedFile{"Windows1250ShortPolishInTheCLocale", ShortPolish, "WINDOWS-1250", "C"},
                    EncodedFile{"Iso8859_2ShortPolishInTheCLocale", ShortPolish, "ISO-8859-2", "C"},
                    EncodedFile{"Windows1252FrenchInAnEnglishLocale", French, "WINDOWS-1252", "en_US.UTF-8"},
                    EncodedFile{"Iso8859_1",
                                {"[10][20]Ça coûte cher, n'est-ce pas?", "[30][40]Señor, ¿qué pasó?"},
                                "ISO-8859-1",
                                "C"},
                    EncodedFile{"ShiftJis", Japanese, "SHIFT_JIS", "ja_JP.UTF-8"},
                    EncodedFile{"Utf16LittleEndianWithoutMark", Polish, "UTF-16LE", "C"},
                    EncodedFile{"Utf16BigEndianWithoutMark", Russian, "UTF-16BE", "C"},
                    EncodedFile{"Utf8", Russian, "UTF-8", "pl_PL"}),
    [](const testing::TestParamInfo<EncodedFile>& p) { return p.param.Name; });

// Too short for the detector to tell the two Polish code pages apart: the locale decides.
TEST(GuessTextEncoding, TheLocaleDecidesBetweenCloseCandidates)
{
    const std::string line = "{1}{50}Zażółć gęślą jaźń\n";
    EXPECT_EQ(GuessTextEncoding(Encoded(line, "ISO-8859-2"), "pl_PL.UTF-8"), "ISO-8859-2");
    EXPECT_EQ(GuessTextEncoding(Encoded(line, "WINDOWS-1250"), "pl_PL.UTF-8"), "WINDOWS-1250");
    // A Polish user's Russian file is still Russian: the locale weighs only among close guesses.
    std::string russian;
    for (const std::string& l : Russian)
        russian += l + "\n";
    EXPECT_EQ(GuessTextEncoding(Encoded(russian, "WINDOWS-1251"), "pl_PL"), "WINDOWS-1251");
    // Nothing but ASCII and one byte that reads alike in the close code pages: the locale's first.
    EXPECT_EQ(GuessTextEncoding("{1}{2}x\xB9y\n", "cs_CZ"), "WINDOWS-1250");
    EXPECT_EQ(GuessTextEncoding("{1}{2}x\xE9y\n", "cs_CZ"), "WINDOWS-1250");
    EXPECT_EQ(GuessTextEncoding("{1}{2}x\xE9y\n", "C"), "WINDOWS-1252");
    // A locale without a code page of its own weighs the Latin ones the detector confuses: a sign
    // inside a word ("x¹y" in Windows-1252) is a letter of another code page ("xąy").
    EXPECT_EQ(GuessTextEncoding("{1}{2}x\xB9y\n", "C"), "WINDOWS-1250");
    EXPECT_EQ(GuessTextEncoding("{1}{2}\xBFQu\xE9?\n", "C"), "WINDOWS-1252"); // "¿Qué?", not "żQué?"
}

TEST(SubtitleReaderEncoding, AChosenEncodingIsObeyedAndAMarkWins)
{
    std::string text;
    for (const std::string& line : Russian)
        text += line + "\n";
    TemporaryFolder folder;
    const std::string cp1251 = folder.StdWrite("a.sub", Encoded(text, "WINDOWS-1251"));
    EXPECT_EQ(ReadLines(cp1251, {"WINDOWS-1251", "C"}, 16), Russian);
    // Read as KOI8-R it is another (wrong) text, but the choice is the user's.
    const std::vector<std::string> asKoi8 = ReadLines(cp1251, {"KOI8-R", "C"}, 16);
    ASSERT_EQ(asKoi8.size(), Russian.size());
    EXPECT_NE(asKoi8[0], Russian[0]);
    EXPECT_EQ(asKoi8[0].substr(0, 7), "{1}{50}");

    const std::string marked = folder.StdWrite("b.sub", "\xEF\xBB\xBF" + text);
    EXPECT_EQ(ReadLines(marked, {"KOI8-R", "C"}, 16), Russian);
}

TEST(TextDecoder, BytesThatAreNoCharacterBecomeReplacements)
{
    TextDecoder decoder("SHIFT_JIS");
    ASSERT_TRUE(decoder.Valid());
    std::string out;
    // "\x82" waits for its second byte; the end of the text finds it cut.
    decoder.Decode("a\x82\xA0"
                   "b\x82",
                   out);
    decoder.Finish(out);
    // Bytes 82 A0 are one Shift_JIS character, three bytes in UTF-8, and the cut one becomes
    // U+FFFD. The literals are split before "b" because it is a hex digit and would be taken into
    // the escape.
    EXPECT_EQ(out, "a\xE3\x81\x82"
                   "b\xEF\xBF\xBD");
    EXPECT_FALSE(TextDecoder("NO-SUCH-ENCODING").Valid());
}

} // namespace
