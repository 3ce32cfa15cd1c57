// The engine's OpenGL renderer on the test script's X server, where Mesa's llvmpipe draws: the
// frames the software renderer draws, and the choice between the two.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

#include "playback/MediaPlayer.h"
#include "playback/OpenGlSurface.h"
#include "playback/PictureChoice.h"
#include "playback/SoftwareSurface.h"
#include "tests/support/EngineRequests.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"

namespace {

// Peak signal-to-noise ratio of b against a over their red, green and blue, in dB.
double Psnr(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double squares = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            for (const int shift : {16, 8, 0}) {
                const double d =
                    ((p[column] >> shift) & 0xFF) - static_cast<double>((q[column] >> shift) & 0xFF);
                squares += d * d;
            }
    }
    const double mean = squares / (3.0 * x.width() * x.height());
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

// A player drawing through one surface into a window of its own, stopped at frames on demand.
struct Pictures
{
    explicit Pictures(PictureSurface& surface, const QString& movie) : player(surface)
    {
        window.resize(320, 240);
        window.show();
        player.SetDisplay(&window);
        opened = OpenAndWait(player, QFile::encodeName(movie).toStdString());
        player.SetTimeFormat(TMediaPlayer::TimeFormat::Frames);
    }
    QImage At(int frame)
    {
        SeekAndWait(player, frame);
        return player.LastPicture();
    }

    QWidget window;
    TMediaPlayer player;
    QString opened; // what the open said: empty when the movie is ready
};

TEST(OpenGlPictures, AreTheSoftwareRenderersFramesAndAutoKnowsLlvmpipe)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the X server the test script starts";
    const QString renderer = OpenGlRendererName();
    ASSERT_FALSE(renderer.isEmpty()) << "Mesa draws OpenGL under Xvfb";
    QString said;
    EXPECT_EQ(ChooseOpenGl("auto", renderer, said), !IsSoftwareRenderer(renderer)) << renderer.toStdString();

    TemporaryFolder folder;
    const QString movie = MakeTestMovie(folder.Path(), "colours.avi", "avi-bars", "320x240", "25", 60);
    SoftwareSurface software;
    OpenGlSurface opengl;
    Pictures bySoftware(software, movie);
    Pictures byOpenGl(opengl, movie);
    for (const int frame : {0, 13, 37, 59}) {
        const QImage expected = bySoftware.At(frame);
        const QImage drawn = byOpenGl.At(frame);
        ASSERT_FALSE(drawn.isNull()) << "frame " << frame;
        EXPECT_EQ(drawn.size(), expected.size());
        EXPECT_EQ(ReadFrameNumber(drawn, drawn.rect()), frame);
        EXPECT_GE(Psnr(expected, drawn), 40.0) << "frame " << frame;
    }
    EXPECT_TRUE(byOpenGl.player.EngineErrors().isEmpty())
        << byOpenGl.player.EngineErrors().join(QLatin1Char('\n')).toStdString();
}

// While playing, quick frames are drawn straight into the window's backing store, whose rows are
// longer than the picture's: read back through a buffer, they land at the picture's place.
TEST(OpenGlPictures, PlayedFramesLandInTheWindowAtThePicturesPlace)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the X server the test script starts";
    TemporaryFolder folder;
    const QString movie = MakeTestMovie(folder.Path(), "played.avi", "avi", "160x120", "25", 100);
    OpenGlSurface opengl;
    Pictures pictures(opengl, movie);
    pictures.player.SetDisplayRect(QRect(20, 10, 160, 120));
    pictures.player.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictures.player.Totals().inPlace > 3; }, 10000));
    pictures.player.Pause();
    // The engine stops a frame or so after it is asked: until no position is told for 300 ms.
    QSignalSpy moves(&pictures.player, &TMediaPlayer::PositionChanged);
    for (int i = 0; i < 20 && moves.wait(300); ++i) {
    }
    const QImage onScreen = pictures.window.screen()->grabWindow(pictures.window.winId()).toImage();
    EXPECT_EQ(ReadFrameNumber(onScreen, QRect(20, 10, 160, 120)), pictures.player.Position());
}

