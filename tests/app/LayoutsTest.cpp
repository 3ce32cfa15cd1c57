// The movie window's layouts: the arithmetic on its own, then the layouts on the real windows.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <gtest/gtest.h>

#include "app/Program.h"
#include "panel/ControlPanel.h"
#include "playback/Layouts.h"
#include "playback/MovieWindow.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestParts.h"

namespace {

// Each row gives PlaceLetterbox a screen and a movie size and states the picture rectangle and
// band height that must come back. Rows are filled by position, so bandBelow stays last, where its
// default lets a row leave it out.
struct LetterboxCase
{
    int screenWidth, screenHeight, movieWidth, movieHeight;
    QRect picture;
    // When the full-width picture leaves enough room, the band takes everything under it: 768 -
    // 166 - 435 = 167, the odd row going to the band. In the other rows it is 73, even where
    // bandBelow is 0.
    int band;
    int bandBelow = 73; // the band that will lie under the picture
};

class LetterboxArithmetic : public ::testing::TestWithParam<LetterboxCase>
{};

TEST_P(LetterboxArithmetic, PlacesThePictureAndTheBand)
{
    const LetterboxCase& c = GetParam();
    const LetterboxPlacement placement = PlaceLetterbox(c.screenWidth, c.screenHeight, c.screenHeight,
                                                        c.movieWidth, c.movieHeight, c.bandBelow);
    EXPECT_EQ(placement.picture, c.picture);
    EXPECT_EQ(placement.band, c.band);
    // QRect's bottom() is top + height - 1, hence the - 1 on the screen's side too. A picture of
    // 695 rows from the top ends at row 694, and 694 + 73 = 767 just meets the limit of a 768-row
    // screen.
    EXPECT_LE(placement.picture.bottom() + c.bandBelow, c.screenHeight - 1) << "the band covers no picture";
    EXPECT_GE(placement.picture.top(), 0);
    EXPECT_LE(placement.picture.right(), c.screenWidth - 1);
}

// The first three movies take the full screen width and are centred in the height, (768 - 435) div
// 2 = 166. A 640 x 480 movie at that width would need all 768 rows, so it shrinks to 695 rows and
// 927 columns and starts at (1024 - 927) div 2 = 48.
INSTANTIATE_TEST_SUITE_P(Examples, LetterboxArithmetic,
                         ::testing::Values(
                             // 274 x 1.25 = 342.5 rounds to the even 342.
                             LetterboxCase{800, 600, 640, 274, QRect(0, 129, 800, 342), 129},
                             LetterboxCase{1024, 768, 640, 272, QRect(0, 166, 1024, 435), 167},
                             LetterboxCase{1920, 1080, 1920, 804, QRect(0, 138, 1920, 804), 138},
                             // No room under the full-width picture: scaled to the 695 rows above
                             // the band, centred. 720 x 695 / 576 = 868.75 rounds to 869.
                             LetterboxCase{1024, 768, 720, 576, QRect(77, 0, 869, 695), 73},
                             LetterboxCase{1024, 768, 640, 480, QRect(48, 0, 927, 695), 73},
                             // 16:9 on the usual wide screens: 1790.2 and 1235.6 columns.
                             LetterboxCase{1920, 1080, 1920, 1080, QRect(65, 0, 1790, 1007), 73},
                             LetterboxCase{1366, 768, 1280, 720, QRect(65, 0, 1236, 695), 73},
                             // Without a band under it the picture may fill the screen.
                             LetterboxCase{1920, 1080, 1280, 720, QRect(0, 0, 1920, 1080), 73, 0}));

// The picture is given in client coordinates, so black around it shows as a corner away from 0, 0.
// The client height includes the band.
struct WindowedCase
{
    // This becomes the last part of the test's name, so it must be unique in the list and hold
    // only letters, digits and underscores, as googletest demands.
    const char* name;
    int movieWidth, movieHeight, band;
    QSize client;
    QRect picture;
    // The 1 x 1 and 200 x 300 movies are not scaled and still expect false, since black fills the
    // client area beside them. No picture at all expects true.
    bool native;
};

class WindowedArithmetic : public ::testing::TestWithParam<WindowedCase>
{};

TEST_P(WindowedArithmetic, FitsTheScreenKeepsTheAspectAndAUsableMinimum)
{
    const WindowedCase& c = GetParam();
    const WindowedPlacement placement = PlaceWindowed(c.movieWidth, c.movieHeight, c.band, QSize(1272, 992));
    EXPECT_EQ(placement.client, c.client);
    EXPECT_EQ(placement.picture, c.picture);
    EXPECT_EQ(placement.native, c.native);
}

// The smallest client area is 320 x 240 plus the band, so a 1 x 1 movie sits at (320 - 1) div 2 =
// 159 and (240 - 1) div 2 = 119. Each direction has its own minimum: 200 x 300 is widened to 320
// but keeps its 300 rows.
INSTANTIATE_TEST_SUITE_P(
    Movies, WindowedArithmetic,
    ::testing::Values(
        WindowedCase{"NativeWhenItFits", 640, 480, 73, {640, 553}, {0, 0, 640, 480}, true},
        // 1272 / 1920 = 0.6625 is the tighter scale: 1080 x 0.6625 = 715.5 rounds to 716.
        WindowedCase{"ScaledToTheWidth", 1920, 1080, 73, {1272, 789}, {0, 0, 1272, 716}, false},
        // The height left above the band decides: (992 - 73) / 1000.
        WindowedCase{"ScaledToTheHeightAboveTheBand", 1000, 1000, 73, {919, 992}, {0, 0, 919, 919}, false},
        WindowedCase{"Huge", 8192, 8192, 0, {992, 992}, {0, 0, 992, 992}, false},
        WindowedCase{"TinyIsCentredInBlack", 1, 1, 73, {320, 313}, {159, 119, 1, 1}, false},
        WindowedCase{"NarrowKeepsItsHeight", 200, 300, 0, {320, 300}, {60, 0, 200, 300}, false},
        WindowedCase{"NoPictureIsBlackAboveTheBand", 0, 0, 73, {320, 313}, {}, true}),
    [](const ::testing::TestParamInfo<WindowedCase>& param) { return std::string(param.param.name); });

struct FrameCase
{
    const char* name;
    int movieWidth, movieHeight;
    QRect area;        // the screen's usable area
    // In the order left, top, right, bottom: {5, 37, 5, 5} takes 10 columns and 42 rows from the
    // area before the movie is scaled.
    QMargins margins;  // the window manager's frame around the client area
    QPoint framePlace; // where the frame's corner stands before
    QSize client;
    QRect frame;
};

class FrameOnScreen : public ::testing::TestWithParam<FrameCase>
{};

TEST_P(FrameOnScreen, TheWholeFrameStaysInTheUsableArea)
{
    const FrameCase& c = GetParam();
    const WindowedFit fit = FitWindowed(c.movieWidth, c.movieHeight, 73, c.area, c.margins, c.framePlace);
    EXPECT_EQ(fit.placement.client, c.client);
    EXPECT_EQ(fit.frame, c.frame);
    EXPECT_TRUE(c.area.contains(fit.frame)) << "frame " << fit.frame.x() << "," << fit.frame.y() << " "
                                            << fit.frame.width() << "x" << fit.frame.height();
    // Ties the two results together: a frame of 919 x 1024 less 10 columns and 42 rows must leave
    // exactly the client area of 909 x 982.
    EXPECT_EQ(fit.frame.marginsRemoved(c.margins).size(), fit.placement.client);
}

// The frame moves only in the direction where it would stick out. From (1000, 900) a frame of 650
// x 595 goes back to 1280 - 650 = 630 and 1024 - 595 = 429. The 1280-wide frame gives up its x of
// 300 for 0 but keeps its y of 20.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameOnScreen,
    ::testing::Values(
        // A title bar of 37 and borders of 5: (1024 - 42 - 73) / 1000 scales the picture to 909.
        FrameCase{"ScaledToTheHeightLessTheTitleBar",
                  1000,
                  1000,
                  {0, 0, 1280, 1024},
                  {5, 37, 5, 5},
                  {100, 300},
                  {909, 982},
                  {100, 0, 919, 1024}},
        // Without the frame counted the same movie got 951 rows above the band and hung below.
        FrameCase{"NoFrameKnownYet",
                  1000,
                  1000,
                  {0, 0, 1280, 1024},
                  {},
                  {100, 300},
                  {951, 1024},
                  {100, 0, 951, 1024}},
        // (1280 - 10) / 1920 is the tighter scale: 1080 x 0.66146 = 714.4 rounds to 714.
        FrameCase{"ScaledToTheWidthLessTheBorders",
                  1920,
                  1080,
                  {0, 0, 1280, 1024},
                  {5, 37, 5, 5},
                  {300, 20},
                  {1270, 787},
                  {0, 20, 1280, 829}},
        // The desktop's panels: a bar along the top, a dock along the left.
        FrameCase{"PushedOffTheDesktopsPanels",
                  640,
                  480,
                  {48, 24, 1232, 1000},
                  {2, 30, 2, 2},
                  {0, 0},
                  {640, 553},
                  {48, 24, 644, 585}},
        FrameCase{"PulledBackFromTheBottomRightCorner",
                  640,
                  480,
                  {0, 0, 1280, 1024},
                  {5, 37, 5, 5},
                  {1000, 900},
                  {640, 553},
                  {630, 429, 650, 595}},
        FrameCase{"StandsWhereItIsWhenInside",
                  640,
                  480,
                  {0, 0, 1280, 1024},
                  {5, 37, 5, 5},
                  {40, 50},
                  {640, 553},
                  {40, 50, 650, 595}}),
    [](const ::testing::TestParamInfo<FrameCase>& param) { return std::string(param.param.name); });

