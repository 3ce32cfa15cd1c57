#include <gtest/gtest.h>

#include "subtitles/ConvertFrameNumber.h"
#include "subtitles/InOutError.h"
#include "subtitles/SubtitleEngine.h"
#include "tests/subtitles/TemporaryFolder.h"

namespace {

// The windows as plain fields: the test sets the movie position and the delay controls and reads
// back what the engine did to the band and the labels.
class FakeView : public SubtitleView
{
public:
    int32_t MoviePosition() override { return Position; }
    void SetBandHeight(int pixels) override { BandHeight = pixels; }
    void SetSubtitleText(const std::string& bytes) override
    {
        Label = bytes;
        ++LabelWrites;
    }
    void SetFileNameLabel(const QString& name) override { Label11 = name; }
    bool DelayEnabled() override { return CheckBox2; }
    QString DelayText() override { return Edit1; }
    void ShowMessage(const QString& text) override { Messages.push_back(text); }
    QString RunSubtitleDialog() override { return DialogAnswer; }

    int32_t Position = 0;
    int BandHeight = -1;
    std::string Label = "before";
    int LabelWrites = 0;
    QString Label11 = QStringLiteral("-");
    bool CheckBox2 = false;
    QString Edit1 = QStringLiteral("0");
    std::vector<QString> Messages;
    QString DialogAnswer;
};

class SubtitleEngineTest : public testing::Test
{
protected:
    void Load(const std::string& bytes)
    {
        State.SubtitleFileName = Folder.Write("movie.sub", bytes);
        LoadSubtitles(State, View);
    }
    void TickAt(int32_t position)
    {
        View.Position = position;
        FollowSubtitles(State, View);
    }

