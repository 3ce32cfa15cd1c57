// What the user does to the picture itself, on the real windows with a real movie: the screenshot
// key, the deinterlacer's key and a movie window resized by its edges or maximised.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Program.h"
#include "panel/ControlPanel.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"
#include "playback/Screenshots.h"
#include "tests/support/EngineRequests.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

class PictureControls : public ProgramPartsTest
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        movie = MakeTestMovie(folder->Path(), "shots.avi", "avi", "320x240", "25", 100);
        interlaced = MakeTestMovie(folder->Path(), "tv.avi", "avi-interlaced", "320x240", "25", 50);
        subtitles = folder->Write("shots.sub", "{0}{100}all along\n");
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        // The user's pictures folder is the home folder's, in a home of this test's own.
        home = std::make_unique<TemporaryFolder>();
        oldHome = qgetenv("HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home->Path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->FilePath(".config")));
        MakeParts();
        program.Form1->show();
        QCoreApplication::processEvents(); // the first showing handles the (empty) command line
    }
    void TearDown() override
    {
        ProgramPartsTest::TearDown();
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    // Opens the movie through the keys, as a user does, and stands paused at `frame`.
    void OpenStandingAt(const QString& path, const QString& subtitleFile, int32_t frame)
    {
        prompts.Files = {path, subtitleFile};
        Press(Qt::Key_O);
        ASSERT_TRUE(OpeningDone(*program.Movies));
        Press(Qt::Key_Space);
        ASSERT_EQ(player().GetMode(), TMediaPlayer::Mode::Paused);
        ASSERT_TRUE(SeekAndWait(player(), frame));
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(program.Form2, static_cast<Qt::Key>(key), modifiers);
    }
    TMediaPlayer& player() { return *program.MediaPlayer1; }
    TForm2& window() { return *program.Form2; }
    QString Shots() const { return home->FilePath("Pictures/Zarvio"); }
    QStringList ShotFiles() const { return QDir(Shots()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    std::unique_ptr<TemporaryFolder> home;
    QByteArray oldHome;
    QByteArray oldConfig;
    static inline TemporaryFolder* folder = nullptr;
    static inline QString movie;
    static inline QString interlaced;
    static inline QString subtitles;
};

TEST_F(PictureControls, ShiftSSavesTheFrameShownAtItsOwnSizeAndNeverReplacesAFile)
{
    OpenStandingAt(movie, subtitles, 30);
    Press(Qt::Key_S, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().NoteText().startsWith("Screenshot saved"); }, 10000));
    EXPECT_EQ(window().NoteText(), "Screenshot saved: shots 0-00-01.200.png") << "frame 30 at 25 a second";
    EXPECT_TRUE(program.Settings->SubtitlesShown()) << "Shift+S is not S";
    const QString first = QDir(Shots()).filePath("shots 0-00-01.200.png");
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = file.readAll();
    file.close();
    const QImage shot(first, "PNG");
    EXPECT_EQ(shot.size(), QSize(320, 240)) << "the picture alone, at its own size: no band";
    EXPECT_EQ(ReadFrameNumber(shot, shot.rect()), 30);

    // The same frame again: a new name, and the first file as it was.
    window().ShowNote(QString());
    Press(Qt::Key_S, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().NoteText().startsWith("Screenshot saved"); }, 10000));
    EXPECT_EQ(window().NoteText(), "Screenshot saved: shots 0-00-01.200 (2).png");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), firstBytes);
    EXPECT_EQ(ShotFiles(), QStringList({"shots 0-00-01.200 (2).png", "shots 0-00-01.200.png"}))
        << "nothing half-written left beside them";
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join('\n').toStdString();
}

TEST_F(PictureControls, AScreenshotThatCannotBeWrittenIsSaidAndLeavesNothing)
{
    // A file where the folder should be: the folder cannot be made, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(home->FilePath("Pictures")));
    home->Write("Pictures/Zarvio", "not a folder");
    OpenStandingAt(movie, "", 30);
    Press(Qt::Key_S, Qt::ShiftModifier);
    QTest::qWait(300);
    ASSERT_EQ(prompts.Errors.size(), 1);
    EXPECT_EQ(prompts.Errors[0],
              "The screenshot was not saved: the folder " + Shots() + " cannot be written to.");
    EXPECT_TRUE(window().NoteText().isEmpty());
    QFile file(Shots());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a folder");
    EXPECT_EQ(QDir(home->FilePath("Pictures")).entryList(QDir::Files | QDir::Hidden), QStringList{"Zarvio"});

    // The folder is there, but the engine cannot write the picture: a folder stands where it
    // writes this process's first one (as a full disk would fail it, later).
    prompts.Errors.clear();
    ASSERT_TRUE(QFile::remove(Shots()));
    const QString blocked =
        QDir(Shots()).filePath(QStringLiteral(".zarvio-%1-1.png").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QDir().mkpath(blocked));
    Press(Qt::Key_S, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.Errors.isEmpty(); }, 10000));
    EXPECT_EQ(prompts.Errors.join('\n').toStdString(),
              ("The screenshot was not saved in " + Shots() +
               ": it could not be written, perhaps for want of room on the disk.")
                  .toStdString());
    EXPECT_TRUE(window().NoteText().isEmpty());
    EXPECT_TRUE(ShotFiles().isEmpty());
    EXPECT_TRUE(QFileInfo(blocked).isDir()) << "what was there stays";
}

