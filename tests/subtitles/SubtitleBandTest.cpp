// The subtitle band of the real movie window: what its label shows and that it fits. Run at the
// scale factors 1 and 2 (QT_SCALE_FACTOR, set by CTest).
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

#include "app/Program.h"
#include "panel/ControlPanel.h"
#include "playback/MovieWindow.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestParts.h"

namespace {

class SubtitleBand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.Prompts = &prompts;
        windows = std::make_unique<TestParts>(program);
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

    ScriptedPrompts prompts;
    Program program;
    std::unique_ptr<TestParts> windows;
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

} // namespace