    TemporaryFolder Folder;
    PlayerState State;
    FakeView View;
};

// One tick of a timeline: the position, then what the label shows afterwards and the line in hand.
struct Tick
{
    int32_t Position;
    std::string Label;
    std::string LineInHand;
};

struct Timeline
{
    std::string Name;
    std::string File;
    bool DelayOn;
    QString Delay;
    std::vector<Tick> Ticks;
};

void PrintTo(const Timeline& c, std::ostream* out)
{
    *out << c.Name;
}

class SubtitleTimelineTest : public SubtitleEngineTest, public testing::WithParamInterface<Timeline>
{};

TEST_P(SubtitleTimelineTest, ShowsEachLineInsideItsFrameWindow)
{
    const Timeline& t = GetParam();
    View.CheckBox2 = t.DelayOn;
    View.Edit1 = t.Delay;
    Load(t.File);
    View.Label = "";
    for (const Tick& tick : t.Ticks) {
        SCOPED_TRACE("position " + std::to_string(tick.Position));
        TickAt(tick.Position);
        EXPECT_EQ(View.Label, tick.Label);
        EXPECT_EQ(State.SubtitleLine, tick.LineInHand);
        EXPECT_EQ(State.CurrentFrame, tick.Position);
    }
    // Finished with the file: nothing more happens.
    const int writes = View.LabelWrites;
    TickAt(100000);
    EXPECT_EQ(View.LabelWrites, writes);
    EXPECT_TRUE(View.Messages.empty());
}

const std::string One = "{100}{250}Hello|world";
const std::string Two = "{300}{400}Second";
const std::string Shown1 = "Hello\r\nworld";

const std::vector<Tick> Undelayed = {
    {50, "", One},  {100, "", One},       {101, Shown1, One},   {249, Shown1, One}, {250, "", Two},
    {300, "", Two}, {301, "Second", Two}, {399, "Second", Two}, {400, "", ""},
};
const std::vector<Tick> DelayedBy25 = {
    {125, "", One}, {126, Shown1, One},   {274, Shown1, One},   {275, "", Two},
    {325, "", Two}, {326, "Second", Two}, {424, "Second", Two}, {425, "", ""},
};

INSTANTIATE_TEST_SUITE_P(
    Files, SubtitleTimelineTest,
    testing::Values(
        Timeline{"CrLf", One + "\r\n" + Two + "\r\n", false, "25", Undelayed},
        Timeline{"Cr", One + "\r" + Two + "\r", false, "", Undelayed},
        Timeline{"LfAlone", One + "\n" + Two + "\n", false, "", Undelayed},
        Timeline{"ByteOrderMark", "\xEF\xBB\xBF" + One + "\r\n" + Two, false, "", Undelayed},
        Timeline{"Mark26", One + "\r\n" + Two + "\x1A" + "{500}{600}never", false, "", Undelayed},
        Timeline{"DelayTextEmpty", One + "\r\n" + Two, true, "", Undelayed},
        Timeline{"DelayTextNotANumber", One + "\r\n" + Two, true, "2 5", Undelayed},
        Timeline{"Delay25", One + "\r\n" + Two + "\r\n", true, "25", DelayedBy25},
        Timeline{"Delay25Hex", One + "\r\n" + Two + "\r\n", true, "$19", DelayedBy25},
        Timeline{"NegativeDelay",
                 "{100}{250}x",
                 true,
                 "-100",
                 {{0, "", "{100}{250}x"}, {1, "x", "{100}{250}x"}, {149, "x", "{100}{250}x"}, {150, "", ""}}},
        Timeline{"EndNotAfterStart",
                 "{200}{100}never\r\n{300}{400}next",
                 {false},
                 "",
                 {{150, "", "{200}{100}never"},
                  {201, "", "{300}{400}next"},
                  {301, "next", "{300}{400}next"},
                  {400, "", ""}}},
        Timeline{"TwoEmptyLinesAtEnd",
                 Two + "\r\n\r\n\r\n",
                 false,
                 "",
                 {{301, "Second", Two}, {400, "", ""}, {401, "", ""}}}),
    [](const testing::TestParamInfo<Timeline>& p) { return p.param.Name; });

TEST_F(SubtitleEngineTest, DelayIsReadLiveAtEveryTick)
{
    Load("{100}{250}x\r\n{300}{400}y");
    TickAt(110);
    EXPECT_EQ(View.Label, "x");
    View.CheckBox2 = true;
    View.Edit1 = "25";
    TickAt(260); // past the window without the delay, inside it with
    EXPECT_EQ(View.Label, "x");
    View.CheckBox2 = false;
    TickAt(260);
    EXPECT_EQ(View.Label, "");
    EXPECT_EQ(State.SubtitleLine, "{300}{400}y");
}

TEST_F(SubtitleEngineTest, ForwardJumpPassesOverOneLinePerTick)
{
    std::vector<std::string> lines;
    for (int k = 1; k <= 5; ++k)
        lines.push_back("{" + std::to_string(k * 10) + "}{" + std::to_string(k * 10 + 5) + "}line " +
                        std::to_string(k));
    lines.push_back("{1000}{2000}Target");
    std::string file;
    for (const std::string& line : lines)
        file += line + "\r\n";
    Load(file);
    TickAt(12);
    EXPECT_EQ(View.Label, "line 1");
    for (size_t passed = 1; passed <= 5; ++passed) {
        TickAt(1500);
        EXPECT_EQ(View.Label, "");
        EXPECT_EQ(State.SubtitleLine, lines[passed]);
    }
    TickAt(1500);
    EXPECT_EQ(View.Label, "Target");
}

TEST_F(SubtitleEngineTest, BadLinesArePassedOverQuietly)
{
    Load("{100}{200}one\r\nHello\r\n\r\n{abc}{300}x\r\n{400}{5 00}y\r\n{400}{500}five\r\n");
    for (int tick = 1; tick <= 5; ++tick) {
        TickAt(450);
        EXPECT_EQ(View.Label, "");
    }
    TickAt(450);
    EXPECT_EQ(View.Label, "five");
    EXPECT_TRUE(View.Messages.empty());
}

TEST_F(SubtitleEngineTest, RewindStartsAgainAtTheFirstLine)
{
    Load("{100}{250}first\r\n{300}{400}second\r\n");
    View.BandHeight = 0;
    TickAt(260);
    TickAt(310);
    EXPECT_EQ(View.Label, "second");

    State.SubtitlesLoaded = false; // as after an open that left the file be
    RewindSubtitles(State, View);
    EXPECT_TRUE(State.SubtitlesLoaded);
    EXPECT_EQ(View.BandHeight, 73);
    EXPECT_EQ(State.SubtitleLine, "{100}{250}first");
    EXPECT_EQ(State.SubtitleStartFrame, 100);
    EXPECT_EQ(View.Label, "second"); // a rewind does not touch the label
    TickAt(50);
    EXPECT_EQ(View.Label, "second"); // before the first window the label keeps its text
    TickAt(101);
    EXPECT_EQ(View.Label, "first");
}

TEST_F(SubtitleEngineTest, LoadTakesTheFirstLineInHandAndLeavesTheLabel)
{
    Load("{100}{250}a|b\r\n{300}{400}c");
    EXPECT_TRUE(State.SubtitlesLoaded);
    EXPECT_EQ(View.BandHeight, 73);
    EXPECT_EQ(View.Label11, QStringLiteral("movie.sub"));
    EXPECT_EQ(View.Label, "before");
    EXPECT_EQ(State.SubtitleLine, "{100}{250}a|b");
    EXPECT_EQ(State.SubtitleStartFrame, 100);
    EXPECT_EQ(State.SubtitleEndFrame, 250);
    EXPECT_EQ(State.SubtitleText, "a\r\nb");
}

TEST_F(SubtitleEngineTest, EmptyFileOrMalformedFirstLineLoadsWithoutError)
{
    Load("");
    TickAt(10);
    EXPECT_EQ(View.LabelWrites, 0);

    Load("no frames here\r\n{1}{20}x");
    TickAt(10);
    EXPECT_EQ(View.Label, "");
    TickAt(10);
    EXPECT_EQ(View.Label, "x");
}

struct LoadFailure
{
    std::string Name;
    std::string Message;
};

void PrintTo(const LoadFailure& c, std::ostream* out)
{
    *out << c.Name;
}

class LoadSubtitlesFailureTest : public SubtitleEngineTest, public testing::WithParamInterface<LoadFailure>
{};

// The error reaches the caller; the band, Label11 and SubtitlesLoaded stay set, the engine stays
// idle at every later tick, and the next load starts afresh.
TEST_P(LoadSubtitlesFailureTest, RaisesThenStaysIdleUntilTheNextLoad)
{
    const std::string& name = GetParam().Name;
    if (name == "MissingFile")
        State.SubtitleFileName = Folder.Path + "/film.sub";
    else if (name == "MissingFolder")
        State.SubtitleFileName = Folder.Path + "/gone/film.sub";
    else if (name == "Folder")
        State.SubtitleFileName = Folder.Path;
    else
        State.SubtitleFileName = Folder.Write("film.sub", "{x}{250}bad\r\n{0}{9000}later");
    try {
        LoadSubtitles(State, View);
        FAIL() << "loaded";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().Message);
    }
    EXPECT_TRUE(State.SubtitlesLoaded);
    EXPECT_EQ(View.BandHeight, 73);
    const std::string& path = State.SubtitleFileName;
    EXPECT_EQ(View.Label11, QString::fromStdString(path.substr(path.rfind('/') + 1)));
    for (int32_t position : {0, 100, 5000}) {
        TickAt(position);
        EXPECT_EQ(State.CurrentFrame, position);
    }
    EXPECT_EQ(View.LabelWrites, 0);