// How many pixels of the picture's luma, below its block row, stand out from both the row above
// and the row below in the same direction: the teeth of a comb, which a moving edge of an
// interlaced frame shows when its two fields are woven together as they are.
int CombTeeth(const QImage& picture)
{
    int teeth = 0;
    for (int y = picture.height() / 8 + 2; y < picture.height() - 1; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int above = qGray(picture.pixel(x, y - 1));
            const int here = qGray(picture.pixel(x, y));
            const int below = qGray(picture.pixel(x, y + 1));
            if ((here - above) * (here - below) > 64 * 64)
                ++teeth;
        }
    return teeth;
}

TEST_F(PictureControls, InterlacedFramesAreDeinterlacedUntilDSwitchesItOff)
{
    OpenStandingAt(interlaced, "", 10);
    const QImage deinterlaced = player().LastPicture();
    ASSERT_EQ(ReadFrameNumber(deinterlaced, deinterlaced.rect()), 10);
    const int combedWoven = 1000; // the box's two edges, 12 pixels wide, over 120 rows: about 2800
    EXPECT_LT(CombTeeth(deinterlaced), combedWoven / 10);

    Press(Qt::Key_D);
    EXPECT_EQ(window().NoteText(), "Deinterlacing off");
    ASSERT_TRUE(SeekAndWait(player(), 10));
    const QImage woven = player().LastPicture();
    EXPECT_EQ(ReadFrameNumber(woven, woven.rect()), 10);
    EXPECT_GT(CombTeeth(woven), combedWoven);
    EXPECT_FALSE(window().Deinterlace->isChecked());

    Press(Qt::Key_D);
    EXPECT_EQ(window().NoteText(), "Deinterlacing on");
    ASSERT_TRUE(SeekAndWait(player(), 20));
    const QImage again = player().LastPicture();
    EXPECT_EQ(ReadFrameNumber(again, again.rect()), 20);
    EXPECT_LT(CombTeeth(again), combedWoven / 10);
    EXPECT_TRUE(window().Deinterlace->isChecked());
    EXPECT_TRUE(player().EngineErrors().isEmpty()) << player().EngineErrors().join('\n').toStdString();
}

// The movie window at sizes the user gives it: the picture as large as the room above the band
// allows, aspect kept, centred there; the band across the bottom. The windowed layout gives it the
// movie's own size again.
TEST_F(PictureControls, AResizedOrMaximisedWindowScalesThePictureAboveTheBand)
{
    OpenStandingAt(movie, subtitles, 30);
    ASSERT_EQ(window().size(), QSize(320, 240 + 73));
    const struct
    {
        QSize client;
        QRect picture;
    } sizes[] = {
        {{640, 480 + 73}, {0, 0, 640, 480}},
        {{1000, 300 + 73}, {300, 0, 400, 300}}, // wide: full height, centred across
        {{400, 600 + 73}, {0, 150, 400, 300}},  // tall: full width, centred above the band
    };
    for (const auto& size : sizes) {
        window().resize(size.client);
        EXPECT_EQ(window().size(), size.client) << "the user may resize the window";
        EXPECT_EQ(player().DisplayRect(), size.picture);
        EXPECT_EQ(window().Panel1->geometry(), QRect(0, size.client.height() - 73, size.client.width(), 73));
        ASSERT_TRUE(SeekAndWait(player(), 30));
        const QImage picture = player().LastPicture();
        EXPECT_EQ(picture.size(), size.picture.size());
        EXPECT_EQ(ReadFrameNumber(picture, picture.rect()), 30);
    }

    window().showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().size().width() > 640; }));
    const QSize maximised = window().size();
    const QRect picture = player().DisplayRect();
    EXPECT_EQ(picture, PlaceInResizedWindow(maximised, 73, 320, 240));
    EXPECT_TRUE(picture.width() == maximised.width() || picture.height() == maximised.height() - 73);

    Press(Qt::Key_F);
    Press(Qt::Key_F);
    EXPECT_FALSE(window().isMaximized());
    EXPECT_EQ(window().size(), QSize(320, 240 + 73)) << "the windowed layout: the movie's own size";
    EXPECT_EQ(player().DisplayRect(), QRect(0, 0, 320, 240));
}

} // namespace