// A drawer that cannot make its render context, as OpenGL may fail on a desktop.
class FailingDrawer : public FrameDrawer
{
public:
    mpv_render_context* Start(mpv_handle*, int& error) override
    {
        error = -1;
        return nullptr;
    }
    int Draw(mpv_render_context*, QImage&) override { return -1; }
    void Finish(mpv_render_context*) override {}
};

// A surface whose first way of drawing fails, and which then falls back to the software renderer.
class FailingSurface : public SoftwareSurface
{
public:
    std::unique_ptr<FrameDrawer> MakeDrawer() override
    {
        if (failed)
            return SoftwareSurface::MakeDrawer();
        return std::make_unique<FailingDrawer>();
    }
    bool FallBackToSoftware() override
    {
        failed = true;
        return true;
    }
    bool failed = false;
};

TEST(OpenGlPictures, ADrawerThatCannotStartLeavesTheSoftwareRendererToDraw)
{
    TemporaryFolder folder;
    const QString movie = MakeTestMovie(folder.Path(), "fallback.avi", "avi", "160x120", "25", 30);
    FailingSurface surface;
    Pictures pictures(surface, movie);
    EXPECT_TRUE(surface.failed);
    const QImage drawn = pictures.At(17);
    EXPECT_EQ(ReadFrameNumber(drawn, drawn.rect()), 17);
}

// A graphics processor is known by its device; without one "auto" takes the software renderer
// without asking OpenGL.
TEST(PictureChoice, AGraphicsProcessorIsKnownByItsDevice)
{
    const struct
    {
        const char* files;
        bool device;
    } cases[] = {
        {"", false},
        {"dri/", false},
        {"dri/renderD128", true},
        {"dri/card0", true},
        {"dri/by-path/", false},
        {"nvidia0 nvidiactl", true},
        {"null zero fb0", false},
    };
    for (const auto& c : cases) {
        TemporaryFolder devices;
        for (const QString& file : QString::fromLatin1(c.files).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QDir().mkpath(QFileInfo(devices.FilePath(file)).path());
            if (!file.endsWith(QLatin1Char('/')))
                devices.Write(file, {});
        }
        EXPECT_EQ(HasGraphicsDevice(devices.Path()), c.device) << c.files;
    }
    if (!HasGraphicsDevice()) {
        EXPECT_EQ(dynamic_cast<OpenGlSurface*>(MakePictureSurface("auto").get()), nullptr);
    }
}

// What draws the pictures, for what was asked and the desktop's OpenGL renderer.
TEST(PictureChoice, OpenGlOnAGraphicsProcessorOrWhenAskedFor)
{
    const struct
    {
        const char* asked;
        const char* renderer;
        bool openGl;
        bool said;
    } cases[] = {
        {"auto", "llvmpipe (LLVM 15.0.6, 256 bits)", false, false},
        {"auto", "softpipe", false, false},
        {"auto", "Software Rasterizer", false, false},
        {"auto", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true, false},
        {"auto", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", true, false},
        {"auto", "NVIDIA GeForce GTX 1060/PCIe/SSE2", true, false},
        {"auto", "", false, false}, // no OpenGL at all
        {"software", "NVIDIA GeForce GTX 1060/PCIe/SSE2", false, false},
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true, false},
        {"opengl", "", false, true},
    };
    for (const auto& c : cases) {
        QString said;
        EXPECT_EQ(ChooseOpenGl(c.asked, QString::fromLatin1(c.renderer), said), c.openGl)
            << c.asked << " on " << c.renderer;
        EXPECT_EQ(!said.isEmpty(), c.said) << c.asked << " on " << c.renderer;
    }
}

} // namespace