// The picture is 723 rows high for both movies and its width follows from the movie's shape. A
// negative left edge means that the sides fall outside the screen.
TEST(PanAndScanArithmetic, CentresAndCutsTheSides)
{
    // 640 x (723 / 272) = 1701.18; (1024 - 1701) div 2 truncates to -338, not -339.
    EXPECT_EQ(PlacePanAndScan(1024, 768, 640, 272), QRect(-338, 0, 1701, 723));
    // This movie comes out narrower than the screen, 640 x 723 / 480 = 964, so nothing is cut and
    // (1024 - 964) / 2 = 30 columns stay free on the left.
    EXPECT_EQ(PlacePanAndScan(1024, 768, 640, 480), QRect(30, 0, 964, 723));
}

// The edge cases of a window the user sized; the picture at ordinary sizes is checked on the real
// window with a movie (PictureControlsTest).
TEST(ResizedWindowArithmetic, KeepsTheAspectAboveTheBandAtAnySize)
{
    // 640 x 274 at 700 wide: 299.69 rows, rounded up; centred in the 300 rows above the band.
    EXPECT_EQ(PlaceInResizedWindow({700, 300 + 73}, 73, 640, 274), QRect(0, 0, 700, 300));
    // 2 x 1 at 5 wide is 2.5 rows: the half goes to the even 2.
    EXPECT_EQ(PlaceInResizedWindow({5, 10}, 0, 2, 1), QRect(0, 4, 5, 2));
    // No room above the band: one row, the aspect's width for it.
    EXPECT_EQ(PlaceInResizedWindow({320, 73}, 73, 320, 240), QRect(159, 0, 1, 1));
    EXPECT_EQ(PlaceInResizedWindow({320, 313}, 73, 0, 0), QRect()) << "no picture";
}

