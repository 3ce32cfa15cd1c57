// The real zarvio under a desktop's window manager: openbox (as LXDE and LXQt run it) on an X
// server of the test's own at 1920x1080, with the test script's sound server. What the screen shows
// is read back from the X server's own screenshot of its root window.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <utility>

#include "core/Version.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"

namespace {

const QSize Screen(1920, 1080);

// An X server of the test's own on the first free display, with openbox managing its windows.
class ManagedScreen
{
public:
    ManagedScreen()
    {
        for (int number = 150; number < 250 && display_.isEmpty(); ++number)
            if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
                !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                display_ = QStringLiteral(":%1").arg(number);
        server_.start(QStringLiteral("Xvfb"),
                      {display_, QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(Screen.width()).arg(Screen.height()),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        server_.waitForStarted(10000);
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display_.mid(1);
        for (int waited = 0; waited < 10000 && !QFile::exists(socket); waited += 50)
            QThread::msleep(50);
        manager_.setProcessEnvironment(Environment());
        manager_.start(QStringLiteral("openbox"), {});
        manager_.waitForStarted(10000);
        QThread::msleep(500); // openbox takes the screen over before any window is mapped
    }
    ~ManagedScreen()
    {
        for (QProcess* process : {&manager_, &server_}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished();
        }
    }
    ManagedScreen(const ManagedScreen&) = delete;
    ManagedScreen& operator=(const ManagedScreen&) = delete;

    bool Running() const
    {
        return server_.state() == QProcess::Running && manager_.state() == QProcess::Running;
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return environment;
    }

    // The whole screen as the X server has it.
    QImage Shot(const QString& folder) const
    {
        const QString path = QDir(folder).filePath(QStringLiteral("screen.png"));
        QProcess import;
        import.setProcessEnvironment(Environment());
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
        import.waitForFinished(20000);
        return QImage(path);
    }

private:
    QString display_;
    QProcess server_;
    QProcess manager_;
};

// The smallest rectangle holding every pixel that is not black.
QRect Drawn(const QImage& shot)
{
    QRect drawn;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (qGray(shot.pixel(x, y)) > 24)
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}

// "zarvio fullscreen MOVIE" fills the screen under openbox: the picture scaled to the screen's
// width or height, centred, in every start. openbox still mapping the bordered movie window when
// it was made anew borderless lost it, and a resize to the screen before the fullscreen state left
// the picture at its own size in the corner.
TEST(WindowManager, FullscreenFromTheCommandLineFillsTheScreenInEveryStart)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the X server the test script starts (and its tools)";
    ManagedScreen screen;
    ASSERT_TRUE(screen.Running()) << "Xvfb and openbox";
    TemporaryFolder folder;
    struct Movie
    {
        QString path;
        QRect picture; // where the letterbox layout puts it on a 1920x1080 screen, over a 73-pixel band
    };
    const Movie movies[] = {
        {MakeTestMovie(folder.Path(), "small.avi", "avi", "320x240", "25", 250), QRect(288, 0, 1343, 1007)},
        {MakeTestMovie(folder.Path(), "wide.avi", "avi", "1280x720", "25", 250), QRect(65, 0, 1790, 1007)},
    };
    for (const Movie& movie : movies) {
        for (int start = 1; start <= 4; ++start) {
            QProcess zarvio;
            zarvio.setProcessEnvironment(screen.Environment());
            zarvio.start(ZARVIO_BINARY, {"--new-window", "fullscreen", movie.path});
            ASSERT_TRUE(zarvio.waitForStarted());
            // The test movies' pictures have dark rows of their own at the top: the picture must
            // span its place's width and stand on the band, most of its height drawn.
            const auto fits = [&movie](const QRect& drawn) {
                return std::abs(drawn.left() - movie.picture.left()) <= 3 &&
                       std::abs(drawn.right() - movie.picture.right()) <= 3 &&
                       std::abs(drawn.bottom() - movie.picture.bottom()) <= 3 &&
                       drawn.height() >= movie.picture.height() * 9 / 10;
            };
            QRect drawn;
            // Until the picture is where it belongs, or long enough that it will not come.
            for (int waited = 0; waited < 8000 && !fits(drawn); waited += 500) {
                QThread::msleep(500);
                drawn = Drawn(screen.Shot(folder.Path()));
            }
            EXPECT_TRUE(fits(drawn)) << movie.path.toStdString() << ", start " << start
                                     << ": the picture is at " << drawn.x() << "," << drawn.y() << " "
                                     << drawn.width() << "x" << drawn.height();
            zarvio.terminate();
            zarvio.waitForFinished(10000);
        }
    }
}

// A windowed movie's window resized through openbox, as dragging its edge asks: the window takes
// the size, and the picture fills the room above the band, its aspect kept. A window whose smallest
// and largest sizes are the same one is left at its size by the window manager.
TEST(WindowManager, AResizedMovieWindowScalesItsPicture)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the X server the test script starts (and its tools)";
    ManagedScreen screen;
    ASSERT_TRUE(screen.Running()) << "Xvfb and openbox";
    TemporaryFolder folder;
    const QString movie = MakeTestMovie(folder.Path(), "grow.avi", "avi", "320x240", "25", 1000);
    QProcess zarvio;
    zarvio.setProcessEnvironment(screen.Environment());
    zarvio.start(ZARVIO_BINARY, {"--new-window", "windowed", movie});
    ASSERT_TRUE(zarvio.waitForStarted());
    const auto tool = [&screen](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(screen.Environment());
        process.start(program, arguments);
        process.waitForFinished(20000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    QString id;
    for (int waited = 0; waited < 10000 && id.isEmpty(); waited += 250) {
        QThread::msleep(250);
        id =
            tool("xdotool", {"search", "--onlyvisible", "--name", "^Zarvio - grow.avi$"}).section('\n', 0, 0);
    }
    ASSERT_FALSE(id.isEmpty()) << "the movie window";
    tool("xdotool", {"windowsize", id, "800", QString::number(600 + 73)});
    // Where the client area is on the screen, as the X server has it.
    const auto client = [&] {
        const QString info = tool("xwininfo", {"-id", id});
        const auto field = [&info](const char* name) {
            const int at = info.indexOf(QLatin1String(name));
            return at < 0 ? 0 : info.mid(at + int(std::strlen(name))).section('\n', 0, 0).trimmed().toInt();
        };
        return QRect(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                     field("Height:"));
    };
    // 320 x 240 grown to 800 x 600 at the client area's corner, the band black under it. The
    // picture's own dark rows may leave its edges undrawn by a pixel or two.
    const auto grown = [](const QRect& drawn) {
        return drawn.left() <= 3 && std::abs(drawn.right() - 799) <= 3 &&
               std::abs(drawn.bottom() - 599) <= 3 && drawn.height() >= 540;
    };
    QRect area;
    QRect drawn;
    for (int waited = 0; waited < 8000 && !(area.size() == QSize(800, 673) && grown(drawn)); waited += 500) {
        QThread::msleep(500);
        area = client();
        drawn = Drawn(screen.Shot(folder.Path()).copy(area));
    }
    EXPECT_EQ(area.size(), QSize(800, 600 + 73)) << "the window manager resized the window";
    EXPECT_TRUE(grown(drawn)) << "the picture is at " << drawn.x() << "," << drawn.y() << " " << drawn.width()
                              << "x" << drawn.height() << " in the client area";
    zarvio.terminate();
    zarvio.waitForFinished(10000);
}

// A fullscreen movie's next one on the play list plays fullscreen too, under openbox in every
// try. Made anew with a border and at once without, the window was now and then never mapped
// again: the screen stayed black.
TEST(WindowManager, TheNextMovieOfAFullscreenPlayListFillsTheScreen)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the X server the test script starts (and its tools)";
    ManagedScreen screen;
    ASSERT_TRUE(screen.Running()) << "Xvfb and openbox";
    TemporaryFolder folder;
    const QString first = MakeTestMovie(folder.Path(), "first.avi", "avi", "1280x720", "25", 500);
    const QString second = MakeTestMovie(folder.Path(), "second.avi", "avi", "1280x720", "25", 500);
    // The letterbox layout's picture: 1790 x 1007 over the 73-pixel band of the first movie, the
    // whole screen for the next one, which has no subtitles and so no band.
    const auto fits = [](const QRect& drawn) {
        return std::abs(drawn.center().x() - Screen.width() / 2) <= 3 && drawn.width() >= 1780 &&
               drawn.height() >= 1007 * 9 / 10;
    };
    const auto waitUntilFilled = [&] {
        QRect drawn;
        for (int waited = 0; waited < 8000 && !fits(drawn); waited += 500) {
            QThread::msleep(500);
            drawn = Drawn(screen.Shot(folder.Path()));
        }
        return drawn;
    };
    const auto key = [&screen](const QString& name) {
        QProcess xdotool;
        xdotool.setProcessEnvironment(screen.Environment());
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
        xdotool.waitForFinished(10000);
    };
    for (int start = 1; start <= 3; ++start) {
        QProcess zarvio;
        zarvio.setProcessEnvironment(screen.Environment());
        zarvio.start(ZARVIO_BINARY, {"--new-window", first, second});
        ASSERT_TRUE(zarvio.waitForStarted());
        QThread::msleep(2500); // the first movie plays in its window, which has the keyboard
        key(QStringLiteral("f"));
        QRect drawn = waitUntilFilled();
        ASSERT_TRUE(fits(drawn)) << "start " << start << ": the first movie is at " << drawn.x() << ","
                                 << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        key(QStringLiteral("Next"));
        QThread::msleep(1000); // the first movie's picture is gone before the second is judged
        drawn = waitUntilFilled();
        EXPECT_TRUE(fits(drawn)) << "start " << start << ": the second movie is at " << drawn.x() << ","
                                 << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        zarvio.terminate();
        zarvio.waitForFinished(10000);
    }
}

// On a GTK desktop the open dialogs are the desktop's own, GTK's file chooser through Qt's GTK
// platform theme, and a movie and its subtitles typed into them are opened: the dialogs' title,
// filters and answer pass through the platform's dialog as through Qt's own.
TEST(WindowManager, OnAGtkDesktopTheOpenDialogsAreTheDesktopsOwn)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the X server the test script starts (and its tools)";
    ManagedScreen screen;
    ASSERT_TRUE(screen.Running()) << "Xvfb and openbox";
    TemporaryFolder folder;
    const QString movie = MakeTestMovie(folder.Path(), "chosen.avi", "avi", "320x240", "25", 500);
    const QString subtitles = folder.Write(QStringLiteral("chosen.sub"), "{0}{100000}WWWWWW\r\n");
    QProcessEnvironment environment = screen.Environment();
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    // GTK's dialog keeps its recent files and settings in the home folder: the test's own.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QLatin1String(name), folder.Path());
    const auto tool = [&screen](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(screen.Environment());
        process.start(program, arguments);
        process.waitForFinished(20000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    const auto window = [&tool](const QString& title) {
        QString id;
        for (int waited = 0; waited < 15000 && id.isEmpty(); waited += 250) {
            QThread::msleep(250);
            id = tool("xdotool",
                      {"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(title) + "$"})
                     .section('\n', 0, 0);
        }
        return id;
    };
    QProcess zarvio;
    zarvio.setProcessEnvironment(environment);
    zarvio.start(ZARVIO_BINARY, {"--new-window"});
    ASSERT_TRUE(zarvio.waitForStarted());
    const QString panel = window(QStringLiteral("Zarvio V") + QLatin1String(ZarvioVersion));
    ASSERT_FALSE(panel.isEmpty()) << "the panel";
    tool("xdotool", {"windowactivate", "--sync", panel, "key", "ctrl+o"});

    for (const auto& [title, path] : {std::pair{QStringLiteral("Zarvio - Open movie..."), movie},
                                      std::pair{QStringLiteral("Zarvio - Open subtitle..."), subtitles}}) {
        const QString dialog = window(title);
        ASSERT_FALSE(dialog.isEmpty()) << title.toStdString();
        EXPECT_EQ(tool("xprop", {"-id", dialog, "WM_WINDOW_ROLE"}),
                  QStringLiteral("WM_WINDOW_ROLE(STRING) = \"GtkFileChooserDialog\""))
            << title.toStdString() << " is not GTK's file chooser";
        QString focused;
        for (int waited = 0; waited < 10000 && focused != title; waited += 100) {
            QThread::msleep(100);
            focused = tool("xdotool", {"getwindowfocus", "getwindowname"});
        }
        ASSERT_EQ(focused, title) << "the dialog never had the keyboard";
        // A "/" opens the chooser's location field; its completion may take the first Return.
        tool("xdotool", {"type", "--delay", "5", path});
        for (int tries = 0; tries < 3; ++tries) {
            QThread::msleep(300);
            tool("xdotool", {"key", "Return"});
            QThread::msleep(700);
            if (!tool("xdotool", {"search", "--onlyvisible", "--name", "^Zarvio - Open"}).contains(dialog))
                break;
        }
    }
    EXPECT_FALSE(window(QStringLiteral("Zarvio - chosen.avi")).isEmpty()) << "the movie chosen is not open";
    zarvio.terminate();
    zarvio.waitForFinished(10000);
}

} // namespace
