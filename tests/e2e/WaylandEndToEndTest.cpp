// The program's windows on a Wayland compositor: a headless weston of the test's own, with its
// desktop shell and the shell's panel along the top of the screen. The windows run in this process
// on Qt's Wayland back end and are driven with Qt's test input, since a headless compositor has no
// pointer or keyboard of its own; what the compositor made of them is read back from the
// compositor itself: its scene graph and its screenshots.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <clocale>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "app/Program.h"
#include "core/CommandLine.h"
#include "core/WindowSystem.h"
#include "panel/ControlPanel.h"
#include "playback/MovieWindow.h"
#include "tests/support/FindControl.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

const QSize Screen(1920, 1080);

// A headless weston drawing into memory (so that it can take screenshots) with its debug
// interfaces on (the scene graph and the screenshooter), in a runtime folder of its own (made
// private, as Wayland wants it). It never blanks or locks the screen.
class Compositor
{
public:
    Compositor()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.Path());
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        weston_.setProcessEnvironment(environment);
        weston_.setProcessChannelMode(QProcess::MergedChannels);
        weston_.start(QStringLiteral("weston"),
                      {"--backend=headless-backend.so", "--use-pixman", "--debug", "--idle-time=0",
                       "--socket=zarvio-test", QStringLiteral("--width=%1").arg(Screen.width()),
                       QStringLiteral("--height=%1").arg(Screen.height())});
        if (!weston_.waitForStarted(10000))
            return;
        for (int waited = 0; waited < 10000 && !QFile::exists(Socket()); waited += 100)
            QThread::msleep(100);
    }
    ~Compositor()
    {
        weston_.terminate();
        if (!weston_.waitForFinished(5000))
            weston_.kill();
        weston_.waitForFinished();
    }
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // A Wayland display named by its full path: no client needs the compositor's runtime folder.
    QString Socket() const { return runtime_.Path() + QStringLiteral("/zarvio-test"); }
    bool Running() const { return weston_.state() == QProcess::Running && QFile::exists(Socket()); }
    QString Said() { return QString::fromLocal8Bit(weston_.readAll()); }

private:
    TemporaryFolder runtime_;
    QProcess weston_;
};

Compositor* compositor = nullptr;

// Runs one of weston's clients against the compositor, serving this process's windows meanwhile
// (the compositor waits for their frames), and returns what it printed.
QString RunClient(const QString& program, const QStringList& arguments, const QString& folder = QString())
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), compositor->Socket());
    client.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        client.setWorkingDirectory(folder);
    client.start(program, arguments);
    if (!client.waitForStarted(10000))
        return {};
    if (!QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 10000)) {
        client.kill();
        client.waitForFinished();
    }
    return QString::fromLocal8Bit(client.readAllStandardOutput());
}

// Where the compositor shows the top-level window of this title, as its scene graph says; empty
// while it shows none.
QRect PlaceOnScreen(const QString& title)
{
    const QRegularExpression view(
        "top-level window '" + QRegularExpression::escape(title) +
        "'[^\\n]*\\n\\s*position: \\((-?\\d+), (-?\\d+)\\) -> \\((-?\\d+), (-?\\d+)\\)");
    const QRegularExpressionMatch match =
        view.match(RunClient(QStringLiteral("weston-debug"), {"scene-graph"}));
    if (!match.hasMatch())
        return {};
    const auto at = [&](int n) { return match.captured(n).toInt(); };
    return QRect(QPoint(at(1), at(2)), QPoint(at(3) - 1, at(4) - 1));
}

// The whole screen as the compositor shows it.
QImage Screenshot(const QString& folder)
{
    QDir dir(folder);
    for (const QString& old : dir.entryList({"wayland-screenshot-*.png"}))
        dir.remove(old);
    RunClient(QStringLiteral("weston-screenshooter"), {}, folder);
    const QStringList shots = dir.entryList({"wayland-screenshot-*.png"});
    return shots.isEmpty() ? QImage() : QImage(dir.filePath(shots.constFirst()));
}