// ScaleRoundHalfEven multiplies the first number by the second and divides by the third. A half
// goes to the even neighbour, which may lie below (342.5 to 342) or above (1.5 to 2).
TEST(AspectArithmetic, RoundsHalvesToEvenAndTruncatesOffsets)
{
    EXPECT_EQ(ScaleRoundHalfEven(274, 800, 640), 342); // 342.5
    EXPECT_EQ(ScaleRoundHalfEven(275, 800, 640), 344); // 343.75
    EXPECT_EQ(ScaleRoundHalfEven(3, 1, 2), 2);         // 1.5
    EXPECT_EQ(ScaleRoundHalfEven(480, 1024, 0), 0);    // no picture: nothing to scale
    EXPECT_EQ(CentreOffset(333), 166);
    // -25.5 is cut towards zero. Rounding down, as a right shift does, would give -26 and put the
    // picture one column further left.
    EXPECT_EQ(CentreOffset(-51), -25);
    EXPECT_EQ(CentreOffset(-677), -338);
}

// The real windows, without a movie: what the layouts do to the movie window itself.
class MovieWindowLayouts : public ProgramPartsTest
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
        window().show();
    }

    TForm2& window() { return *program.Form2; }
};

TEST_F(MovieWindowLayouts, ToggleFullscreenGoesToLetterboxAndBack)
{
    ASSERT_TRUE(program.Layouts->ToggleFullscreen());
    EXPECT_EQ(window().SubtitleFontSize(), 25);
    EXPECT_EQ(window().BorderStyle(), TForm2::TBorderStyle::bsNone);
    EXPECT_EQ(window().pos(), QPoint(0, 0));
    // Read before any event is handled, so this is the size the layout asked for from State, not
    // yet the one the window system may give.
    EXPECT_EQ(window().size(), QSize(800, 600));
    EXPECT_EQ(window().BandHeight(), 129);
    EXPECT_TRUE(program.State.IsFullscreen);
    EXPECT_EQ(window().PopupMenu, window().PopupMenu1);

    ASSERT_TRUE(program.Layouts->ToggleFullscreen());
    EXPECT_EQ(window().SubtitleFontSize(), 14);
    EXPECT_EQ(window().BandHeight(), 73);
    EXPECT_EQ(window().BorderStyle(), TForm2::TBorderStyle::bsSingle);
    EXPECT_EQ(window().size(), QSize(640, 274 + 73)); // the client area: picture and band
    EXPECT_FALSE(program.State.IsFullscreen);
    EXPECT_EQ(window().PopupMenu, window().PopupMenu2);
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

// The program measured a screen of 800 x 600; the window system gives the fullscreen window its
// own screen's size, 800 x 800 on the offscreen platform, and the picture and band follow it.
TEST_F(MovieWindowLayouts, FullscreenFollowsTheSizeTheWindowSystemGivesTheWindow)
{
    ASSERT_TRUE(program.Layouts->ToggleFullscreen());
    EXPECT_TRUE(window().IsFullScreen());
    // The expected band of 229 holds only for a screen of this size, so the test stops here on a
    // different one.
    ASSERT_EQ(window().screen()->geometry().size(), QSize(800, 800));
    // The new size arrives through the event loop. Without waiting, the window would still have
    // the 800 x 600 set by the layout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().size() == QSize(800, 800); }));
    EXPECT_EQ(window().BandHeight(), 229) << "342 rows centred at 229: 229 under them";
    // Pan and scan counts as fullscreen too, so the next toggle leads back to the window and not
    // to letterbox.
    window().N431->trigger();
    EXPECT_EQ(window().BandHeight(), 73);

    ASSERT_TRUE(program.Layouts->ToggleFullscreen());
    EXPECT_FALSE(window().IsFullScreen());
    EXPECT_EQ(window().size(), QSize(640, 274 + 73));
}

TEST_F(MovieWindowLayouts, PanAndScanOnlyFromFullscreenWithTheDesignBand)
{
    program.Layouts->ApplyPanAndScanLayout();
    EXPECT_EQ(window().BorderStyle(), TForm2::TBorderStyle::bsSingle) << "not fullscreen: nothing at all";
    EXPECT_EQ(window().BandHeight(), 73);

    // Changed State values take effect with the next layout, here the toggle below, which gives
    // the band of 167 from the letterbox examples.
    program.State.ScreenWidth = 1024;
    program.State.ScreenHeight = 768;
    program.State.MovieHeight = 272;
    ASSERT_TRUE(program.Layouts->ToggleFullscreen());
    EXPECT_EQ(window().BandHeight(), 167);
    window().N431->trigger();
    EXPECT_EQ(window().BandHeight(), 73);
    EXPECT_EQ(window().SubtitleFontSize(), 25);
    EXPECT_TRUE(program.State.IsFullscreen);
    EXPECT_EQ(window().PopupMenu, window().PopupMenu1);

    // Back to letterbox from the menu: the font stays at 25.
    window().Default1->trigger();
    EXPECT_EQ(window().BandHeight(), 167);
    EXPECT_EQ(window().SubtitleFontSize(), 25);
}

TEST_F(MovieWindowLayouts, WithoutSubtitlesNoLayoutTouchesTheBand)
{
    program.State.SubtitlesLoaded = false;
    // With subtitles the same two toggles would give bands of 129 and 73. Without them the height
    // set here must survive both, and the windowed size then counts no band at all.
    window().SetBandHeight(0);
    ASSERT_TRUE(program.Layouts->ToggleFullscreen());
    EXPECT_EQ(window().BandHeight(), 0);
    ASSERT_TRUE(program.Layouts->ToggleFullscreen());
    EXPECT_EQ(window().BandHeight(), 0);
    EXPECT_EQ(window().size(), QSize(640, 274));
}

TEST_F(MovieWindowLayouts, ToggleFullscreenRefusesWithoutAMovieWindow)
{
    window().hide();
    EXPECT_FALSE(program.Layouts->ToggleFullscreen());
    EXPECT_EQ(prompts.Messages, QStringList{"I cannot go fullscreen when there is no movie loaded."});
    EXPECT_FALSE(program.State.IsFullscreen);
}

TEST_F(MovieWindowLayouts, CommandLineFullscreenWithoutAMovieStopsAfterTheWindowSteps)
{
    window().hide();
    program.State.MovieWidth.reset();
    program.State.MovieHeight.reset();
    // Unlike ToggleFullscreen, this call does not refuse a hidden window. The missing movie size
    // makes it throw after font, border and window size are set, but before the band, IsFullscreen
    // and the menu change. The checks below pin down that point.
    EXPECT_THROW(program.Layouts->EnterFullscreenFromCommandLine(), std::exception);
    EXPECT_EQ(window().SubtitleFontSize(), 23);
    EXPECT_EQ(window().BorderStyle(), TForm2::TBorderStyle::bsNone);
    EXPECT_EQ(window().size(), QSize(800, 600));
    EXPECT_EQ(window().BandHeight(), 73);
    EXPECT_FALSE(program.State.IsFullscreen);
    EXPECT_EQ(window().PopupMenu, window().PopupMenu2);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(MovieWindowLayouts, ClicksOnThePictureBringBackThePanelClicksOnTheBandDoNot)
{
    program.Form1->hide();
    QMouseEvent bandPress(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window().Label1, &bandPress);
    QTest::qWait(QApplication::doubleClickInterval() + 100); // a click waits for a second one
    EXPECT_FALSE(program.Form1->isVisible());

    QMouseEvent picturePress(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                             Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window(), &picturePress);
    EXPECT_TRUE(QTest::qWaitFor([this] { return program.Form1->isVisible(); }, 2000));
}

TEST_F(MovieWindowLayouts, BackFromFullscreenTheWindowStandsWhereItStoodBefore)
{
    program.Layouts->ApplyWindowedLayout();
    window().move(40, 50); // wholly on the 800 x 600 screen
    const QPoint before = window().frameGeometry().topLeft();
    program.Layouts->ApplyLetterboxLayout();
    // Makes sure that letterbox really moved the window; otherwise the last check would pass
    // without anything being restored.
    ASSERT_EQ(window().pos(), QPoint(0, 0));
    program.Layouts->ApplyWindowedLayout();
    EXPECT_EQ(window().frameGeometry().topLeft(), before);
}

} // namespace
