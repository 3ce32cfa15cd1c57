// The subtitle band of the real movie window: what its label shows and that it fits. Run at the
// scale factors 1 and 2 (QT_SCALE_FACTOR, set by CTest).
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "app/Program.h"
#include "core/CommandLine.h"
#include "panel/ControlPanel.h"
#include "playback/MovieWindow.h"
#include "subtitles/SubtitleReader.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

class SubtitleBand : public ProgramPartsTest
{
protected:
    void SetUp() override
    {
        MakeParts();
        movie().SetClientSize(640, 274 + 73);
        movie().SetBandHeight(73);
        movie().show();
    }

    TForm2& movie() { return *program.Form2; }
    QLabel& label() { return *movie().Label1; }

    // The label's text as laid out at its font, inside the band.
    void ExpectFits()
    {
        const QSize needed = label().sizeHint();
        EXPECT_LE(needed.height(), movie().BandHeight()) << label().text().toStdString();
        EXPECT_LE(needed.width(), movie().width()) << label().text().toStdString();
        EXPECT_EQ(label().geometry().height(), movie().BandHeight());
    }
};

TEST_F(SubtitleBand, ThreeLinesFitAndLongerCuesShrinkToTheBand)
{
    movie().ShowSubtitle("One line");
    EXPECT_EQ(label().font().pointSize(), 23); // a short cue keeps the layout's size
    ExpectFits();

    for (SubtitleFormat format : {SubtitleFormat::FrameBased, SubtitleFormat::SubRip}) {
        movie().ShowSubtitle("<i>First line</i>\r\nSecond line\r\nThird line", format);
        ExpectFits();
        EXPECT_GE(label().font().pointSize(), 12);
        EXPECT_EQ(movie().SubtitleFontSize(), 23);
    }
    std::string many;
    for (int i = 1; i <= 8; ++i)
        many += "A rather long subtitle line, number " + std::to_string(i) + ", that goes on\r\n";
    movie().ShowSubtitle(many);
    ExpectFits();
    EXPECT_GE(label().font().pointSize(), 4);

    movie().SetSubtitleFontSize(14); // a layout's size is the most the band shows
    movie().ShowSubtitle("Short");
    EXPECT_EQ(label().font().pointSize(), 14);
    EXPECT_EQ(movie().SubtitleFontSize(), 14);
}

// Subtitles shown together are one text for the fitting rule: eight speakers shrink to the band.
TEST_F(SubtitleBand, SubtitlesShownTogetherStackAndFitAsOne)
{
    std::vector<std::string> speakers;
    for (int i = 1; i <= 8; ++i)
        speakers.push_back("{\\i1}Speaker " + std::to_string(i));
    const std::vector<std::string_view> texts(speakers.begin(), speakers.end());
    movie().ShowSubtitles(texts, SubtitleFormat::SubStation);
    EXPECT_EQ(label().text().count(QStringLiteral("<br>")), 7);
    EXPECT_EQ(label().text().count(QStringLiteral("<i>")), 8) << "each in its own style";
    ExpectFits();
    EXPECT_LT(label().font().pointSize(), 23);
    movie().ShowSubtitles({}, SubtitleFormat::SubStation);
    EXPECT_TRUE(label().text().isEmpty());
}

TEST_F(SubtitleBand, MarkupIsStyledAndPlainTextStaysLiteral)
{
    movie().ShowSubtitle("Tom & Jerry <b>");
    EXPECT_EQ(label().textFormat(), Qt::PlainText);
    EXPECT_EQ(label().text(), QStringLiteral("Tom & Jerry <b>"));

    movie().ShowSubtitle("<i>Hello</i> & <b>bye</b>", SubtitleFormat::SubRip);
    EXPECT_EQ(label().textFormat(), Qt::RichText);
    EXPECT_TRUE(label().text().contains(QStringLiteral("<i>Hello</i> &amp; <b>bye</b>")));

    movie().ShowSubtitle("{\\i1}Hi", SubtitleFormat::SubStation);
    EXPECT_TRUE(label().text().contains(QStringLiteral("<i>Hi</i>")));
    movie().ShowSubtitle("{\\i1}Hi", SubtitleFormat::FrameBased); // the same bytes, another format
    EXPECT_EQ(label().text(), QStringLiteral("{\\i1}Hi"));
}

// A message box as the user leaves it open: its own event loop runs, as a modal box's does, until
// the band has shown `Awaited` or some seconds have passed. Notes what the windows did meanwhile.
class OpenBoxPrompts : public ScriptedPrompts
{
public:
    void ShowMessage(const QString& text) override
    {
        ScriptedPrompts::ShowMessage(text);
        QEventLoop box;
        QTimer look;
        QElapsedTimer open;
        open.start();
        QObject::connect(&look, &QTimer::timeout, [&] {
            MovieShown = MovieShown || (Form2 != nullptr && Form2->isVisible());
            const QString shown = Form2 != nullptr ? Form2->Label1->text() : QString();
            if (Seen.isEmpty() || Seen.back() != shown)
                Seen << shown;
            if (shown == Awaited || open.elapsed() > 20000)
                box.quit();
        });
        look.start(5);
        box.exec();
    }

    TForm2* Form2 = nullptr;
    QString Awaited;
    bool MovieShown = false;
    QStringList Seen; // the band's texts while the box was open
};

struct LongLineCase
{
    const char* Name;
    std::string Before; // the lines before the long one
};

class SubtitleMessageBox : public ::testing::TestWithParam<LongLineCase>
{};

// A line too long, met when the file loads or in a tick while the movie plays: its box opens once
// the load or the tick is done, over the shown movie window, and the band follows the movie while
// the box stays open.
TEST_P(SubtitleMessageBox, BandAndMovieGoOnWhileTheBoxIsOpen)
{
    TemporaryFolder folder;
    // Ten seconds, so that a busy machine passes over the long line well before the movie ends.
    const std::string movie = MakeTestMovie(folder.Path(), QStringLiteral("movie.avi"), QStringLiteral("avi"),
                                            QStringLiteral("320x240"), QStringLiteral("25"), 250)
                                  .toStdString();
    const QString subtitles =
        folder.Write(QStringLiteral("movie.sub"), QByteArray::fromStdString(GetParam().Before) +
                                                      QByteArray(SubtitleReader::MaxLineLength + 10, 'x') +
                                                      "\n{60}{100}middle\n{120}{200}late\n");
    OpenBoxPrompts prompts;
    prompts.Awaited = QStringLiteral("late");
    Program program;
    program.Prompts = &prompts;
    program.Line = ParseCommandLine({"windowed", movie, subtitles.toStdString()});
    TestParts windows(program);
    prompts.Form2 = program.Form2;
    ASSERT_TRUE(windows.Start(program));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.Messages.isEmpty(); }, 20000));
    EXPECT_EQ(prompts.Messages,
              QStringList{QStringLiteral("movie.sub has a line longer than 1 MiB, which Zarvio skips.")});
    EXPECT_TRUE(prompts.MovieShown) << "the movie window is up under the box";
    EXPECT_TRUE(prompts.Seen.contains(QStringLiteral("middle")))
        << prompts.Seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts.Seen.back(), QStringLiteral("late"))
        << prompts.Seen.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Where, SubtitleMessageBox,
                         testing::Values(LongLineCase{"AtLoad", "{1}{2}"},
                                         LongLineCase{"InATick", "{1}{3}a\n{4}{5}"}),
                         [](const testing::TestParamInfo<LongLineCase>& p) {
                             return std::string(p.param.Name);
                         });

} // namespace
