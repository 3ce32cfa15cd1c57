// What the program keeps between runs, on the real windows and engine with a private home: each
// movie's place, the volume, the option that keeps nothing, and files that are damaged, shared by
// two players or cannot be written.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

#include "app/Program.h"
#include "core/FileSettingsStore.h"
#include "core/MoviePlaces.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"
#include "tests/support/EngineRequests.h"
#include "tests/support/MenuEntries.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestMovies.h"
#include "tests/support/TestParts.h"

namespace {

long Lines(const std::ostringstream& errors)
{
    const std::string text = errors.str();
    return std::count(text.begin(), text.end(), '\n');
}

// A home of the test's own, with the desktop's defaults for where files are kept.
class PrivateHome
{
public:
    PrivateHome()
        : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")), state_(qgetenv("XDG_STATE_HOME"))
    {
        qputenv("HOME", folder_.Path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_STATE_HOME");
    }
    ~PrivateHome()
    {
        qputenv("HOME", home_);
        Restore("XDG_CONFIG_HOME", config_);
        Restore("XDG_STATE_HOME", state_);
    }
    QString Settings() const { return folder_.FilePath(".config/zarvio/zarvio.conf"); }
    QString Places() const { return folder_.FilePath(".local/state/zarvio/places.json"); }

private:
    static void Restore(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    TemporaryFolder folder_;
    QByteArray home_, config_, state_;
};

class KeptBetweenRuns : public ProgramPartsTest
{
protected:
    static void SetUpTestSuite()
    {
        movies = new TemporaryFolder();
        movie = MakeTestMovie(movies->Path(), "kept.avi", "avi", "320x240", "25", 750);
        shortMovie = MakeTestMovie(movies->Path(), "short.avi", "avi", "320x240", "25", 50);
        subtitleMovie = MakeTestMovie(movies->Path(), "subs.mkv", "mkv-2subs", "320x240", "25", 250);
        soundMovie = MakeTestMovie(movies->Path(), "sound.mkv", "mkv-2sound", "320x240", "25", 250);
    }
    static void TearDownTestSuite() { delete movies; }

    void SetUp() override
    {
        ASSERT_FALSE(movie.isEmpty());
        ASSERT_FALSE(shortMovie.isEmpty());
        home = std::make_unique<PrivateHome>();
        Run();
    }
    void TearDown() override
    {
        ProgramPartsTest::TearDown();
        home.reset();
    }

    // A start of the program, as the desktop's files make it; the run before ends first.
    void Run()
    {
        parts.reset();
        program.State = PlayerState{};
        MakeParts(ProgramParts::DesktopFiles());
        program.Form1->show();
        QCoreApplication::processEvents();
    }
    void Press(int key) { QTest::keyClick(program.Form2, static_cast<Qt::Key>(key)); }
    void Open(const QString& path)
    {
        prompts.Files = {path, QString()};
        QTest::keyClick(program.Form1, Qt::Key_O);
        ASSERT_TRUE(OpeningDone(*program.Movies));
        ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
    }
    // Opens `path` and returns the frame the first seek after the open landed on; -1 without one.
    int32_t OpenAndSeeWhereItGoes(const QString& path)
    {
        QSignalSpy sought(program.MediaPlayer1, &TMediaPlayer::Sought);
        Open(path);
        // A seek, if any, is asked for within the open and lands soon after.
        if (sought.isEmpty())
            sought.wait(1500);
        return sought.isEmpty() ? -1 : sought.first().first().toInt();
    }
    // Pauses the movie standing at `frame`.
    void PauseAt(int32_t frame)
    {
        TMediaPlayer& player = *program.MediaPlayer1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.GetMode() == TMediaPlayer::Mode::Playing; }, 5000));
        Press(Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.GetMode() == TMediaPlayer::Mode::Paused; }, 5000));
        ASSERT_TRUE(SeekAndWait(player, frame));
    }

    static inline TemporaryFolder* movies = nullptr;
    static inline QString movie;
    static inline QString shortMovie;
    static inline QString subtitleMovie;
    static inline QString soundMovie;
    std::unique_ptr<PrivateHome> home;
};

