#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "subtitles/ConvertFrameNumber.h"
#include "subtitles/InOutError.h"
#include "subtitles/SubtitleEngine.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The windows as plain fields: the test reads back what the engine did to the band and the labels.
class FakeView : public SubtitleView
{
public:
    void SetBandHeight(int pixels) override { BandHeight = pixels; }
    // The texts stacked as the band stacks them, each on lines of its own.
    void SetSubtitleText(const std::vector<std::string_view>& texts, SubtitleFormat format) override
    {
        Label.clear();
        for (std::string_view text : texts)
            Label += (Label.empty() ? "" : "\r\n") + std::string(text);
        LabelFormat = format;
        ++LabelWrites;
    }
    void SetFileNameLabel(const QString& name) override { Label11 = name; }
    void ShowMessage(const QString& text) override { Messages.push_back(text); }
    void ShowMessageLater(const QString& text) override { LaterMessages.push_back(text); }
    QString RunSubtitleDialog() override { return DialogAnswer; }

    int BandHeight = -1;
    std::string Label = "before";
    SubtitleFormat LabelFormat = SubtitleFormat::Unknown;
    int LabelWrites = 0;
    QString Label11 = QStringLiteral("-");
    std::vector<QString> Messages;      // shown at once
    std::vector<QString> LaterMessages; // shown after the load or tick
    QString DialogAnswer;
};

class SubtitleEngineTest : public testing::Test
{
protected:
    void Load(const std::string& bytes) { Engine.Load(Folder.StdWrite("movie.sub", bytes)); }
    bool TickAt(int32_t position) { return Engine.Tick(position); }
    // Ticks until the engine has nothing left to do at `position`: a tick that loses its core for
    // longer than its few milliseconds stops with work left, as it must, and the player ticks
    // again (a sanitized run on a busy machine does that now and then).
    void SettleAt(int32_t position)
    {
        for (int ticks = 0; ticks < 1000 && Engine.Tick(position); ++ticks) {
        }
    }

    TemporaryFolder Folder;
    PlayerState State;
    FakeView View;
    SubtitleEngine Engine{State, View};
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
    int32_t Delay;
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
    Engine.MovieChanged(25);
    Engine.SetDelay(t.Delay);
    Load(t.File);
    View.Label = "";
    for (const Tick& tick : t.Ticks) {
        SCOPED_TRACE("position " + std::to_string(tick.Position));
        EXPECT_FALSE(TickAt(tick.Position)) << "the band shows what belongs to the frame";
        EXPECT_EQ(View.Label, tick.Label);
        EXPECT_EQ(Engine.LineInHand(), tick.LineInHand);
        EXPECT_EQ(Engine.CurrentFrame(), tick.Position);
    }
    // Finished with the file: nothing more happens.
    const int writes = View.LabelWrites;
    EXPECT_FALSE(TickAt(100000));
    EXPECT_EQ(View.LabelWrites, writes);
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_TRUE(View.LaterMessages.empty());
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
        Timeline{"CrLf", One + "\r\n" + Two + "\r\n", 0, Undelayed},
        Timeline{"Cr", One + "\r" + Two + "\r", 0, Undelayed},
        Timeline{"LfAlone", One + "\n" + Two + "\n", 0, Undelayed},
        Timeline{"ByteOrderMark", "\xEF\xBB\xBF" + One + "\r\n" + Two, 0, Undelayed},
        Timeline{"Mark26", One + "\r\n" + Two + "\x1A" + "{500}{600}never", 0, Undelayed},
        Timeline{"Delay25", One + "\r\n" + Two + "\r\n", 25, DelayedBy25},
        Timeline{"NegativeDelay",
                 "{100}{250}x",
                 -100,
                 {{0, "", "{100}{250}x"}, {1, "x", "{100}{250}x"}, {149, "x", "{100}{250}x"}, {150, "", ""}}},
        Timeline{"EndNotAfterStart",
                 "{200}{100}never\r\n{300}{400}next",
                 0,
                 {{150, "", "{200}{100}never"},
                  {201, "", "{300}{400}next"},
                  {301, "next", "{300}{400}next"},
                  {400, "", ""}}},
        Timeline{"TwoEmptyLinesAtEnd",
                 Two + "\r\n\r\n\r\n",
                 0,
                 {{301, "Second", Two}, {400, "", ""}, {401, "", ""}}}),
    [](const testing::TestParamInfo<Timeline>& p) { return p.param.Name; });

