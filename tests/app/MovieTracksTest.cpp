// The movie's sound tracks and subtitle tracks on the real windows with real movies: listed in the
// movie window's menus, chosen there and with A and J, shown in the band and on the panel.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "panel/ControlPanel.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieTracks.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"
#include "tests/support/FindControl.h"
#include "tests/support/MenuEntries.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

class TrackChoices : public ProgramPartsTest
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        subtitleMovie = MakeTestMovie(folder->Path(), "subs.mkv", "mkv-2subs", "320x240", "25", 250);
        soundMovie = MakeTestMovie(folder->Path(), "sound.mkv", "mkv-2sound", "320x240", "25", 250);
        subtitleFile = folder->Write("file.sub", "{0}{100000}from the file\n");
    }
    static void TearDownTestSuite() { delete folder; }

    void SetUp() override
    {
        MakeParts();
        program.Form1->show();
        QCoreApplication::processEvents(); // the first showing handles the (empty) command line
    }

    void Open(const QString& movie)
    {
        ASSERT_TRUE(program.Movies->OpenFiles(movie.toStdString(), ""));
        ASSERT_TRUE(OpeningDone(*program.Movies));
        ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    }
    void Press(Qt::Key key) { QTest::keyClick(program.Form2, key); }
    // What a row of the panel says: its text, or the whole of it where the row shows it shortened.
    QString Panel(const char* label)
    {
        const QLabel* row = FindControl<QLabel>(*program.Form1, label);
        return row->text().contains(QChar(0x2026)) ? row->toolTip() : row->text();
    }
    bool BandShows(const QString& text)
    {
        return QTest::qWaitFor([&] { return program.Form2->Label1->text().contains(text); }, 20000);
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline QString subtitleMovie;
    static inline QString soundMovie;
    static inline QString subtitleFile;
};

TEST_F(TrackChoices, WithoutAFileTheDefaultTrackShowsAndJGoesThroughTheFileAndTheTracks)
{
    Open(subtitleMovie);
    EXPECT_TRUE(program.State.SubtitlesLoaded);
    EXPECT_EQ(program.Form2->size(), QSize(320, 240 + 73)) << "the movie's subtitles get the band";
    EXPECT_EQ(Entries(*program.Form2->SubtitleMenu), QStringList({"1. English*", "2. German – Deutsch"}));
    EXPECT_EQ(Panel("Label11"), "English (in movie)");
    EXPECT_TRUE(BandShows("WWWWWWWW"));

    Press(Qt::Key_J);
    EXPECT_EQ(Panel("Label11"), "German – Deutsch (in movie)");
    EXPECT_TRUE(BandShows("WW"));
    EXPECT_FALSE(program.Form2->Label1->text().contains("WWW"));

    // A subtitle file dropped on the playing movie comes first and is shown.
    program.Movies->LoadSubtitlesForMovie(subtitleFile.toStdString());
    EXPECT_EQ(Entries(*program.Form2->SubtitleMenu),
              QStringList({"File: file.sub*", "1. English", "2. German – Deutsch"}));
    EXPECT_EQ(Panel("Label11"), "file.sub");
    EXPECT_TRUE(BandShows("from the file"));
    Press(Qt::Key_J);
    EXPECT_TRUE(BandShows("WWWWWWWW"));
    // From the menu, back to the file: its subtitle at once, and its name.
    program.Form2->SubtitleMenu->actions().at(0)->trigger();
    EXPECT_EQ(program.Form2->Label1->text(), "from the file");
    EXPECT_EQ(Panel("Label11"), "file.sub");
}

// The subtitle delay in frames moves the movie's own subtitles too, also while the
// movie stands; closing the movie empties the menus.
TEST_F(TrackChoices, TheDelayInFramesMovesTheMoviesOwnSubtitles)
{
    Open(subtitleMovie);
    program.MediaPlayer1->Pause();
    program.MediaPlayer1->Seek(20); // inside the first cue, frames 10 to 30
    EXPECT_TRUE(BandShows("One"));
    program.Settings->ShiftDelay(-25); // a second earlier: frame 20 shows what belongs to 1.8 s
    EXPECT_TRUE(BandShows("WWWWWWWW"));

    program.Movies->CloseMovie();
    EXPECT_FALSE(program.Form2->SubtitleMenu->menuAction()->isVisible());
    EXPECT_FALSE(program.Form2->SoundMenu->menuAction()->isVisible());
    EXPECT_EQ(Panel("Label11"), "-");
}