// Paused at a frame and quit with Q, the movie goes on at that frame the next time, says so on the
// picture, and Home takes it to its first frame.
TEST_F(KeptBetweenRuns, AMovieQuitWithQGoesOnWhereItWasLeft)
{
    Open(movie);
    PauseAt(300);
    QSignalSpy closed(program.Form1, &TForm1::Closed);
    Press(Qt::Key_Q);
    ASSERT_TRUE(closed.wait(5000));
    Run();

    EXPECT_EQ(OpenAndSeeWhereItGoes(movie), 300);
    EXPECT_EQ(program.Form2->NoteText(), QStringLiteral("Continued at 0:12 — Home: from the start"));
    Press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.MediaPlayer1->IsSeeking(); }, 5000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return program.MediaPlayer1->GetMode() == TMediaPlayer::Mode::Paused; }, 5000));
    // Paused a moment after it went on: the picture shows where it stands, from 300 on.
    TMediaPlayer& player = *program.MediaPlayer1;
    int32_t shown = -1;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage picture = player.LastPicture();
            shown = ReadFrameNumber(picture, picture.rect());
            return shown == player.Position();
        },
        5000));
    EXPECT_GE(shown, 300);
    EXPECT_LT(shown, 300 + 4 * 25);

    QSignalSpy sought(program.MediaPlayer1, &TMediaPlayer::Sought);
    Press(Qt::Key_Home);
    ASSERT_TRUE(sought.wait(5000));
    EXPECT_EQ(sought.first().first().toInt(), 0);
}

// Only a movie left well into it and well before its end goes on there; another one starts at 0,
// as does a movie played to its end.
TEST_F(KeptBetweenRuns, AMovieLeftNearItsStartOrEndStartsFromTheStart)
{
    struct Case
    {
        int32_t leftAt;
        int32_t goesOnAt; // -1: from the start, without a seek
    };
    const Case cases[] = {{100, -1}, {130, 130}, {700, 700}, {720, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftAt);
        Open(movie);
        PauseAt(c.leftAt);
        program.Movies->CloseMovie();
        Run();
        EXPECT_EQ(OpenAndSeeWhereItGoes(movie), c.goesOnAt);
        program.Movies->CloseMovie();
    }

    Open(shortMovie);
    ASSERT_TRUE(QSignalSpy(program.MediaPlayer1, &TMediaPlayer::Ended).wait(10000));
    Run();
    EXPECT_EQ(OpenAndSeeWhereItGoes(shortMovie), -1);
}

// The volume set with three presses of Down, the fullscreen layout ticked in the options window,
// the panel's place and the movie dialog's folder are the next run's; the speed is not.
TEST_F(KeptBetweenRuns, TheSettingsAreTheNextRuns)
{
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(program.Form1, Qt::Key_Down);
    const uint32_t set = program.Settings->Volume();
    ASSERT_LT(set, PlaybackSettings::FullVolume);
    program.Form4->CheckBox4->click();
    const QPoint place = program.Form1->pos() + QPoint(17, 11);
    program.Form1->move(place);
    Open(movie);
    QTest::keyClick(program.Form2, Qt::Key_BracketRight);
    ASSERT_NE(program.Settings->Speed(), 1);
    Run();
    EXPECT_EQ(program.Settings->Volume(), set);
    EXPECT_FALSE(program.Form4->CheckBox3->isChecked());
    EXPECT_TRUE(program.Form4->CheckBox4->isChecked());
    EXPECT_EQ(program.Settings->Speed(), 1);
    EXPECT_EQ(program.Movies->MovieDialog().InitialDir, movies->Path());
    ASSERT_TRUE(parts->Start(program));
    EXPECT_EQ(program.Form1->pos(), place);
    EXPECT_TRUE(QFileInfo::exists(home->Settings()));
    EXPECT_EQ(parts->Errors().find("zarvio:"), std::string::npos) << parts->Errors(); // the files read
}

// With "Continue where I left off" off, nothing of what was played is written, not even a folder.
TEST_F(KeptBetweenRuns, TheOptionOffWritesNoPlaces)
{
    program.Form4->CheckBox5->click();
    ASSERT_FALSE(program.Settings->ContinueWhereLeft());
    Open(movie);
    PauseAt(300);
    program.Movies->CloseMovie();
    Run();
    EXPECT_FALSE(program.Settings->ContinueWhereLeft());
    EXPECT_EQ(OpenAndSeeWhereItGoes(movie), -1);
    parts.reset();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(home->Places()).absolutePath()));
}

