// Where the program's message, error and question boxes open while a movie shows: beside the
// movie window, or in fullscreen at the screen's bottom edge, never over the middle of the picture.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/QtPrompts.h"
#include "core/BoxPlacement.h"
#include "playback/MovieWindow.h"

namespace {

// Checks box placement twice: first as pure geometry, by handing PlaceBoxBeside made-up movie
// frames on a fixed screen, then with real modal boxes raised by QtPrompts over a shown TForm2.
// The table cases name the side they expect with this enum, where OverBand means flush with the
// screen's bottom edge. The window tests measure each box while it is up, so it is closed from
// inside the prompt's own event loop.
enum class Side { Right, Left, Below, Above, OverBand };

struct BoxCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    QRect frame;
    bool fullscreen;
    Side expected;
};

const QRect Screen(0, 0, 1280, 1024);
const QSize Box(300, 120);

class BoxBeside : public ::testing::TestWithParam<BoxCase>
{};

TEST_P(BoxBeside, HidesNoneOfTheMovieWhereThereIsRoomAndStaysOnTheScreen)
{
    const BoxCase& c = GetParam();
    MovieOnScreen movie;
    movie.frame = c.frame;
    movie.picture = c.frame.adjusted(0, 20, 0, -73); // under the title bar, above the band
    movie.screen = Screen;
    movie.fullscreen = c.fullscreen;
    const QRect box(PlaceBoxBeside(Box, movie), Box);

    EXPECT_TRUE(Screen.contains(box)) << box.x() << "," << box.y();
    switch (c.expected) {
    case Side::Right:
        // QRect::right() is left + width - 1, so a box that touches the frame without sharing a
        // pixel column passes.
        EXPECT_GT(box.left(), c.frame.right());
        // A frame that starts at y = -40 expects the box at y = 0, since level with the frame it
        // would leave the screen.
        EXPECT_EQ(box.top(), std::max(c.frame.top(), 0)) << "beside its top";
        break;
    case Side::Left:
        EXPECT_LT(box.right(), c.frame.left());
        break;
    case Side::Below:
        EXPECT_GT(box.top(), c.frame.bottom());
        break;
    case Side::Above:
        EXPECT_LT(box.bottom(), c.frame.top());
        break;
    case Side::OverBand:
        EXPECT_EQ(box.bottom(), Screen.bottom()) << "at the screen's bottom edge";
        EXPECT_FALSE(box.contains(movie.picture.center())) << "not over the middle of the picture";
        break;
    }
    // Over the band an overlap is expected: a frame of 1260x1000 at (10, 10) leaves at most 14
    // pixels on any side, too few for a 300x120 box.
    if (c.expected != Side::OverBand) {
        EXPECT_FALSE(box.intersects(c.frame));
    }
}

// Room decides the side: a frame at x 480 to 799 leaves 480 pixels both ways and the tie goes
// right, while one at 700 to 899 leaves 700 against 380 and goes left, though the right would fit
// too.
INSTANTIATE_TEST_SUITE_P(
    Places, BoxBeside,
    ::testing::Values(BoxCase{"centred_small", QRect(480, 350, 320, 333), false, Side::Right},
                      BoxCase{"at_the_right_edge", QRect(900, 100, 380, 333), false, Side::Left},
                      BoxCase{"more_room_left", QRect(700, 100, 200, 333), false, Side::Left},
                      BoxCase{"above_the_screen_top", QRect(0, -40, 640, 333), false, Side::Right},
                      BoxCase{"wide_at_the_top", QRect(0, 0, 1200, 600), false, Side::Below},
                      BoxCase{"wide_at_the_bottom", QRect(0, 400, 1200, 624), false, Side::Above},
                      BoxCase{"nearly_the_screen", QRect(10, 10, 1260, 1000), false, Side::OverBand},
                      BoxCase{"fullscreen", Screen, true, Side::OverBand}),
    [](const ::testing::TestParamInfo<BoxCase>& p) { return std::string(p.param.name); });

// The real boxes over a real movie window: what the box hides of the window, found as it is up.
class PromptsBesideTheMovie : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prompts.PlaceBoxesBeside([this] { return window.OnScreen(); });
        window.SetClientSize(320, 240 + 73);
        window.SetPictureRect(QRect(0, 0, 320, 240));
        window.show();
        // In the corner, the room to the right and below is as large as the screen allows.
        window.move(window.screen()->availableGeometry().topLeft());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Runs `prompt`, which opens a modal box; takes the box's place once it is up and closes it.
    QRect BoxOf(const std::function<void()>& prompt)
    {
        QRect seen;
        QTimer poll;
        // The prompt blocks in its own event loop, where this timer still fires; without it the
        // box would stay open and the test would hang.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                seen = box->frameGeometry();
                box->close();
            }
        });
        poll.start(20);
        prompt();
        // Still empty if no box was caught, which the callers check first.
        return seen;
    }
    QRect PictureOnScreen() const
    {
        // Mapped to screen coordinates, as the box's frameGeometry() is given in those.
        const QRect picture = window.VisiblePicture();
        return QRect(window.mapToGlobal(picture.topLeft()), picture.size());
    }

    QtPrompts prompts;
    TForm2 window;
};

TEST_F(PromptsBesideTheMovie, AnErrorOpensBesideTheWindowAndAQuestionInFullscreenOverTheBand)
{
    const QRect error = BoxOf([&] { prompts.ShowError(QStringLiteral("The movie cannot be read.")); });
    ASSERT_FALSE(error.isEmpty()) << "no box came up";
    EXPECT_FALSE(error.intersects(window.frameGeometry())) << error.x() << "," << error.y();
    EXPECT_TRUE(window.screen()->availableGeometry().contains(error));

    const QSize screen = window.screen()->size();
    window.SetBorderStyle(TForm2::TBorderStyle::bsNone);
    window.ShowFullScreen(screen);
    // The window system may resize the window later than asked, and the picture and band below are
    // laid out for the full size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == screen; }));
    window.SetBandHeight(100);
    window.SetPictureRect(QRect(0, 100, screen.width(), screen.height() - 200));
    // Closing the box unanswered must count as a no.
    const QRect question = BoxOf([&] { EXPECT_FALSE(prompts.Ask(QStringLiteral("Convert them?"))); });
    ASSERT_FALSE(question.isEmpty()) << "no box came up";
    EXPECT_EQ(question.bottom(), window.screen()->geometry().bottom());
    EXPECT_FALSE(question.contains(PictureOnScreen().center()));
}

} // namespace