    Load("{0}{9000}again");
    TickAt(10);
    EXPECT_EQ(View.Label, "again");
}

INSTANTIATE_TEST_SUITE_P(Errors, LoadSubtitlesFailureTest,
                         testing::Values(LoadFailure{"MissingFile", "File not found"},
                                         LoadFailure{"MissingFolder", "Invalid filename"},
                                         LoadFailure{"Folder", "File access denied"},
                                         LoadFailure{"FirstFrameNotANumber",
                                                     "'x' is not a valid integer value"}),
                         [](const testing::TestParamInfo<LoadFailure>& p) { return p.param.Name; });

TEST_F(SubtitleEngineTest, CommandLineLoadsAnExistingFileOrReportsItMissing)
{
    const std::string file = Folder.Write("film.sub", "{1}{2}x");
    const std::string missing = Folder.Path + "/none.sub";

    CommandLineSubtitleStep(State, View, {"windowed", "movie.avi"});
    CommandLineSubtitleStep(State, View, {});
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_FALSE(State.SubtitlesLoaded);

    for (const std::string& notAFile : {missing, Folder.Path}) {
        View.Messages.clear();
        CommandLineSubtitleStep(State, View, {"windowed", "movie.avi", notAFile, "extra"});
        ASSERT_EQ(View.Messages.size(), 1U);
        EXPECT_EQ(View.Messages[0], QString::fromStdString(notAFile) + " does not exist as a subtitle file!");
        EXPECT_TRUE(State.SubtitleFileName.empty());
        EXPECT_FALSE(State.SubtitlesLoaded);
        EXPECT_EQ(View.BandHeight, -1);
    }

    View.Messages.clear();
    CommandLineSubtitleStep(State, View, {"fullscreen", "movie.avi", file});
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_EQ(State.SubtitleFileName, file);
    EXPECT_TRUE(State.SubtitlesLoaded);
    EXPECT_EQ(View.Label11, QStringLiteral("film.sub"));
    EXPECT_EQ(State.SubtitleLine, "{1}{2}x");
}

TEST_F(SubtitleEngineTest, CommandLineLoadErrorReachesTheCaller)
{
    const std::string file = Folder.Write("film.sub", "{1 }{2}x");
    EXPECT_THROW(CommandLineSubtitleStep(State, View, {"windowed", "movie.avi", file}), ConvertError);
    EXPECT_TRUE(State.SubtitlesLoaded);
}

TEST_F(SubtitleEngineTest, DialogStepLoadsTheChosenFileOrNothing)
{
    SubtitleDialogStep(State, View);
    EXPECT_TRUE(State.SubtitleFileName.empty());
    EXPECT_FALSE(State.SubtitlesLoaded);
    EXPECT_EQ(View.BandHeight, -1);

    View.DialogAnswer = QString::fromStdString(Folder.Write("film.sub", "{1}{2}x"));
    SubtitleDialogStep(State, View);
    EXPECT_EQ(State.SubtitleFileName, View.DialogAnswer.toStdString());
    EXPECT_TRUE(State.SubtitlesLoaded);
    EXPECT_EQ(View.BandHeight, 73);

    View.DialogAnswer = QString::fromStdString(Folder.Path + "/typed.sub");
    EXPECT_THROW(SubtitleDialogStep(State, View), InOutError);
}

TEST_F(SubtitleEngineTest, TickWithoutSubtitlesOnlyReadsThePosition)
{
    TickAt(1234);
    EXPECT_EQ(State.CurrentFrame, 1234);
    EXPECT_EQ(View.LabelWrites, 0);
    Load("{1}{9000}x");
    State.SubtitlesLoaded = false;
    TickAt(50);
    EXPECT_EQ(View.LabelWrites, 0);
}

} // namespace
