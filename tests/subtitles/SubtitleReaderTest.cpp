/*
 * Checks SubtitleReader against real files written into a temporary folder: how bytes become
 * lines, how opening fails, and how a line over the length limit is passed over. The line and
 * opening checks are table driven: a case struct feeds a parameterized test, and the case's name
 * becomes the test's name. For opening, that name also selects the path that PathFor prepares. A
 * last table checks how InOutError turns system error codes into messages while keeping the code.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "subtitles/InOutError.h"
#include "subtitles/SubtitleReader.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Name ends up in the GoogleTest test name, so it must be unique within the table and made of
// letters, digits or underscores.
struct FileCase
{
    std::string Name;
    // Written to the file as it stands. Content with zero bytes needs the std::string constructor
    // that takes a length, since conversion from a plain literal stops at the first zero.
    std::string Bytes;
    // A line end closes a line rather than separating two: "a\nb\n" gives two lines, "\r\n" gives
    // one empty line, and an empty file gives none.
    std::vector<std::string> Lines; // the lines read until Eof
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FileCase. Printing the name alone keeps the bytes of the long cases out of the test output.
void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.Name;
}

class SubtitleReaderLinesTest : public testing::TestWithParam<FileCase>
{};

// Each file is read with several read sizes, so that every line end also falls across the
// boundary of two reads.
TEST_P(SubtitleReaderLinesTest, ReadsTheLinesUntilEofThenEmptyLines)
{
    const FileCase& c = GetParam();
    TemporaryFolder folder;
    const std::string path = folder.StdWrite("file.sub", c.Bytes);
    // Size 1 splits each CR LF pair, byte order mark and surrogate pair. Even the largest size is
    // below the length of LongLine, so that line always spans several reads.
    for (size_t readSize : {1, 2, 3, 5, 64 * 1024}) {
        SCOPED_TRACE("read size " + std::to_string(readSize));
        SubtitleReader reader(readSize);
        reader.Open(path);
        std::vector<std::string> lines;
        // The bound allows one line more than expected, so a reader that never reports Eof fails
        // the comparison below instead of looping forever.
        while (!reader.Eof() && lines.size() <= c.Lines.size())
            lines.push_back(reader.ReadLine());
        EXPECT_EQ(lines, c.Lines);
        // Reading past the end of an open file gives an empty string and does not throw; the
        // second call shows that this repeats.
        EXPECT_EQ(reader.ReadLine(), "");
        EXPECT_EQ(reader.ReadLine(), "");
        EXPECT_TRUE(reader.Eof());
    }
}

// 200008 characters. It must not exceed SubtitleReader::MaxLineLength, because the ReadLine
// without a deadline throws for a longer line.
const std::string LongLine = "{1}{2}" + std::string(200000, 'x') + "|y";

// In "Mixed", CR LF counts as one line end but LF CR as two, hence the empty line between c and d.
// Byte 1A ends the file even inside a line, and the text before it is kept. One leading mark is
// dropped; a second is text. In the broken UTF-16 case a lone low half, a high half followed by y,
// and a final high half with an odd byte after it each become one EF BF BD. Some literals are
// split because a hex escape would otherwise swallow a following a or b.
INSTANTIATE_TEST_SUITE_P(
    Files, SubtitleReaderLinesTest,
    testing::Values(FileCase{"Cr", "a\rb\r", {"a", "b"}}, FileCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                    FileCase{"LfAlone", "a\nb\n", {"a", "b"}},
                    FileCase{"Mixed", "a\r\n\nb\rc\n\rd", {"a", "", "b", "c", "", "d"}},
                    FileCase{"NoFinalLineEnd", "a\r\nlast", {"a", "last"}},
                    FileCase{"EmptyLinesAtEnd", "a\r\n\r\n\r\n", {"a", "", ""}}, FileCase{"Empty", "", {}},
                    FileCase{"OnlyLineEnd", "\r\n", {""}},
                    FileCase{"Mark26EndsTheFile", "a\r\nb\x1A\r\nc\r\n", {"a", "b"}},
                    FileCase{"Mark26AfterLineEnd",
                             "a\r\n\x1A"
                             "b",
                             {"a"}},
                    FileCase{"Mark26First",
                             "\x1A"
                             "a\r\n",
                             {}},
                    FileCase{"Utf8Unchanged",
                             std::string("\x00\xC3\xA9\t\x7F \x1B", 7) + "\r\n",
                             {std::string("\x00\xC3\xA9\t\x7F \x1B", 7)}},
                    FileCase{"EightBitBecomesUtf8", "caf\xE9\r\n\xFF", {"caf\xC3\xA9", "\xC3\xBF"}},
                    FileCase{"ByteOrderMark", "\xEF\xBB\xBF{1}{2}x\r\ny", {"{1}{2}x", "y"}},
                    FileCase{"OnlyByteOrderMark", "\xEF\xBB\xBF", {}},
                    FileCase{"ByteOrderMarkLater",
                             "a\r\n\xEF\xBB\xBF"
                             "b",
                             {"a", "\xEF\xBB\xBF"
                                   "b"}},
                    FileCase{"PartOfAMark", "\xEF\xBB", {"\xEF\xBB"}},
                    FileCase{"TwoMarks",
                             "\xEF\xBB\xBF\xEF\xBB\xBF"
                             "a",
                             {"\xEF\xBB\xBF"
                              "a"}},
                    FileCase{"LongLine", LongLine + "\r\n" + LongLine, {LongLine, LongLine}},
                    FileCase{"Utf16LittleEndian",
                             std::string("\xFF\xFE"
                                         "a\0\r\0\n\0\xE9\0\x3D\xD8\x00\xDE\n\0\x1A\0z\0",
                                         20),
                             {"a", "\xC3\xA9\xF0\x9F\x98\x80"}},
                    FileCase{
                        "Utf16BigEndian", std::string("\xFE\xFF\0a\0\n\x20\xAC", 8), {"a", "\xE2\x82\xAC"}},
                    FileCase{"Utf16BrokenSurrogatesAndOddEnd",
                             std::string("\xFF\xFE\x00\xDCx\0\x3D\xD8y\0\x3D\xD8q", 13),
                             {"\xEF\xBF\xBDx\xEF\xBF\xBDy\xEF\xBF\xBD"}},
                    FileCase{"Utf16OnlyMark", "\xFF\xFE", {}}),
    [](const testing::TestParamInfo<FileCase>& p) { return p.param.Name; });

TEST(SubtitleReader, ReopeningStartsAgainAndCloseIsHarmlessWhenClosed)
{
    TemporaryFolder folder;
    // The mark shows that each Open starts from a fresh state: it has to be skipped again on the
    // second opening for the line to read "one".
    const std::string path = folder.StdWrite("file.sub", "\xEF\xBB\xBF"
                                                         "one\r\ntwo\r\n");
    SubtitleReader reader;
    reader.Close();
    reader.Open(path);
    EXPECT_EQ(reader.ReadLine(), "one");
    reader.Open(path);
    EXPECT_EQ(reader.ReadLine(), "one");
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    // A closed reader throws, unlike an open one at its end, which returns an empty string.
    EXPECT_THROW(reader.ReadLine(), InOutError);
}

struct OpenCase
{
    // Serves as test name and as the key PathFor compares, so renaming a case means changing its
    // branch there too.
    std::string Name;
    std::string Message;
};

void PrintTo(const OpenCase& c, std::ostream* out)
{
    *out << c.Name;
}

class SubtitleReaderOpenTest : public testing::TestWithParam<OpenCase>
{};

// Paths prepared in a temporary folder; each names the failure in Name.
std::string PathFor(const TemporaryFolder& folder, const std::string& name)
{
    if (name == "MissingFile")
        return folder.StdPath() + "/missing.sub";
    // POSIX open reports ENOENT here just as for a file absent from an existing folder, yet the
    // expected messages differ, so the error code alone cannot decide between them.
    if (name == "MissingFolder")
        return folder.StdPath() + "/missing/file.sub";
    if (name == "FileAsFolder")
        return folder.StdWrite("file.sub", "x") + "/file.sub";
    // 300 bytes is over the usual limit of 255 for one path component.
    if (name == "NameTooLong")
        return folder.StdPath() + "/" + std::string(300, 'n');
    if (name == "EmptyName")
        return "";
    // A plain POSIX open for reading succeeds on a folder, so the refusal cannot rest on that call
    // failing.
    if (name == "Folder")
        return folder.StdPath();
    if (name == "Pipe") {
        // No process ever writes to this pipe, so an ordinary blocking open for reading would hang
        // the test instead of failing.
        const std::string path = folder.StdPath() + "/pipe";
        ::mkfifo(path.c_str(), 0600);
        return path;
    }
    // None of the listed cases gets here. A new case without its own branch would be opened as a
    // path relative to the working directory.
    return name;
}

TEST_P(SubtitleReaderOpenTest, RaisesTheInputOutputErrorAndStaysClosed)
{
    TemporaryFolder folder;
    SubtitleReader reader;
    const std::string path = PathFor(folder, GetParam().Name);
    try {
        reader.Open(path);
        // FAIL records the failure and returns from the test, so an unexpected success is not
        // mistaken for the error caught below.
        FAIL() << "opened";
    } catch (const InOutError& error) {
        // A message that starts with a blank names the path before it.
        const std::string expected = GetParam().Message;
        EXPECT_EQ(std::string(error.what()), expected.starts_with(' ') ? path + expected : expected);
    }
    EXPECT_FALSE(reader.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SubtitleReaderOpenTest,
    testing::Values(OpenCase{"MissingFile", "File not found"}, OpenCase{"MissingFolder", "Invalid filename"},
                    OpenCase{"FileAsFolder", "Invalid filename"}, OpenCase{"NameTooLong", "Invalid filename"},
                    OpenCase{"EmptyName", "Invalid filename"}, OpenCase{"Folder", "File access denied"},
                    OpenCase{"Pipe", " is not a regular file"}),
    [](const testing::TestParamInfo<OpenCase>& p) { return p.param.Name; });

TEST(SubtitleReaderOpen, UnreadableFileIsAccessDenied)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TemporaryFolder folder;
    const std::string path = folder.StdWrite("locked.sub", "x");
    ::chmod(path.c_str(), 0);
    SubtitleReader reader;
    try {
        reader.Open(path);
        FAIL() << "opened";
    } catch (const InOutError& error) {
        EXPECT_STREQ(error.what(), "File access denied");
        // The message alone is ambiguous, as EPERM and EISDIR give the same text; the code keeps
        // the exact cause.
        EXPECT_EQ(error.ErrorCode(), EACCES);
    }
}

TEST(InOutError, MessagesForSystemErrors)
{
    // Codes without a text of their own fall back to "I/O error" and the number, as EIO and ENOSPC
    // do. The numbers 5 and 28 are the Linux values.
    const std::vector<std::pair<int, std::string>> table = {
        {ENOENT, "File not found"},     {ENOTDIR, "Invalid filename"},   {ENAMETOOLONG, "Invalid filename"},
        {EINVAL, "Invalid filename"},   {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
        {EACCES, "File access denied"}, {EPERM, "File access denied"},   {EISDIR, "File access denied"},
        {EIO, "I/O error 5"},           {ENOSPC, "I/O error 28"},
    };
    for (const auto& [code, message] : table) {
        const InOutError error = InOutError::FromErrno(code);
        EXPECT_EQ(error.what(), message) << code;
        EXPECT_EQ(error.ErrorCode(), code);
    }
}

TEST(SubtitleReader, LineTooLongIsPassedOverWithoutBeingKept)
{
    TemporaryFolder folder;
    // One character over the limit and exactly at it: the first must be refused, the second
    // returned whole.
    const std::string tooLong(SubtitleReader::MaxLineLength + 1, 'x');
    const std::string longest(SubtitleReader::MaxLineLength, 'y');
    const std::string path =
        folder.StdWrite("file.sub", "a\n" + tooLong + "\n" + longest + "\nb\n" + tooLong);
    SubtitleReader reader(4096);
    reader.Open(path);
    std::string line;
    const auto never = SubtitleReader::Clock::time_point::max();
    EXPECT_EQ(reader.ReadLine(line, never), SubtitleReader::LineStatus::Complete);
    EXPECT_EQ(line, "a");

    // A deadline already past: one read per call, the line kept in the reader, not in line.
    int calls = 0;
    SubtitleReader::LineStatus status;
    while ((status = reader.ReadLine(line, SubtitleReader::Clock::time_point())) ==
           SubtitleReader::LineStatus::Unfinished) {
        EXPECT_EQ(line, "a");
        ++calls;
    }
    EXPECT_EQ(status, SubtitleReader::LineStatus::TooLong);
    // Shows that the reader handed control back repeatedly while passing over the line, rather
    // than reading through it in one call.
    EXPECT_GE(calls, static_cast<int>(SubtitleReader::MaxLineLength / 4096));
    EXPECT_EQ(line, "");

    // Reading resumes right after the end of the refused line, so nothing of it leaks into this
    // one.
    EXPECT_EQ(reader.ReadLine(line, never), SubtitleReader::LineStatus::Complete);
    EXPECT_EQ(line, longest);
    EXPECT_EQ(reader.ReadLine(), "b");

    // A last line without a line end, left Unfinished at the file's end, is still to come.
    const std::string lastPath = folder.StdWrite("last.sub", std::string(10000, 'z'));
    // Opened while the previous file still has an unread line, which must not show up here. At
    // 4096 bytes a read, 10000 bytes take three reads, so the first call cannot finish the line.
    reader.Open(lastPath);
    EXPECT_EQ(reader.ReadLine(line, SubtitleReader::Clock::time_point()),
              SubtitleReader::LineStatus::Unfinished);
    // Eof has to stay false while part of the line is held in the reader; otherwise a caller
    // looping until Eof would lose the last line.
    while (reader.ReadLine(line, SubtitleReader::Clock::time_point()) ==
           SubtitleReader::LineStatus::Unfinished)
        EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(line, std::string(10000, 'z'));
    EXPECT_TRUE(reader.Eof());
    reader.Open(path);
    for (int i = 0; i < 3; ++i) // "a", the line too long, the longest
        (void)reader.ReadLine(line, never);
    EXPECT_EQ(reader.ReadLine(), "b");
    EXPECT_THROW(reader.ReadLine(), InOutError); // the whole-line read calls it an error (27)
    // The throwing call has still consumed the line, so a caller that catches the error finds the
    // file at its end.
    EXPECT_TRUE(reader.Eof());
}

} // namespace
