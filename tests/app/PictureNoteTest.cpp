// Notes on the picture, on the real movie window with a real movie: where a note lies in each
// layout, how it looks on the picture, how long it stays, and that clicks go through it.
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "app/Program.h"
#include "panel/ControlPanel.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "tests/support/EngineRequests.h"
#include "tests/support/PixelCounts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

class PictureNotes : public ProgramPartsTest
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        movie = MakeTestMovie(folder->Path(), "notes.avi", "avi", "320x240", "25", 50);
        subtitles = folder->Write("notes.sub", "{10}{20}first\n");
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        MakeParts();
        program.Form1->show();
        QCoreApplication::processEvents(); // the first showing handles the (empty) command line
        ASSERT_TRUE(program.Movies->OpenFiles(movie.toStdString(), subtitles.toStdString()));
        ASSERT_TRUE(OpeningDone(*program.Movies));
        ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
        // Frame 0 stands still: its row of blocks across the top of the picture is all white.
        program.MediaPlayer1->Pause();
        ASSERT_TRUE(SeekAndWait(*program.MediaPlayer1, 0));
    }

    TForm2& window() { return *program.Form2; }
    QRect NoteRect() { return window().findChild<QWidget*>(QStringLiteral("Note"))->geometry(); }
    // The picture as far as the window shows it above the band.
    QRect PictureAboveBand()
    {
        const QRect aboveBand(0, 0, window().width(), window().height() - window().BandHeight());
        return program.MediaPlayer1->DisplayRect().intersected(aboveBand);
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline QString movie;
    static inline QString subtitles;
};

TEST_F(PictureNotes, ANoteDarkensTheCornerOfThePictureForItsTimeAndLetsClicksThrough)
{
    const QImage before = window().grab().toImage();
    window().ShowNote(QStringLiteral("Speed 1.10x"));
    EXPECT_EQ(window().NoteText(), QStringLiteral("Speed 1.10x"));
    const QRect note = NoteRect();
    ASSERT_TRUE(PictureAboveBand().contains(note)) << "on the picture, off the band";

    // White letters on a dark box over the white blocks of the picture's top row.
    const QImage shown = window().grab().toImage();
    const int area = note.width() * note.height();
    EXPECT_EQ(DarkPixels(before, note), 0);
    EXPECT_GT(DarkPixels(shown, note), area / 2) << "the box";
    EXPECT_GT(WhitePixels(shown, note), area / 50) << "the letters";

    // A click on the note is a click on the picture: the control panel comes back.
    QSignalSpy clicked(&window(), &TForm2::Clicked);
    QTest::mouseClick(window().windowHandle(), Qt::LeftButton, Qt::NoModifier, note.center());
    EXPECT_TRUE(clicked.wait(2000)); // once no second click made it a double click

    // A new note replaces the one shown and stays its whole time from then on.
    QTest::qWait(1500);
    window().ShowNote(QStringLiteral("Sound 100 ms later"));
    QTest::qWait(800);
    EXPECT_EQ(window().NoteText(), QStringLiteral("Sound 100 ms later")) << "past the first note's time";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().NoteText().isEmpty(); }, 5000));
    const QImage after = window().grab().toImage();
    EXPECT_EQ(DarkPixels(after, note), 0) << "the picture shows again";
    EXPECT_EQ(WhitePixels(after, note), WhitePixels(before, note));
}

// In every layout the note lies at the top-left corner of the picture that shows above the band,
// never on the black around it, its letters larger on a larger picture, and a text too long for
// the picture's width, left-to-right or right-to-left, is cut to it.
TEST_F(PictureNotes, TheNoteFollowsThePictureOfEachLayoutAndIsCutToItsWidth)
{
    const QString texts[] = {
        QStringLiteral("Loop from 0:00:01"),
        QStringLiteral("Screenshot saved as /home/someone/Pictures/Zarvio/a movie with a very long name "
                       "indeed - 0:00:01.png"),
        QString::fromUtf8("צילום המסך נשמר בתיקייה של התמונות בשם של סרט עם שם ארוך מאוד באמת ובתמים"),
    };
    const auto notesFit = [&](const char* layout) {
        const QRect picture = PictureAboveBand();
        for (const QString& text : texts) {
            window().ShowNote(text);
            EXPECT_EQ(window().NoteText(), text) << layout;
            const QRect note = NoteRect();
            EXPECT_TRUE(picture.contains(note)) << layout << ": note " << note.x() << "," << note.y() << " "
                                                << note.width() << "x" << note.height();
            EXPECT_LT((note.topLeft() - picture.topLeft()).manhattanLength(), 60) << layout << ": the corner";
        }
        window().ShowNote(texts[0]);
        EXPECT_LT(NoteRect().width(), picture.width() / 2) << layout << ": a short text is not cut";
        return NoteRect().height();
    };

    const int windowed = notesFit("windowed");
    ASSERT_TRUE(program.Layouts->ToggleFullscreen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().size() == window().screen()->size(); }));
    ASSERT_GT(PictureAboveBand().left() + PictureAboveBand().top(), 0) << "black beside or above the picture";
    const int letterbox = notesFit("letterbox");
    window().N431->trigger();
    const int panAndScan = notesFit("pan and scan");
    EXPECT_GT(letterbox, windowed * 3 / 2);
    EXPECT_GT(panAndScan, windowed * 3 / 2);
}

} // namespace