// The runs of rows with subtitle text (bright pixels) in an area that is otherwise black, from the
// top; each run as its first and last row.
std::vector<std::pair<int, int>> TextRows(const QImage& shot, const QRect& area)
{
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool bright = false;
        for (int x = area.left(); x <= area.right() && !bright; ++x)
            bright = qGray(shot.pixel(x, y)) > 200;
        if (bright && !inRun)
            runs.emplace_back(y, y);
        if (bright)
            runs.back().second = y;
        inRun = bright;
    }
    return runs;
}

// Hands the control panel's drag to the platform's window system and counts the moves asked of it.
class WatchedWindowSystem : public WindowSystem
{
public:
    bool PlacesWindowsAsAsked() const override { return PlatformWindowSystem().PlacesWindowsAsAsked(); }
    bool StartMove(QWidget& window) override
    {
        ++Moves;
        return PlatformWindowSystem().StartMove(window);
    }
    int Moves = 0;
};

class Wayland : public ProgramPartsTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(compositor->Running()) << compositor->Said().toStdString();
        movie = MakeTestMovie(folder.Path(), "wayland.avi", "avi", "320x240", "25", 750);
        subtitles =
            folder.Write("wayland.sub", "{0}{100000}WWWWWW|WWWWWW\r\n"); // two lines from the first frame on
        MakeParts();
    }

    TemporaryFolder folder;
    QString movie;
    QString subtitles;
};

TEST_F(Wayland, FullscreenCoversTheScreenWithTheBandAndTheTitleStripStartsTheCompositorsMove)
{
    program.Line = ParseCommandLine({"windowed", movie.toStdString(), subtitles.toStdString()});
    ASSERT_TRUE(parts->Start(program));
    TForm2& window = *program.Form2;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString title = QStringLiteral("Zarvio - wayland.avi");

    // F: the window system's fullscreen state, the whole screen, over the shell's panel.
    QTest::keyClick(&window, Qt::Key_F);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.IsFullScreen() && window.size() == Screen; }, 10000))
        << "state " << window.windowState() << ", " << window.width() << "x" << window.height();
    QRect place;
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return (place = PlaceOnScreen(title)) == QRect(QPoint(), Screen); }, 10000))
        << "shown at " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();

    // Both lines of the subtitle inside the screen: two runs of text rows in the band at the
    // screen's bottom, the second one ending above the screen's last row.
    const QRect band(0, Screen.height() - window.BandHeight(), Screen.width(), window.BandHeight());
    std::vector<std::pair<int, int>> lines;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage shot = Screenshot(folder.Path());
            lines = shot.size() == Screen ? TextRows(shot, band) : decltype(lines)();
            return lines.size() == 2 && lines[1].second < Screen.height() - 1;
        },
        20000))
        << lines.size() << " runs of text rows in the band's rows " << band.top() << " to " << band.bottom()
        << (lines.empty() ? "" : ", the last ending at row " + std::to_string(lines.back().second));

    // F again: back to the bordered window at the picture's size with the band.
    QTest::keyClick(&window, Qt::Key_F);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !window.IsFullScreen() && window.size() == QSize(320, 240 + 73); }, 10000))
        << "state " << window.windowState() << ", " << window.width() << "x" << window.height();

    // A press on the title strip asks the compositor to move the panel: it ignores the program's moves.
    TForm1& panel = *program.Form1;
    panel.BringBack();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_FALSE(PlatformWindowSystem().PlacesWindowsAsAsked());
    WatchedWindowSystem windows;
    panel.UseWindowSystem(windows);
    QLabel* strip = FindControl<QLabel>(panel, "Image6");
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(40, 8));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(40, 8));
    panel.UseWindowSystem(PlatformWindowSystem());
    EXPECT_EQ(windows.Moves, 1) << "the press on the title strip started the compositor's move";
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

} // namespace

// The compositor comes before the application, which connects to it; listing the tests needs
// neither.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    Compositor weston;
    if (!weston.Running()) {
        std::cerr << "weston did not start (tools/deps.sh installs it):\n" << weston.Said().toStdString();
        return 1;
    }
    compositor = &weston;
    qputenv("QT_QPA_PLATFORM", "wayland");
    qputenv("WAYLAND_DISPLAY", weston.Socket().toLocal8Bit());
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
