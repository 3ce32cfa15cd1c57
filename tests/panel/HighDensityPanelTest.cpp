// The control panel on a screen of twice the pixels (QT_SCALE_FACTOR=2 in this test's
// environment): the skin drawn for that screen, shown one picture pixel to a screen pixel, and
// the buttons still where the panel draws them.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <tuple>

#include "app/Program.h"
#include "core/PanelGeometry.h"
#include "panel/ControlPanel.h"
#include "panel/JpegImage.h"
#include "panel/PicShow.h"
#include "tests/support/FindControl.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestParts.h"

namespace {

namespace Geometry = PanelGeometry;

struct SkinLabel
{
    const char* control;
    const char* picture;
    QRect place;
};

const SkinLabel Labels[] = {
    {"Image6", "title_left", Geometry::TitleLeft},
    {"Image7", "title_middle", Geometry::TitleMiddle},
    {"Image8", "title_right", Geometry::TitleRight},
    {"Image9", "body_left", Geometry::BodyLeft},
    {"Image10", "edge_right", Geometry::EdgeRight},
    {"Image11", "bottom_left", Geometry::BottomLeft},
    {"Image12", "bottom_middle", Geometry::BottomMiddle},
    {"Image13", "bottom_right", Geometry::BottomRight},
    {"Image14", "position_track", Geometry::PositionTrack},
    {"Image2", "position_knob", Geometry::PositionKnob},
    {"Image1", "volume_track", Geometry::VolumeTrack},
    {"Image3", "volume_knob", Geometry::VolumeKnob},
};

struct SkinButton
{
    const char* control;
    const char* picture; // the normal look; "<picture>_lit" the lit one
    QRect place;
};

const SkinButton Buttons[] = {
    {"Playbutton", "play", Geometry::PlayButton},
    {"Pausebutton", "pause", Geometry::PauseButton},
    {"Stopbutton", "stop", Geometry::StopButton},
    {"Ejectbutton", "eject", Geometry::EjectButton},
    {"fullscreenbutton", "fullscreen", Geometry::FullscreenButton},
    {"Hidebutton", "hide", Geometry::HideButton},
    {"Infobutton", "info", Geometry::InfoButton},
    {"Optionsbutton", "options", Geometry::OptionsButton},
    {"Quitbutton", "quit", Geometry::QuitButton},
};

QSize Twice(const QString& picture)
{
    return LoadSkinPicture(picture).size() * 2;
}

class HighDensityPanel : public ProgramPartsTest
{
protected:
    void SetUp() override
    {
        MakeParts();
        panel().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel()));
        ASSERT_EQ(panel().devicePixelRatioF(), 2.0) << "the test's environment sets QT_SCALE_FACTOR=2";
    }

    TForm1& panel() { return *program.Form1; }
};

TEST_F(HighDensityPanel, ShowsTheSkinDrawnForTheScreenAtThePanelsPlaces)
{
    for (const SkinLabel& expected : Labels) {
        SCOPED_TRACE(expected.control);
        const auto* label = FindControl<QLabel>(panel(), expected.control);
        const QPixmap pixmap = label->pixmap();
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
        EXPECT_EQ(pixmap.size(), Twice(QString::fromLatin1(expected.picture)));
        EXPECT_EQ(label->geometry(), expected.place);
    }
    for (const SkinButton& expected : Buttons) {
        SCOPED_TRACE(expected.control);
        const auto* button = FindControl<TPicShow>(panel(), expected.control);
        const QString normal = QString::fromLatin1(expected.picture);
        EXPECT_EQ(button->BgPicture().devicePixelRatio(), 2.0);
        EXPECT_EQ(button->BgPicture().size(), Twice(normal));
        EXPECT_EQ(button->Picture().devicePixelRatio(), 2.0);
        EXPECT_EQ(button->Picture().size(), Twice(normal + "_lit"));
        EXPECT_EQ(button->geometry(), expected.place);
        EXPECT_EQ(button->sizeHint(), expected.place.size());
    }
    for (const char* door : {"PicShow1", "PicShow2"}) {
        SCOPED_TRACE(door);
        const auto* show = FindControl<TPicShow>(panel(), door);
        EXPECT_EQ(show->BgPicture().devicePixelRatio(), 2.0);
        EXPECT_EQ(show->BgPicture().size(), Twice(QStringLiteral("cover")));
        EXPECT_EQ(show->geometry(), Geometry::Door);
    }
}