// The sound or subtitle track a movie was left with is its track the next time, with the subtitle
// delay and the sound delay set for it.
TEST_F(KeptBetweenRuns, AMovieKeepsItsTracksAndDelays)
{
    struct Case
    {
        const QString* movie;
        Qt::Key key;
        QMenu* TForm2::*menu;
        QStringList entries;
    };
    const Case cases[] = {
        {&soundMovie, Qt::Key_A, &TForm2::SoundMenu, {}},
        {&subtitleMovie, Qt::Key_J, &TForm2::SubtitleMenu, {"1. English", "2. German – Deutsch*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movie->toStdString());
        Run(); // the delays of the movie before are gone
        Open(*c.movie);
        QMenu* menu = program.Form2->*c.menu;
        const QStringList before = Entries(*menu);
        QTest::keyClick(program.Form2, c.key);
        const QStringList chosen = Entries(*menu);
        ASSERT_NE(chosen, before);
        if (!c.entries.isEmpty()) {
            EXPECT_EQ(chosen, c.entries);
        }
        QTest::keyClick(program.Form2, Qt::Key_Plus);
        QTest::keyClick(program.Form2, Qt::Key_Plus, Qt::ControlModifier);
        ASSERT_EQ(program.Settings->Delay(), 1);
        ASSERT_EQ(program.Settings->SoundDelayMs(), PlaybackSettings::SoundDelayStepMs);
        program.Movies->CloseMovie();
        Run();
        Open(*c.movie);
        EXPECT_EQ(Entries(*(program.Form2->*c.menu)), chosen);
        EXPECT_EQ(program.Settings->Delay(), 1);
        EXPECT_EQ(program.Settings->SoundDelayMs(), PlaybackSettings::SoundDelayStepMs);
        program.Movies->CloseMovie();
    }
}

// The Recent submenu of both right-click menus lists the movies played, newest first, and opens
// one as a drop does, where it was left; "Clear recent" forgets them and their places.
TEST_F(KeptBetweenRuns, RecentMoviesOpenFromTheMenuUntilCleared)
{
    EXPECT_FALSE(program.Form2->RecentMenu->menuAction()->isVisible());
    Open(movie);
    PauseAt(300);
    Open(shortMovie);
    Run();
    for (QMenu* menu : {program.Form2->PopupMenu1, program.Form2->PopupMenu2})
        EXPECT_TRUE(menu->actions().contains(program.Form2->RecentMenu->menuAction()));
    EXPECT_TRUE(program.Form2->RecentMenu->menuAction()->isVisible());
    const QStringList entries = Entries(*program.Form2->RecentMenu);
    ASSERT_EQ(entries, (QStringList{"short.avi", "kept.avi", "", "Clear recent"}));

    QSignalSpy sought(program.MediaPlayer1, &TMediaPlayer::Sought);
    program.Form2->RecentMenu->actions()[1]->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.Movies->Opening(); }, 5000));
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(QString::fromStdString(program.State.MovieFileName), movie);
    ASSERT_TRUE(sought.wait(3000));
    EXPECT_EQ(sought.first().first().toInt(), 300);

    program.Form2->RecentMenu->actions().last()->trigger();
    EXPECT_FALSE(program.Form2->RecentMenu->menuAction()->isVisible());
    Run();
    EXPECT_FALSE(program.Form2->RecentMenu->menuAction()->isVisible());
    EXPECT_EQ(OpenAndSeeWhereItGoes(movie), -1);
}

// Two players that read the places and then quit together each keep their own movie.
TEST(KeptPlaces, TwoPlayersSavingTogetherKeepBothMovies)
{
    TemporaryFolder folder;
    const QString path = folder.FilePath("state/places.json");
    std::ostringstream errors;
    MoviePlaces first(path, errors);
    MoviePlaces second(path, errors);
    first.Put({.path = "/movies/a.avi", .size = 10, .frame = 111, .leftAt = 1});
    second.Put({.path = "/movies/b.avi", .size = 20, .frame = 222, .leftAt = 2});
    ASSERT_TRUE(first.Save());
    ASSERT_TRUE(second.Save());

    const MoviePlaces next(path, errors);
    ASSERT_TRUE(next.Find("/movies/a.avi", 10));
    EXPECT_EQ(next.Find("/movies/a.avi", 10)->frame, 111);
    ASSERT_TRUE(next.Find("/movies/b.avi", 20));
    EXPECT_EQ(next.Find("/movies/b.avi", 20)->frame, 222);
    EXPECT_FALSE(next.Find("/movies/a.avi", 11)); // replaced by another file: anew
    EXPECT_TRUE(errors.str().empty()) << errors.str();
}