// Every line whose window holds the frame is shown, stacked in file order. A line comes in hand
// once the lines before it have begun, so a frame-based file keeps its order.
INSTANTIATE_TEST_SUITE_P(
    Together, SubtitleTimelineTest,
    testing::Values(
        Timeline{
            "SameWindow",
            "1\n00:00:04,000 --> 00:00:06,000\nTop line\n\n2\n00:00:04,000 --> 00:00:06,000\nBottom line\n",
            0,
            {{100, "Top line\r\nBottom line", "00:00:04,000 --> 00:00:06,000"}, {150, "", ""}}},
        Timeline{"StartsWhileAnotherShows",
                 "00:00:00,000 --> 00:00:10,000\nSign\n\n00:00:02,000 --> 00:00:04,000\nTalk\n\n"
                 "00:00:05,000 --> 00:00:06,000\nMore\n",
                 0,
                 {{10, "Sign", "00:00:00,000 --> 00:00:10,000"},
                  {60, "Sign\r\nTalk", "00:00:00,000 --> 00:00:10,000"},
                  {110, "Sign", "00:00:00,000 --> 00:00:10,000"},
                  {130, "Sign\r\nMore", "00:00:00,000 --> 00:00:10,000"},
                  {200, "Sign", "00:00:00,000 --> 00:00:10,000"},
                  {250, "", ""}}},
        Timeline{"EmptyCueOverARealOne",
                 "00:00:01,000 --> 00:00:03,000\n\n00:00:01,000 --> 00:00:03,000\nReal\n",
                 0,
                 {{40, "Real", "00:00:01,000 --> 00:00:03,000"}, {75, "", ""}}},
        Timeline{"FrameBasedOverlap",
                 "{100}{300}A\n{200}{400}B\n{450}{500}C\n",
                 0,
                 {{150, "A", "{100}{300}A"},
                  {250, "A\r\nB", "{100}{300}A"},
                  {300, "B", "{200}{400}B"},
                  {400, "", "{450}{500}C"},
                  {451, "C", "{450}{500}C"},
                  {500, "", ""}}},
        Timeline{"FrameBasedKeepsItsOrder",
                 "{300}{400}B\n{100}{500}A\n",
                 0,
                 {{150, "", "{300}{400}B"},
                  {350, "B\r\nA", "{300}{400}B"},
                  {450, "A", "{100}{500}A"},
                  {500, "", ""}}},
        Timeline{"DelayedTogether",
                 "{100}{300}A\n{200}{400}B\n",
                 -100,
                 {{150, "A\r\nB", "{100}{300}A"}, {250, "B", "{200}{400}B"}, {300, "", ""}}}),
    [](const testing::TestParamInfo<Timeline>& p) { return p.param.Name; });

TEST_F(SubtitleEngineTest, DelayChangeMovesEveryLineShown)
{
    Load("{100}{300}A\r\n{200}{400}B\r\n");
    TickAt(250);
    EXPECT_EQ(View.Label, "A\r\nB");
    Engine.SetDelay(60); // B has not begun any more, A still shows
    TickAt(250);
    EXPECT_EQ(View.Label, "A");
    EXPECT_EQ(Engine.LinesBegun(), 2U);
    TickAt(261);
    EXPECT_EQ(View.Label, "A\r\nB");
    Engine.SetDelay(-60); // A has passed
    TickAt(261);
    EXPECT_EQ(View.Label, "B");
    EXPECT_EQ(Engine.LinesBegun(), 1U);
}