// What reaches the screen is the 2x drawing pixel for pixel, not a stretched 1x picture: the
// title strip (its last two rows lie under the body), the bottom strip and the closed door.
TEST_F(HighDensityPanel, PaintsThePicturesPixelForPixel)
{
    const QImage screen = panel().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), Geometry::Window * 2);
    const QRect titleInSight(Geometry::TitleLeft.topLeft(), QSize(Geometry::TitleLeft.width(), 16));
    // Above the invitation written on the cover's middle.
    const QRect coverAboveWords(Geometry::Door.topLeft(), QSize(Geometry::Door.width(), 40));
    for (const auto& [picture, place, shownPart] :
         {std::tuple{"title_left", Geometry::TitleLeft, titleInSight},
          std::tuple{"bottom_left", Geometry::BottomLeft, Geometry::BottomLeft},
          std::tuple{"cover", Geometry::Door, coverAboveWords}}) {
        SCOPED_TRACE(picture);
        QImage drawn = LoadSkinPicture(QString::fromLatin1(picture), 2);
        drawn.setDevicePixelRatio(1);
        drawn = drawn.copy(QRect((shownPart.topLeft() - place.topLeft()) * 2, shownPart.size() * 2));
        QImage shown = screen.copy(QRect(shownPart.topLeft() * 2, shownPart.size() * 2));
        shown.setDevicePixelRatio(1);
        EXPECT_TRUE(shown == drawn);
    }
}

// A press at a button's place in the panel's own coordinates, through the window as the pointer
// sends it, reaches that button: the intro's door, then every button's centre and corners.
TEST_F(HighDensityPanel, ClicksAtTheDrawnPlacesHitTheirButtons)
{
    QWindow* window = panel().windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, Geometry::Door.center());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return FindControl<TPicShow>(panel(), "Quitbutton")->isVisible(); }, 5000))
        << "a click on the door opens it into the buttons";

    // Which button each press reaches; the buttons themselves never see it, so nothing opens.
    struct PressTaker : QObject
    {
        QObject* pressed = nullptr;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const bool mouse = event->type() == QEvent::MouseButtonPress ||
                               event->type() == QEvent::MouseButtonRelease ||
                               event->type() == QEvent::MouseButtonDblClick;
            if (!mouse || qobject_cast<TPicShow*>(watched) == nullptr)
                return false;
            if (event->type() == QEvent::MouseButtonPress)
                pressed = watched;
            return true;
        }
    } taker;
    qApp->installEventFilter(&taker);
    for (const SkinButton& expected : Buttons) {
        SCOPED_TRACE(expected.control);
        auto* button = FindControl<TPicShow>(panel(), expected.control);
        // Inset by a pixel: the volume track lies over the top row of the lower buttons.
        const QRect r = expected.place.adjusted(1, 1, -1, -1);
        for (const QPoint point : {r.center(), r.topLeft(), r.bottomRight()}) {
            taker.pressed = nullptr;
            QTest::mouseClick(window, Qt::LeftButton, {}, point);
            EXPECT_EQ(taker.pressed, button) << "at " << point.x() << ", " << point.y();
        }
    }
    qApp->removeEventFilter(&taker);

    // Stop lights while pressed and goes out on the release: no window opens, nothing closes.
    auto* stop = FindControl<TPicShow>(panel(), "Stopbutton");
    QTest::mousePress(window, Qt::LeftButton, {}, Geometry::StopButton.topLeft() + QPoint(1, 1));
    EXPECT_EQ(stop->Progress(), 100);
    QTest::mouseRelease(window, Qt::LeftButton, {}, Geometry::StopButton.topLeft() + QPoint(1, 1));
    EXPECT_EQ(stop->Progress(), 0);
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

} // namespace
