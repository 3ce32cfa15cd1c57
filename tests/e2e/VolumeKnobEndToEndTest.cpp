// The real zarvio's volume knob on the X server and the sound server of the test script
// ($DISPLAY, $PULSE_SERVER), moved with xdotool like a user, checked on the sound server's volume.
#include <QProcess>
#include <QRect>
#include <QThread>
#include <gtest/gtest.h>

#include "core/PanelGeometry.h"
#include "tests/e2e/XSession.h"
#include "tests/support/SoundServer.h"

#include <functional>
#include <vector>

namespace {

bool SinkVolumeBecomes(uint32_t volume, int timeoutMs = 3000)
{
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        if (SinkVolume() == std::vector<uint32_t>{volume, volume})
            return true;
        QThread::msleep(100);
    }
    return false;
}

class VolumeKnobEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "needs the X server and the sound server the test script starts";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        zarvio.setProcessEnvironment(environment);
    }

    void TearDown() override { EndProgram(zarvio); }

    // Starts zarvio with the sink at `percent` and opens the panel's buttons; the panel's place.
    QRect StartAndOpenThePanel(const QString& percent)
    {
        RunTool("pactl", {"set-sink-volume", "@DEFAULT_SINK@", percent});
        zarvio.start(ZARVIO_BINARY, {});
        if (!zarvio.waitForStarted())
            return {};
        const QRect panel = WaitForWindowMatching("^Zarvio V[0-9.]+$");
        if (!panel.isValid())
            return {};
        QThread::msleep(500);
        Mouse(panel.topLeft() + PanelGeometry::Door.center(), {"click", "1"}); // the cover
        QThread::msleep(1500);                                                 // the intro
        return panel;
    }

    static void Mouse(QPoint at, const QStringList& then = {})
    {
        RunTool("xdotool", QStringList{"mousemove", QString::number(at.x()), QString::number(at.y())} + then);
    }

    // The pointer crosses the whole groove without a button, over the knob wherever it is.
    static void PassOverTheGroove(const QRect& panel)
    {
        for (int x = 250; x <= 380; x += 3)
            Mouse(panel.topLeft() + QPoint(x, 120));
        Mouse(panel.topLeft() + QPoint(200, 60));
    }

    static void Drag(const QRect& panel, int fromX, int toX)
    {
        Mouse(panel.topLeft() + QPoint(fromX, 120), {"mousedown", "1"});
        for (int step = 1; step <= 10; ++step)
            Mouse(panel.topLeft() + QPoint(fromX + (toX - fromX) * step / 10, 120));
        Mouse(panel.topLeft() + QPoint(toX, 120), {"mouseup", "1"});
    }

    QProcess zarvio;
};

TEST_F(VolumeKnobEndToEnd, TheKnobShowsTheSystemsVolumeSoAPassKeepsItAndADragSetsIt)
{
    const QRect panel = StartAndOpenThePanel("30%");
    ASSERT_TRUE(panel.isValid());
    ASSERT_EQ(SinkVolume(), (std::vector<uint32_t>{19660, 19660}));

    PassOverTheGroove(panel);
    QThread::msleep(500);
    EXPECT_EQ(SinkVolume(), (std::vector<uint32_t>{19660, 19660})) << "a pass over the knob keeps the volume";

    // Another program sets 50%: the knob follows, so a pass keeps that too.
    RunTool("pactl", {"set-sink-volume", "@DEFAULT_SINK@", "50%"});
    QThread::msleep(500);
    PassOverTheGroove(panel);
    QThread::msleep(500);
    EXPECT_EQ(SinkVolume(), (std::vector<uint32_t>{32768, 32768}))
        << "the knob follows changes made elsewhere";

    // 50% stands at place 289: a drag from there to the left end is silence, to the right end full.
    Drag(panel, 289 + 14, 150);
    EXPECT_TRUE(SinkVolumeBecomes(0));
    Drag(panel, 269 + 14, 395);
    EXPECT_TRUE(SinkVolumeBecomes(65535));
}

} // namespace