TEST_F(SubtitleEngineTest, DelayAppliesFromTheNextTickAndReplacesTheOneBefore)
{
    Load("{100}{250}x\r\n{300}{400}y");
    TickAt(110);
    EXPECT_EQ(View.Label, "x");
    Engine.SetDelay(25);
    Engine.SetDelay(25);
    TickAt(260); // past the window without the delay, inside it with
    EXPECT_EQ(View.Label, "x");
    EXPECT_EQ(Engine.StartFrame(), 125) << "a delay replaces the one before";
    Engine.SetDelay(0);
    TickAt(260);
    EXPECT_EQ(View.Label, "");
    EXPECT_EQ(Engine.LineInHand(), "{300}{400}y");
}

TEST_F(SubtitleEngineTest, ForwardJumpPassesOverEveryExpiredLineInOneTick)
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
    TickAt(1500);
    EXPECT_EQ(View.Label, "Target");
    EXPECT_EQ(Engine.LineInHand(), lines[5]);
}

TEST_F(SubtitleEngineTest, BadLinesArePassedOverQuietly)
{
    Load("{100}{200}one\r\nHello\r\n\r\n{abc}{300}x\r\n{400}{5 00}y\r\n{400}{500}five\r\n");
    TickAt(450);
    EXPECT_EQ(View.Label, "five");
    EXPECT_TRUE(View.LaterMessages.empty());
}

TEST_F(SubtitleEngineTest, RewindStartsAgainAtTheFirstLine)
{
    Load("{100}{250}first\r\n{300}{400}second\r\n");
    View.BandHeight = 0;
    TickAt(260);
    TickAt(310);
    EXPECT_EQ(View.Label, "second");

    State.SubtitlesLoaded = false; // as after an open that left the file be
    Engine.Rewind();
    EXPECT_TRUE(State.SubtitlesLoaded);
    EXPECT_EQ(View.BandHeight, 73);
    EXPECT_EQ(Engine.LineInHand(), "{100}{250}first");
    EXPECT_EQ(Engine.StartFrame(), 100);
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
    EXPECT_EQ(Engine.LineInHand(), "{100}{250}a|b");
    EXPECT_EQ(Engine.StartFrame(), 100);
    EXPECT_EQ(Engine.EndFrame(), 250);
    EXPECT_EQ(Engine.Text(), "a\r\nb");
}