// Only the newest few hundred movies are kept.
TEST(KeptPlaces, TheOldestGo)
{
    TemporaryFolder folder;
    std::ostringstream errors;
    MoviePlaces places(folder.FilePath("places.json"), errors);
    for (int n = 0; n < MoviePlaces::MostEntries + 5; ++n)
        places.Put({.path = QStringLiteral("/m/%1.avi").arg(n), .size = 1, .frame = 500, .leftAt = n});
    ASSERT_TRUE(places.Save());
    const MoviePlaces again(folder.FilePath("places.json"), errors);
    EXPECT_EQ(again.Recent(1000).size(), size_t{MoviePlaces::MostEntries});
    EXPECT_FALSE(again.Find("/m/4.avi", 1));
    EXPECT_TRUE(again.Find("/m/5.avi", 1));
    EXPECT_EQ(again.Recent(1).front().path, QStringLiteral("/m/304.avi"));
}

// A damaged or unreadable file says so in one line and the program starts from the defaults, the
// damaged file kept beside; one that cannot be written says so once and the values hold.
TEST(KeptFiles, DamagedFilesStartWithTheDefaults)
{
    const QByteArray damaged[] = {"[sound\nvolume=1", "volume=banana\n[x"};
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        TemporaryFolder folder;
        const QString path = folder.Write("zarvio.conf", bytes);
        std::ostringstream errors;
        {
            FileSettingsStore store(path, errors);
            const PlaybackSettings settings(store);
            EXPECT_EQ(settings.Volume(), PlaybackSettings::FullVolume);
            EXPECT_FALSE(settings.Muted());
        }
        EXPECT_EQ(Lines(errors), 1) << errors.str();
        QFile aside(path + ".damaged");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), bytes);
    }

    TemporaryFolder folder;
    std::ostringstream errors;
    const QString places = folder.Write("places.json", "{\"movies\": [ {\"path\":");
    EXPECT_TRUE(MoviePlaces(places, errors).Recent(10).empty());
    EXPECT_NE(errors.str().find("damaged"), std::string::npos) << errors.str();

    // A folder where the file should be is no file to read.
    QDir(folder.Path()).mkdir("zarvio.conf");
    errors.str({});
    FileSettingsStore unreadable(folder.FilePath("zarvio.conf"), errors);
    EXPECT_EQ(Lines(errors), 1) << errors.str();
}

TEST(KeptFiles, AnUnwritableFileIsSaidOnceAndTheValuesHold)
{
    TemporaryFolder folder;
    folder.Write("file", "not a folder");
    std::ostringstream errors;
    FileSettingsStore store(folder.FilePath("file/zarvio.conf"), errors);
    store.SetValue("sound/volume", 100);
    store.Flush();
    store.SetValue("sound/volume", 200);
    store.Flush();
    EXPECT_EQ(store.Value("sound/volume", 0).toInt(), 200);
    EXPECT_EQ(Lines(errors), 1) << errors.str();

    MoviePlaces places(folder.FilePath("file/places.json"), errors);
    places.Put({.path = "/m/a.avi", .size = 1, .frame = 300});
    EXPECT_FALSE(places.Save());
    EXPECT_TRUE(places.Find("/m/a.avi", 1));
}

// Nothing is written while nothing changed, and several changes close together make one file.
TEST(KeptFiles, SettingsAreWrittenOnlyWhenAValueChanged)
{
    TemporaryFolder folder;
    const QString path = folder.FilePath("zarvio.conf");
    std::ostringstream errors;
    {
        FileSettingsStore store(path, errors);
        store.SetValue("sound/muted", true);
        store.SetValue("sound/muted", false);
        EXPECT_FALSE(QFileInfo::exists(path)); // not yet: a moment after the last change
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 5000));
    }
    const QDateTime written = QFileInfo(path).lastModified();
    QTest::qWait(20);
    {
        FileSettingsStore store(path, errors);
        EXPECT_FALSE(store.Value("sound/muted", true).toBool());
        store.SetValue("sound/muted", false);
    }
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
    EXPECT_TRUE(errors.str().empty()) << errors.str();
}

} // namespace
