// What the options window does to the movie window: the subtitle label and the fullscreen layouts,
// on the program's real windows without a movie device.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "app/Program.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "playback/Layouts.h"
#include "playback/MovieWindow.h"
#include "subtitles/SubtitleEngine.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestParts.h"

namespace {

class OptionsEffects : public ProgramPartsTest
{
protected:
    void SetUp() override
    {
        MakeParts();
        program.State.ScreenWidth = 800;
        program.State.ScreenHeight = 600;
        program.State.MovieWidth = 640;
        program.State.MovieHeight = 274;
        program.State.SubtitlesLoaded = true;
        program.State.MovieFileName = "/movies/film.avi";
        movie().show();
    }

    TForm1& panel() { return *program.Form1; }
    TForm2& movie() { return *program.Form2; }
    TForm4& options() { return *program.Form4; }

    void ShowOptions()
    {
        options().show();
        options().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&options()));
    }
};

TEST_F(OptionsEffects, SubtitleSwitchHidesTheLabelWhileTheEngineGoesOnWriting)
{
    ShowOptions();
    QTest::mouseClick(options().CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(movie().Label1->isHidden());
    EXPECT_TRUE(movie().Panel1->isVisible()); // the band stays, black and empty

    movie().ShowSubtitle("Where were you last night?");
    QTest::mouseClick(options().CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(movie().Label1->isVisible());
    EXPECT_EQ(movie().Label1->text(), QStringLiteral("Where were you last night?"));
}

TEST_F(OptionsEffects, TheDelayAppliedMovesTheSubtitleWindowAtTheNextTick)
{
    TemporaryFolder folder;
    const std::string path = folder.StdWrite("film.sub", "{100}{250}x\n");
    program.Subtitles->Load(path);
    options().Edit1->setText(QStringLiteral("25"));
    options().CheckBox2->setChecked(true);
    program.Subtitles->Tick(260); // past the window without the delay, inside it with
    EXPECT_EQ(movie().Label1->text(), QStringLiteral("x"));
    options().CheckBox2->setChecked(false);
    program.Subtitles->Tick(260);
    EXPECT_EQ(movie().Label1->text(), QString());
}

// The file is read again in the encoding chosen, at once, and shown at the next tick.
TEST_F(OptionsEffects, ChoosingAnEncodingReadsTheSubtitleFileAgain)
{
    TemporaryFolder folder;
    const std::string path =
        folder.StdWrite("film.sub", "{100}{250}\xCF\xF0\xE8\xE2\xE5\xF2\n"); // Windows-1251
    program.Subtitles->Load(path);
    program.Subtitles->Tick(150);
    EXPECT_EQ(movie().Label1->text(), QStringLiteral(u"\u041F\u0440\u0438\u0432\u0435\u0442"));

    QComboBox& encoding = *options().ComboBox1;
    EXPECT_EQ(encoding.itemText(0), QStringLiteral("Automatic"));
    encoding.setCurrentIndex(encoding.findData(QStringLiteral("WINDOWS-1250")));
    program.Subtitles->Tick(150);
    EXPECT_EQ(movie().Label1->text(), QStringLiteral(u"\u010E\u0111\u010D\u00E2\u013A\u0148"));

    encoding.setCurrentIndex(0);
    program.Subtitles->Tick(150);
    EXPECT_EQ(movie().Label1->text(), QStringLiteral(u"\u041F\u0440\u0438\u0432\u0435\u0442"));
    EXPECT_TRUE(prompts.Errors.empty());
}

enum class Layout { None, Letterbox, PanAndScan };

struct OkCase
{
    const char* name;
    bool movieOpen, fullscreen, wide, narrow; // wide: "16:9" ticked; narrow: "4:3" ticked
    Layout expected;
};

void PrintTo(const OkCase& c, std::ostream* out)
{
    *out << c.name;
}

class OkButton : public OptionsEffects, public ::testing::WithParamInterface<OkCase>
{};

TEST_P(OkButton, AppliesTheTickedLayoutOnlyToAFullscreenMovie)
{
    const OkCase& c = GetParam();
    if (c.fullscreen) {
        program.Layouts->ApplyLetterboxLayout();
        // The window system sizes the fullscreen window in its own time, and the layout follows it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return movie().size() == movie().screen()->geometry().size(); }));
    }
    if (!c.movieOpen)
        program.State.MovieFileName.clear(); // the movie window was closed; IsFullscreen stays
    // Marks that only a layout changes: letterbox sets the band, pan and scan the band and font.
    movie().SetBandHeight(10);
    movie().SetSubtitleFontSize(30);
    const TForm2::TBorderStyle border = movie().BorderStyle();

    ShowOptions();
    options().CheckBox3->setChecked(c.wide);
    options().CheckBox4->setChecked(c.narrow);
    QTest::mouseClick(options().Button1, Qt::LeftButton);

    EXPECT_TRUE(options().isHidden());
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(movie().BorderStyle(), border);
    switch (c.expected) {
    case Layout::None:
        EXPECT_EQ(movie().BandHeight(), 10);
        EXPECT_EQ(movie().SubtitleFontSize(), 30);
        break;
    case Layout::Letterbox: // on the 800 x 800 offscreen screen: 342 rows centred at 229, 229 under it
        EXPECT_EQ(movie().BandHeight(), 229);
        EXPECT_EQ(movie().SubtitleFontSize(), 30);
        break;
    case Layout::PanAndScan:
        EXPECT_EQ(movie().BandHeight(), 73);
        EXPECT_EQ(movie().SubtitleFontSize(), 25);
        break;
    }
    // The choice stays for the next time.
    EXPECT_EQ(options().CheckBox3->isChecked(), c.wide);
    EXPECT_EQ(options().CheckBox4->isChecked(), c.narrow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OkButton,
    ::testing::Values(OkCase{"WindowedNarrow", true, false, false, true, Layout::None},
                      OkCase{"WindowedWide", true, false, true, false, Layout::None},
                      OkCase{"FullscreenNarrow", true, true, false, true, Layout::PanAndScan},
                      OkCase{"FullscreenWide", true, true, true, false, Layout::Letterbox},
                      OkCase{"FullscreenNeither", true, true, false, false, Layout::None},
                      OkCase{"MovieWindowClosed", false, true, false, true, Layout::None},
                      OkCase{"NoMovieWindowed", false, false, true, false, Layout::None}),
    [](const ::testing::TestParamInfo<OkCase>& param) { return param.param.name; });

TEST_F(OptionsEffects, AFailingLayoutGoesToTheErrorBoxAndLeavesTheDialogOpen)
{
    program.Layouts->ApplyLetterboxLayout();
    program.State.MovieWidth.reset(); // a layout cannot place a picture it never measured
    ShowOptions();
    QTest::mouseClick(options().Button1, Qt::LeftButton);
    EXPECT_EQ(prompts.Errors.size(), 1);
    EXPECT_TRUE(options().isVisible());
}

} // namespace