// A picture track is listed, and when chosen the band says why it shows nothing.
TEST_F(TrackChoices, APictureTrackSaysThatOnlyTextSubtitlesAreShown)
{
    Open(subtitleMovie);
    MovieInfo info;
    info.Tracks = {MovieTrack{1, "sub", "eng", "", false, "subrip", true},
                   MovieTrack{2, "sub", "fre", "", false, "hdmv_pgs_subtitle", false}};
    emit program.MediaPlayer1->Loaded(info); // as a Blu-ray rip would list them
    EXPECT_EQ(Entries(*program.Form2->SubtitleMenu), QStringList({"1. English*", "2. French (pictures)"}));
    Press(Qt::Key_J);
    EXPECT_EQ(Panel("Label11"), "French (pictures)");
    EXPECT_TRUE(BandShows("Zarvio shows text subtitles only"));
    QTest::qWait(300); // the movie plays on: its text must not replace the note
    EXPECT_TRUE(program.Form2->Label1->text().contains("Zarvio shows text subtitles only"));
}

TEST_F(TrackChoices, ASecondSoundTrackIsChosenWithAOrTheMenuAndThePanelSaysWhichPlays)
{
    Open(soundMovie);
    EXPECT_EQ(Entries(*program.Form2->SoundMenu), QStringList({"1. English*", "2. German"}));
    EXPECT_EQ(Panel("Label4"), "0:10 · 250 frames · English");
    EXPECT_FALSE(program.Form2->SubtitleMenu->menuAction()->isVisible()) << "no subtitles to choose";
    Press(Qt::Key_A);
    EXPECT_EQ(Panel("Label4"), "0:10 · 250 frames · German");
    EXPECT_EQ(Entries(*program.Form2->SoundMenu), QStringList({"1. English", "2. German*"}));
    program.Form2->SoundMenu->actions().at(0)->trigger();
    EXPECT_EQ(Panel("Label4"), "0:10 · 250 frames · English");

    // A movie with one sound track says nothing of it; the next movie starts with its own choice.
    Open(subtitleMovie);
    EXPECT_EQ(Panel("Label4"), "0:10 · 250 frames");
    EXPECT_EQ(Entries(*program.Form2->SoundMenu), QStringList({"1. Track 1*"}));
}

// A movie dropped without subtitles takes the file found near it in the user's language; the
// others found are listed after the movie's own tracks, and one chosen there is loaded and shown.
TEST_F(TrackChoices, SubtitlesFoundNearTheMovieAreTakenAndListedAfterItsTracks)
{
    TemporaryFolder release;
    const QString movie = release.FilePath("film.mkv");
    ASSERT_TRUE(QFile::copy(subtitleMovie, movie));
    ASSERT_TRUE(QDir(release.Path()).mkpath("Subs/film"));
    const auto cue = [](const char* text) {
        return QByteArray("1\n00:00:00,000 --> 00:00:30,000\n") + text + "\n";
    };
    release.Write("film.en.srt", cue("in English"));
    release.Write("Subs/film.pl.srt", cue("po polsku"));
    release.Write("Subs/film/2_German.srt", cue("auf Deutsch"));
    program.Settings->SetSubtitleLanguage("pl");

    ASSERT_TRUE(OpenFileList(program, {movie.toStdString()}, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel("Label11") == "film.pl.srt"; }, 20000))
        << Panel("Label11").toStdString();
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_TRUE(BandShows("po polsku"));
    EXPECT_EQ(Entries(*program.Form2->SubtitleMenu),
              QStringList({"File: film.pl.srt*", "1. English", "2. German – Deutsch", "File: film.en.srt",
                           "File: Subs/film/2_German.srt"}));

    program.Form2->SubtitleMenu->actions().at(3)->trigger();
    EXPECT_EQ(Panel("Label11"), "film.en.srt");
    EXPECT_TRUE(BandShows("in English"));
    EXPECT_EQ(Entries(*program.Form2->SubtitleMenu),
              QStringList({"File: film.en.srt*", "1. English", "2. German – Deutsch",
                           "File: Subs/film.pl.srt", "File: Subs/film/2_German.srt"}));
    // Another language chosen orders the files found anew.
    program.Settings->SetSubtitleLanguage("de");
    EXPECT_EQ(Entries(*program.Form2->SubtitleMenu),
              QStringList({"File: film.en.srt*", "1. English", "2. German – Deutsch",
                           "File: Subs/film/2_German.srt", "File: Subs/film.pl.srt"}));
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

TEST(TrackNames, LanguageAndTitleOrTheNumber)
{
    const std::pair<MovieTrack, QString> table[] = {
        {MovieTrack{1, "audio", "eng", ""}, "English"},
        {MovieTrack{2, "audio", "pol", "Lektor"}, "Polish – Lektor"},
        {MovieTrack{3, "sub", "ger", "German"}, "German"}, // a title that only names the language
        {MovieTrack{4, "sub", "", "Commentary"}, "Commentary"},
        {MovieTrack{5, "sub", "und", ""}, "Track 5"}, // "undetermined"
        {MovieTrack{6, "sub", "xx", ""}, "xx"},       // not a language Zarvio knows: as it is
    };
    for (const auto& [track, name] : table)
        EXPECT_EQ(MovieTracks::TrackName(track), name) << track.Id;
}

} // namespace