TEST_F(SubtitleEngineTest, EmptyFileOrMalformedFirstLineLoadsWithoutError)
{
    Load("");
    SettleAt(10);
    EXPECT_EQ(View.LabelWrites, 0);

    Load("no frames here\r\n{1}{20}x");
    SettleAt(10);
    EXPECT_EQ(View.Label, "x");
    SettleAt(10);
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
    std::string path;
    if (name == "MissingFile")
        path = Folder.StdPath() + "/film.sub";
    else if (name == "MissingFolder")
        path = Folder.StdPath() + "/gone/film.sub";
    else if (name == "Folder")
        path = Folder.StdPath();
    else
        path = Folder.StdWrite("film.sub", "{x}{250}bad\r\n{0}{9000}later");
    try {
        Engine.Load(path);
        FAIL() << "loaded";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().Message);
    }
    EXPECT_TRUE(State.SubtitlesLoaded);
    EXPECT_EQ(State.SubtitleFileName, path);
    EXPECT_EQ(View.BandHeight, 73);
    EXPECT_EQ(View.Label11, QString::fromStdString(path.substr(path.rfind('/') + 1)));
    for (int32_t position : {0, 100, 5000}) {
        TickAt(position);
        EXPECT_EQ(Engine.CurrentFrame(), position);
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

// A file that played and cannot be read again at a rewind: the error names the file and what
// happened to it, not the reader's "File not found".
TEST_F(SubtitleEngineTest, RewindSaysWhatHappenedToTheFile)
{
    const struct
    {
        const char* name;
        std::function<bool(const std::string&)> happen;
        const char* message;
    } cases[] = {
        {"deleted", [](const std::string& path) { return ::unlink(path.c_str()) == 0; },
         "movie.sub was deleted or moved away."},
        {"folder",
         [](const std::string& path) {
             return ::unlink(path.c_str()) == 0 && ::mkdir(path.c_str(), 0700) == 0;
         },
         "movie.sub was replaced by a folder."},
        {"fifo",
         [](const std::string& path) {
             return ::unlink(path.c_str()) == 0 && ::mkfifo(path.c_str(), 0600) == 0;
         },
         "movie.sub was replaced by something that is not a file."},
        // Root reads whatever the permissions say: the case tells nothing then.
        {"unreadable",
         [](const std::string& path) { return ::geteuid() != 0 && ::chmod(path.c_str(), 0) == 0; },
         "movie.sub can no longer be read: access to it is denied."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Folder.StdPath() + "/movie.sub";
        ::rmdir(path.c_str());
        ::unlink(path.c_str());
        Load("{0}{100}first\r\n");
        if (!c.happen(path))
            continue;
        try {
            Engine.Rewind();
            ADD_FAILURE() << "loaded again";
        } catch (const InOutError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_FALSE(TickAt(10));
    }
}

TEST_F(SubtitleEngineTest, CommandLineLoadsAnExistingFileOrReportsItMissing)
{
    const std::string file = Folder.StdWrite("film.sub", "{1}{2}x");
    const std::string missing = Folder.StdPath() + "/none.sub";

    Engine.CommandLineStep(std::nullopt);
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_FALSE(State.SubtitlesLoaded);

    for (const auto& [notAFile, why] : {std::pair{missing, " does not exist as a subtitle file!"},
                                        std::pair{Folder.StdPath(), " is not a regular file."}}) {
        View.Messages.clear();
        Engine.CommandLineStep(notAFile);
        ASSERT_EQ(View.Messages.size(), 1U);
        EXPECT_EQ(View.Messages[0], QString::fromStdString(notAFile) + why);
        EXPECT_TRUE(State.SubtitleFileName.empty());
        EXPECT_FALSE(State.SubtitlesLoaded);
        EXPECT_EQ(View.BandHeight, -1);
    }

    View.Messages.clear();
    Engine.CommandLineStep(file);
    EXPECT_TRUE(View.Messages.empty());
    EXPECT_EQ(State.SubtitleFileName, file);
    EXPECT_TRUE(State.SubtitlesLoaded);
    EXPECT_EQ(View.Label11, QStringLiteral("film.sub"));
    EXPECT_EQ(Engine.LineInHand(), "{1}{2}x");
}

TEST_F(SubtitleEngineTest, CommandLineLoadErrorReachesTheCaller)
{
    const std::string file = Folder.StdWrite("film.sub", "{1x}{2}x");
    EXPECT_THROW(Engine.CommandLineStep(file), ConvertError);
    EXPECT_TRUE(State.SubtitlesLoaded);
}

TEST_F(SubtitleEngineTest, DialogStepLoadsTheChosenFileOrNothing)
{
    Engine.DialogStep();
    EXPECT_TRUE(State.SubtitleFileName.empty());
    EXPECT_FALSE(State.SubtitlesLoaded);
    EXPECT_EQ(View.BandHeight, -1);

    View.DialogAnswer = QString::fromStdString(Folder.StdWrite("film.sub", "{1}{2}x"));
    Engine.DialogStep();
    EXPECT_EQ(State.SubtitleFileName, View.DialogAnswer.toStdString());
    EXPECT_TRUE(State.SubtitlesLoaded);
    EXPECT_EQ(View.BandHeight, 73);

    View.DialogAnswer = QString::fromStdString(Folder.StdPath() + "/typed.sub");
    EXPECT_THROW(Engine.DialogStep(), InOutError);
}

TEST_F(SubtitleEngineTest, TickWithoutSubtitlesOnlyTakesThePosition)
{
    EXPECT_FALSE(TickAt(1234));
    EXPECT_EQ(Engine.CurrentFrame(), 1234);
    EXPECT_EQ(View.LabelWrites, 0);
    Load("{1}{9000}x");
    State.SubtitlesLoaded = false;
    EXPECT_FALSE(TickAt(50));
    EXPECT_EQ(View.LabelWrites, 0);
}

// Time-based cues as frame windows: the cue "00:00:01,000 --> 00:00:02,000" shows from the frame
// nearest 1 s up to, not including, the frame nearest 2 s, like the frame-based line
// "{first - 1}{hidden}". The delay in frames applies alike.
struct CueWindow
{
    std::string Name;
    double Fps;
    int32_t FirstShown;
    int32_t FirstHidden;
};

void PrintTo(const CueWindow& c, std::ostream* out)
{
    *out << c.Name;
}

class TimeBasedWindowTest : public SubtitleEngineTest, public testing::WithParamInterface<CueWindow>
{};

TEST_P(TimeBasedWindowTest, ShowsTheCueFromTheFrameAtItsStartToTheFrameAtItsEnd)
{
    const CueWindow& c = GetParam();
    for (const std::string& file :
         {std::string("1\r\n00:00:01,000 --> 00:00:02,000\r\n<i>Hi</i>\r\n\r\n2\r\n00:00:03,000 --> "
                      "00:00:04,000\r\nNext\r\n"),
          std::string(
              "WEBVTT\n\n00:01.000 --> 00:02.000 line:0\n<i>Hi</i>\n\n00:03.000 --> 00:04.000\nNext\n"),
          std::string(
              "[Script Info]\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
              "Effect, Text\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,<i>Hi</i>\n"
              "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,Next\n")}) {
        SCOPED_TRACE(file.substr(0, 8));
        for (const int32_t delay : {0, 25}) {
            Engine.MovieChanged(c.Fps);
            Engine.SetDelay(delay);
            Load(file);
            View.Label = "";
            TickAt(c.FirstShown - 1 + delay);
            EXPECT_EQ(View.Label, "");
            TickAt(c.FirstShown + delay);
            EXPECT_EQ(View.Label, "<i>Hi</i>");
            EXPECT_NE(View.LabelFormat, SubtitleFormat::FrameBased);
            TickAt(c.FirstHidden - 1 + delay);
            EXPECT_EQ(View.Label, "<i>Hi</i>");
            TickAt(c.FirstHidden + delay);
            EXPECT_EQ(View.Label, "");
            TickAt(100000);
            EXPECT_EQ(View.Label, "");
            EXPECT_TRUE(View.LaterMessages.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TimeBasedWindowTest,
                         testing::Values(CueWindow{"Film", 24000.0 / 1001, 24, 48},
                                         CueWindow{"Pal", 25, 25, 50},
                                         CueWindow{"Ntsc", 30000.0 / 1001, 30, 60}),
                         [](const testing::TestParamInfo<CueWindow>& p) { return p.param.Name; });

TEST_F(SubtitleEngineTest, TimeBasedFileWaitsForAMovieAndFollowsItsFrameRate)
{
    Load("00:00:01,000 --> 00:00:02,000\nHi\n\n00:00:03,000 --> 00:00:04,000\nNext\n");
    EXPECT_EQ(Engine.LineInHand(), "00:00:01,000 --> 00:00:02,000");
    TickAt(0); // no movie yet: the cue stays in hand
    TickAt(100000);
    EXPECT_EQ(View.LabelWrites, 0);

    Engine.MovieChanged(25);
    TickAt(30);
    EXPECT_EQ(View.Label, "Hi");
    Engine.MovieChanged(50); // another movie: the same cue now runs from frame 50 to 99
    TickAt(60);
    EXPECT_EQ(View.Label, "Hi");
    TickAt(100);
    EXPECT_EQ(View.Label, "");
    TickAt(150);
    EXPECT_EQ(View.Label, "Next");
    // A rewind converts with the movie's rate from the first cue on.
    Engine.Rewind();
    TickAt(55);
    EXPECT_EQ(View.Label, "Hi");
}

TEST_F(SubtitleEngineTest, FrameRateLineConvertsFramesToTheMoviesRate)
{
    const std::string file = "{1}{1}23.976\r\n{2398}{4796}Two seconds in\r\n";
    Engine.MovieChanged(25);
    Load(file);
    EXPECT_EQ(Engine.LineInHand(), "{1}{1}23.976");
    TickAt(2400);
    EXPECT_EQ(View.Label, "");
    TickAt(2501); // 2398 becomes 2500, 4796 becomes 5001
    EXPECT_EQ(View.Label, "Two seconds in");
    EXPECT_EQ(Engine.StartFrame(), 2500);
    EXPECT_EQ(Engine.EndFrame(), 5001);

    // The same rate, or no movie yet: the frames are read as they are until the movie is known.
    for (const double fps : {24000.0 / 1001, 0.0}) {
        Engine.MovieChanged(fps);
        Load(file);
        TickAt(2399);
        EXPECT_EQ(View.Label, "Two seconds in");
        EXPECT_EQ(Engine.EndFrame(), 4796);
    }
    Engine.MovieChanged(25);
    TickAt(4800);
    EXPECT_EQ(View.Label, "Two seconds in");
    EXPECT_EQ(Engine.EndFrame(), 5001);
}

// A file made for 23.976 frames a second, stretched to a 25 fps movie: times and frames alike, the
// line in hand at once and the lines already passed after a rewind, the delay added after.
TEST_F(SubtitleEngineTest, StretchMovesEveryLaterLineByItsFactor)
{
    const double factor = 25 / 23.976;
    Engine.MovieChanged(25);
    Load("00:00:10,000 --> 00:00:12,000\nTen\n\n00:01:00,000 --> 00:01:02,000\nSixty\n");
    Engine.SetStretch(factor);
    TickAt(255);
    EXPECT_NE(View.Label, "Ten") << "10 s become 10.43 s, frame 260";
    TickAt(261);
    EXPECT_EQ(View.Label, "Ten");
    EXPECT_EQ(Engine.StartFrame(), 260);
    EXPECT_EQ(Engine.EndFrame(), 313);
    Engine.SetDelay(-10);
    TickAt(1555); // 60 s become 62.56 s, frame 1564, then 10 frames earlier
    EXPECT_EQ(View.Label, "Sixty");
    Engine.SetStretch(1); // the file's own timing: the line held goes back
    TickAt(1555);
    EXPECT_EQ(View.Label, "");
    Engine.SetDelay(0);
    Engine.SetStretch(factor);
    Engine.Rewind();
    TickAt(261);
    EXPECT_EQ(View.Label, "Ten");

    Load("{100}{200}Frames\r\n");
    Engine.SetStretch(1.5);
    TickAt(149);
    EXPECT_NE(View.Label, "Frames");
    TickAt(151);
    EXPECT_EQ(View.Label, "Frames");
    EXPECT_EQ(Engine.EndFrame(), 300);
    for (const double refused : {0.0, -1.0, std::nan("")}) {
        Engine.SetStretch(refused);
        EXPECT_EQ(Engine.Stretch(), 1.5) << refused;
    }
}

TEST_F(SubtitleEngineTest, FrameRateLineIsFoundAfterATitleLine)
{
    Engine.MovieChanged(25);
    Load("{0}{0}Some film\r\n{1}{1}23.976\r\n{2398}{4796}Two seconds in\r\n");
    TickAt(2501);
    EXPECT_EQ(View.Label, "Two seconds in");
    EXPECT_EQ(Engine.StartFrame(), 2500);
}

TEST_F(SubtitleEngineTest, Mpl2AndTMPlayerCuesShowInTheirTimes)
{
    Engine.MovieChanged(25);
    Load("[10][20]Hello|/world\n");
    TickAt(24);
    EXPECT_EQ(View.Label, "before");
    TickAt(25); // one second in
    EXPECT_EQ(View.Label, "Hello\r\n{y:i}world");
    EXPECT_EQ(View.LabelFormat, SubtitleFormat::Mpl2);
    TickAt(50);
    EXPECT_EQ(View.Label, "");

    Load("00:00:01:First\n00:00:02=Second\n");
    TickAt(30);
    EXPECT_EQ(View.Label, "First");
    TickAt(51);
    EXPECT_EQ(View.Label, "Second");
    TickAt(50 + 4 * 25); // a few seconds after its start when no line ends it
    EXPECT_EQ(View.Label, "");
}

// The file is read in the encoding chosen from then on, at once; empty goes back to guessing.
TEST_F(SubtitleEngineTest, ChosenEncodingLoadsTheFileAgainAtOnce)
{
    Engine.SetTextEncoding("KOI8-R"); // nothing loaded: nothing to load again
    Engine.SetTextEncoding("");
    // "Привет, мир!" in Windows-1251.
    const std::string line = "{10}{20}\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!";
    const std::string russian = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80!";
    const std::string file = Folder.StdWrite("movie.sub", line + "\r\n");
    Engine.Load(file);
    TickAt(15);
    EXPECT_EQ(View.Label, russian);

    Engine.SetTextEncoding("KOI8-R");
    EXPECT_NE(Engine.LineInHand(), "{10}{20}" + russian);
    TickAt(15);
    EXPECT_NE(View.Label, russian);
    EXPECT_EQ(State.SubtitleFileName, file);

    Engine.SetTextEncoding("WINDOWS-1251");
    TickAt(15);
    EXPECT_EQ(View.Label, russian);
    EXPECT_TRUE(View.Messages.empty());
}

TEST_F(SubtitleEngineTest, FileInNoFormatIsNamedAndTheEngineIdles)
{
    Load("Dear diary,\r\ntoday {nothing} happened.\r\n");
    ASSERT_EQ(View.LaterMessages.size(), 1U);
    EXPECT_EQ(View.LaterMessages[0], QStringLiteral("movie.sub is not a subtitle file Zarvio can read."));
    EXPECT_TRUE(State.SubtitlesLoaded);
    EXPECT_EQ(View.Label11, QStringLiteral("movie.sub"));
    TickAt(10);
    TickAt(10000);
    EXPECT_EQ(View.LabelWrites, 0);
    Engine.Rewind(); // said once: not again at every backward seek
    EXPECT_EQ(View.LaterMessages.size(), 1U);
}

TEST_F(SubtitleEngineTest, UtfSixteenFileIsReadAsItsText)
{
    const std::u16string text = u"1\r\n00:00:01,000 --> 00:00:02,000\r\nCaf\u00E9 \U0001F600\r\n";
    std::string littleEndian = "\xFF\xFE";
    for (char16_t unit : text) {
        littleEndian += static_cast<char>(unit & 0xFF);
        littleEndian += static_cast<char>(unit >> 8);
    }
    Engine.MovieChanged(25);
    Load(littleEndian);
    TickAt(30);
    EXPECT_EQ(View.Label, "Caf\xC3\xA9 \xF0\x9F\x98\x80");
}

// Every expired line is passed over in one tick, for as long as the tick's time budget allows, and
// at least a few dozen whatever the machine's speed: a jump anywhere shows the right subtitle
// within a few ticks (one on an idle machine), here over 1000 lines, and again after the rewind of
// a backward seek. Passing one line per tick took 998 ticks.
TEST_F(SubtitleEngineTest, JumpAnywhereShowsTheRightSubtitleAtTheNextTick)
{
    // Ticks at one frame, as for a paused movie: again for as long as the tick has work left.
    const auto ticksUntil = [&](int32_t position, const std::string& label) {
        int ticks = 1;
        for (; TickAt(position) && ticks < 1000; ++ticks)
            EXPECT_EQ(View.Label, "");
        EXPECT_EQ(View.Label, label);
        return ticks;
    };
    const auto stamp = [](int ms) {
        char text[48];
        std::snprintf(text, sizeof text, "00:%02d:%02d,%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
        return std::string(text);
    };
    std::string frameBased, subRip;
    for (int k = 0; k < 1000; ++k) {
        frameBased += "{" + std::to_string(k * 10) + "}{" + std::to_string(k * 10 + 5) + "}line " +
                      std::to_string(k) + "\n";
        const int start = 10000 + k * 10;
        subRip += std::to_string(k + 1) + "\n" + stamp(start) + " --> " + stamp(start + 5) + "\ncue " +
                  std::to_string(k) + "\n\n";
    }
    Engine.MovieChanged(1000); // one frame per millisecond
    Load(frameBased);
    EXPECT_LE(ticksUntil(9982, "line 998"), 1000 / 31 + 1);
    Engine.Rewind();
    EXPECT_LE(ticksUntil(5002, "line 500"), 500 / 31 + 1);

    Load(subRip); // four lines and one cue each: five steps
    EXPECT_LE(ticksUntil(19782, "cue 978"), 5 * 978 / 31 + 1);
}

// Writes a file of which a middle line is long, as a sparse file (the hole reads as zero bytes,
// which are text like any other), so that a test can have lines of any length cheaply.
std::string WriteLongLineFile(const TemporaryFolder& folder, const std::string& before, off_t lineBytes,
                              const std::string& after)
{
    const std::string path = folder.StdWrite("long.sub", before);
    const int descriptor = ::open(path.c_str(), O_WRONLY);
    EXPECT_GE(descriptor, 0);
    EXPECT_EQ(::ftruncate(descriptor, static_cast<off_t>(before.size()) + lineBytes), 0);
    EXPECT_EQ(::pwrite(descriptor, after.data(), after.size(), static_cast<off_t>(before.size()) + lineBytes),
              static_cast<ssize_t>(after.size()));
    ::close(descriptor);
    return path;
}

// A line of 256 MiB: passed over in steps (many ticks, each bounded, each asking for the next),
// never stored, with one message naming the file, left for after the tick.
TEST_F(SubtitleEngineTest, HugeLineIsSkippedInStepsWithOneMessage)
{
    for (const bool longLineFirst : {false, true}) {
        SCOPED_TRACE(longLineFirst ? "long line first" : "long line second");
        TemporaryFolder folder;
        PlayerState state;
        FakeView view;
        SubtitleEngine engine(state, view);
        engine.Load(WriteLongLineFile(folder, longLineFirst ? "{1}{2}" : "{1}{2}a\n{3}{4}", 256 << 20,
                                      "\n{100}{200}after\n"));
        int ticks = 1;
        for (; engine.Tick(150) && ticks < 100000; ++ticks)
            EXPECT_LE(engine.LineInHand().capacity(), 2 * SubtitleReader::MaxLineLength);
        EXPECT_EQ(view.Label, "after");
        EXPECT_GT(ticks, 1);
        EXPECT_TRUE(view.Messages.empty());
        ASSERT_EQ(view.LaterMessages.size(), 1U);
        EXPECT_EQ(view.LaterMessages[0],
                  QStringLiteral("long.sub has a line longer than 1 MiB, which Zarvio skips."));
        engine.Rewind(); // said once for the file
        view.Label.clear();
        for (int i = 0; i < 100000 && engine.Tick(150); ++i) {
        }
        EXPECT_EQ(view.Label, "after");
        EXPECT_EQ(view.LaterMessages.size(), 1U);
    }
}

} // namespace
