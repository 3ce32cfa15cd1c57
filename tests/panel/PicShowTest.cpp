#include "panel/PicShow.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

const QColor Old(200, 0, 100); // BgPicture: the look before the first start
const QColor New(0, 100, 200); // Picture
const QSize Size(40, 20);

QImage Filled(const QColor& colour, QSize size = Size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QColor Shown(TPicShow& show, int x, int y = 10)
{
    return show.grab().toImage().pixelColor(x, y);
}

// A 40 x 20 control passing from a plain background to a plain picture.
class PicShowTest : public ::testing::Test
{
protected:
    PicShowTest()
    {
        show.resize(Size);
        show.SetBgPicture(Filled(Old));
        show.SetPicture(Filled(New));
    }

    // Every progress value, in order, that the control reports until it completes.
    std::vector<int> RunToCompletion()
    {
        std::vector<int> seen;
        const QObject recording; // ends the recording with this call
        QObject::connect(&show, &TPicShow::OnProgress, &recording, [&] { seen.push_back(show.Progress()); });
        QSignalSpy completed(&show, &TPicShow::OnComplete);
        EXPECT_TRUE(completed.wait(5000));
        EXPECT_EQ(completed.count(), 1);
        return seen;
    }

    TPicShow show;
};

TEST_F(PicShowTest, NeverStartedShowsTheBackgroundAndIgnoresProgress)
{
    show.SetProgress(100);
    EXPECT_EQ(show.Progress(), 0);
    EXPECT_FALSE(show.Busy());
    EXPECT_EQ(Shown(show, 0), Old);
    EXPECT_EQ(Shown(show, 39), Old);
}

TEST_F(PicShowTest, StartWithoutAPictureDoesNothing)
{
    show.SetPicture(QImage());
    show.StartTransition();
    EXPECT_FALSE(show.Busy());
    EXPECT_EQ(Shown(show, 20), Old);
}

struct Frame
{
    const char* name;
    int style;
    int progress;
    std::vector<std::pair<int, QColor>> pixels; // x and the colour shown there
};

const QColor Quarter(150, 25, 125); // a quarter of the way from Old to New, channel by channel

const Frame Frames[] = {
    {"wipe_from_left_start", 5, 0, {{0, Old}, {39, Old}}},
    {"wipe_from_left_quarter", 5, 25, {{0, New}, {9, New}, {10, Old}, {39, Old}}},
    {"wipe_from_left_end", 5, 100, {{0, New}, {39, New}}},
    {"wipe_from_right_quarter", 6, 25, {{0, Old}, {29, Old}, {30, New}, {39, New}}},
    {"wipe_from_right_most", 6, 90, {{3, Old}, {4, New}, {39, New}}},
    {"cross_fade_start", 118, 0, {{0, Old}, {39, Old}}},
    {"cross_fade_quarter", 118, 25, {{0, Quarter}, {39, Quarter}}},
    {"cross_fade_end", 118, 100, {{0, New}, {39, New}}},
};

void PrintTo(const Frame& frame, std::ostream* out)
{
    *out << frame.name;
}

class PicShowFrame : public PicShowTest, public ::testing::WithParamInterface<Frame>
{};

TEST_P(PicShowFrame, DrawsTheStyleAtTheProgress)
{
    show.SetStyle(GetParam().style);
    show.SetManual(true);
    show.StartTransition();
    show.SetProgress(GetParam().progress);
    const QImage frame = show.grab().toImage();
    for (const auto& [x, colour] : GetParam().pixels) {
        EXPECT_EQ(frame.pixelColor(x, 10), colour) << "at x " << x;
        EXPECT_EQ(frame.pixelColor(x, 0), colour) << "at x " << x << ", top row";
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, PicShowFrame, ::testing::ValuesIn(Frames),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PicShowTest, ProgressClampsAndReportsOnlyChanges)
{
    show.SetManual(true);
    show.StartTransition();
    QSignalSpy progressed(&show, &TPicShow::OnProgress);
    show.SetProgress(250);
    EXPECT_EQ(show.Progress(), 100);
    show.SetProgress(100);
    show.SetProgress(101);
    EXPECT_EQ(progressed.count(), 1);
    show.SetProgress(-5);
    EXPECT_EQ(show.Progress(), 0);
    EXPECT_EQ(progressed.count(), 2);
}

// A manual control (a picture button) stays in its transition: lit at 100, back at 0, never done.
TEST_F(PicShowTest, ManualNeverCompletes)
{
    QSignalSpy completed(&show, &TPicShow::OnComplete);
    show.SetManual(true);
    show.SetDelay(1);
    show.StartTransition();
    show.SetProgress(100);
    QTest::qWait(50);
    EXPECT_TRUE(show.Busy());
    EXPECT_EQ(show.Progress(), 100);
    EXPECT_EQ(completed.count(), 0);
    EXPECT_EQ(Shown(show, 20), New);
    // A second start while lit changes nothing: the button is still in its first transition.
    show.StartTransition();
    EXPECT_EQ(show.Progress(), 100);
    show.SetProgress(0);
    EXPECT_EQ(Shown(show, 20), Old);
}

TEST_F(PicShowTest, AnimatesByStepsAndCompletesOnce)
{
    show.SetStyle(TPicShow::WipeFromRight);
    show.SetDelay(2);
    show.StartTransition();
    EXPECT_TRUE(show.Busy());
    EXPECT_EQ(show.Progress(), 0);
    const std::vector<int> seen = RunToCompletion();
    std::vector<int> expected;
    for (int p = 4; p <= 100; p += 4) {
        expected.push_back(p);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(show.Busy());
    EXPECT_EQ(Shown(show, 0), New);
}

// The outro sets 1 right after its start: the steps then run 5, 9, ..., 97 and end at 100.
TEST_F(PicShowTest, StepsRunOnFromASetProgressAndCapAt100)
{
    show.SetStyle(TPicShow::WipeFromLeft);
    show.SetDelay(2);
    show.StartTransition();
    show.SetProgress(1);
    const std::vector<int> seen = RunToCompletion();
    ASSERT_EQ(seen.size(), 25u);
    EXPECT_EQ(seen.front(), 5);
    EXPECT_EQ(seen[23], 97);
    EXPECT_EQ(seen.back(), 100);
}

TEST_F(PicShowTest, StartDuringATransitionDoesNotRestart)
{
    show.SetDelay(60000); // no step will come during the test
    show.StartTransition();
    show.SetProgress(40);
    show.SetPicture(Filled(Qt::white)); // the next transition's picture
    show.StartTransition();
    EXPECT_EQ(show.Progress(), 40);
    EXPECT_TRUE(show.Busy());
}

// A new transition starts from what is shown: after A -> B completes, B is the next "from".
TEST_F(PicShowTest, NextTransitionStartsFromTheShownPicture)
{
    show.SetDelay(2);
    show.SetStep(50);
    show.StartTransition();
    RunToCompletion();
    show.SetPicture(Filled(QColor(100, 200, 0)));
    show.SetManual(true);
    show.StartTransition();
    show.SetProgress(50);
    EXPECT_EQ(Shown(show, 20), QColor(50, 150, 100)); // halfway between New and the new picture
}

TEST_F(PicShowTest, ClickNeedsLeftPressAndReleaseInside)
{
    QSignalSpy clicked(&show, &TPicShow::OnClick);
    QSignalSpy downs(&show, &TPicShow::OnMouseDown);
    QSignalSpy ups(&show, &TPicShow::OnMouseUp);
    QTest::mousePress(&show, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&show, Qt::LeftButton, {}, QPoint(6, 7));
    ASSERT_EQ(clicked.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(ups.at(0).at(1).toPoint(), QPoint(6, 7));

    // Released outside: the control kept the mouse, so its release still arrives, but no click.
    QTest::mousePress(&show, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&show, Qt::LeftButton, {}, QPoint(80, 5));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(ups.count(), 2);

    // The right button does not hold the mouse: its release counts only over the control.
    QTest::mousePress(&show, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&show, Qt::RightButton, {}, QPoint(80, 5));
    QTest::mousePress(&show, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&show, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(downs.count(), 4);
    EXPECT_EQ(ups.count(), 3);
}

} // namespace
