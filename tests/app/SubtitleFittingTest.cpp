// Fitting the subtitle file to the movie's speech with Y, on the real windows and engine: a
// movie in which people talk (TalkMovie) and a SubRip file made for a release 3.2 s shorter at
// the start; the fit becomes the delay the options window shows and is said, Y again undoes it.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Program.h"
#include "app/SubtitleFitting.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "subtitles/SubtitleEngine.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TalkMovie.h"
#include "tests/support/TestParts.h"

namespace {

class SubtitleFittingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir();
        talk = MakeTalkMovie(folder->path().toStdString(), "talk.mp4");
    }
    static void TearDownTestSuite()
    {
        delete folder;
        talk = {};
    }

    void SetUp() override
    {
        ASSERT_FALSE(talk.Path.empty()) << "espeak-ng and ffmpeg make the movie";
        program.Prompts = &prompts;
        parts = std::make_unique<TestParts>(program);
        program.Form1->show();
        QCoreApplication::processEvents(); // the first showing handles the (empty) command line
    }

    std::string Subtitles(const char* name, const std::string& bytes)
    {
        const QString path = QDir(folder->path()).filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path.toStdString();
    }
    // Y on the movie window, then what was said once the fit ended.
    QString FitWithY()
    {
        prompts.Messages.clear();
        QTest::keyClick(program.Form2, Qt::Key_Y);
        if (!QTest::qWaitFor([this] { return !prompts.Messages.isEmpty(); }, 60000))
            return QStringLiteral("(nothing said)");
        return prompts.Messages.back();
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline TalkMovie talk;
    ScriptedPrompts prompts;
    Program program;
    std::unique_ptr<TestParts> parts;
};

TEST_F(SubtitleFittingTest, YFitsALateFileAndYAgainUndoesIt)
{
    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, Subtitles("late.srt", TalkSubRip(talk, 1.0, 3200))));
    ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();

    // In the middle of the fifth line, the late file shows something else.
    const TimeSpan fifth = talk.Lines[4];
    const auto middle = static_cast<int32_t>((fifth.StartMs + fifth.EndMs) / 2 * 25 / 1000);
    program.Subtitles->Tick(middle);
    EXPECT_FALSE(program.Form2->Label1->text().contains(QStringLiteral("Line 5")));

    const QString said = FitWithY();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Subtitles 3.")) && said.contains(QStringLiteral(" s later")))
        << said.toStdString();
    EXPECT_NEAR(program.Form4->Delay(), 80, 1) << "3.2 s at 25 frames a second";
    EXPECT_NEAR(program.Subtitles->Stretch(), 1.0, 0.001);
    EXPECT_TRUE(program.Fitting->Fitted());
    program.Subtitles->Tick(middle);
    EXPECT_TRUE(program.Form2->Label1->text().contains(QStringLiteral("Line 5")))
        << program.Form2->Label1->text().toStdString();

    EXPECT_EQ(FitWithY(), QStringLiteral("The subtitles keep their own timing again."));
    EXPECT_EQ(program.Form4->Delay(), 0);
    EXPECT_EQ(program.Subtitles->Stretch(), 1.0);
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

TEST_F(SubtitleFittingTest, AFileOfAnotherMovieIsLeftAsItIs)
{
    // Evenly spaced cues that match nothing said in the movie.
    std::string other;
    for (int i = 0; i < 20; ++i)
        other += "{" + std::to_string(i * 110 + 10) + "}{" + std::to_string(i * 110 + 20) + "}x\r\n";
    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, Subtitles("other.sub", other)));

    EXPECT_EQ(FitWithY(),
              QStringLiteral("other.sub does not fit this movie's speech: its timing stays as it is."));
    EXPECT_EQ(program.Form4->Delay(), 0);
    EXPECT_FALSE(program.Fitting->Fitted());
}

TEST_F(SubtitleFittingTest, WithoutSubtitlesThereIsNothingToFit)
{
    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, ""));
    EXPECT_EQ(FitWithY(),
              QStringLiteral("There are no subtitles to fit: open a movie and its subtitle file first."));
}

// How a fit is said: the shift, then the stretch by the frame rates it stands for.
TEST(SubtitleFitText, SaysTheShiftAndTheFrameRates)
{
    const std::pair<SpeechFit, const char*> cases[] = {
        {{true, 1.0, 2400}, "Subtitles 2.40 s later"},
        {{true, 1.0, -1050}, "Subtitles 1.05 s earlier"},
        {{true, 1.0, 0}, "Subtitles on time"},
        {{true, 23.976 / 25, 2400}, "Subtitles 2.40 s later, 23.976 -> 25 fps"},
        {{true, 25 / 23.976, -300}, "Subtitles 0.30 s earlier, 25 -> 23.976 fps"},
        {{true, 1.002, 0}, "Subtitles on time, timing stretched by 0.20%"},
    };
    for (const auto& [fit, text] : cases)
        EXPECT_EQ(SubtitleFitting::FitText(fit), QString::fromUtf8(text));
}

} // namespace
