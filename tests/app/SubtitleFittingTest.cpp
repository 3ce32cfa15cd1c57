// Fitting the subtitle file to the movie's speech with Y, on the real windows and engine: a
// movie in which people talk (TalkMovie) and a SubRip file made for a release 3.2 s shorter at
// the start; the fit becomes the delay the options window shows and is said, Y again undoes it.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/Program.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "playback/MovieOperations.h"
#include "playback/MovieWindow.h"
#include "playback/PlayList.h"
#include "playback/PlaybackSettings.h"
#include "subtitles/CueSpans.h"
#include "subtitles/FrameRateMismatch.h"
#include "subtitles/SubtitleEngine.h"
#include "subtitles/SubtitleFitting.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TalkMovie.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestParts.h"

namespace {

// A movie that has become a FIFO nobody writes to, under the name it was opened by (the engine
// plays on from the file it opened): a worker that opens it waits there, as on a network disk that
// stopped answering. Let go, by opening the FIFO for writing and closing it at once, it reads the
// end. A watchdog lets go after 5 s, so that a Cancel that waits for the worker shows as a slow
// call, not as a test that never ends; the test lets go itself before it ends.
class StuckMovie
{
public:
    explicit StuckMovie(const std::string& path) : path_(path)
    {
        made_ = ::unlink(path.c_str()) == 0 && ::mkfifo(path.c_str(), 0600) == 0;
        watchdog_ = std::thread([this] {
            for (int i = 0; i < 50 && !done_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            LetGo();
        });
    }
    ~StuckMovie()
    {
        done_ = true;
        watchdog_.join();
    }
    StuckMovie(const StuckMovie&) = delete;
    StuckMovie& operator=(const StuckMovie&) = delete;

    bool Made() const { return made_; }
    // Without a reader waiting, the open fails and nothing happens.
    void LetGo() const
    {
        if (const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
            ::close(fd);
    }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> done_{false};
    std::thread watchdog_;
};

// Makes `path` the working folder while it lives.
class WorkingFolder
{
public:
    explicit WorkingFolder(const std::string& path) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~WorkingFolder() { std::filesystem::current_path(before_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path before_;
};

// A file system of 64 KiB that is full, mounted for the test (which needs the right to mount) and
// gone after it: every file written there fails with ENOSPC, as on a full disk.
class FullDisk
{
public:
    explicit FullDisk(const QString& folder) : folder_(folder)
    {
        QDir().mkpath(folder);
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           "size=64k") == 0;
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Fills what is left with a file of its own; true once a write found the disk full.
    bool Fill() const
    {
        const int fd = ::open(QFile::encodeName(folder_ + QStringLiteral("/filler")).constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string block(4096, 'x');
        bool full = false;
        while (fd >= 0 && !full)
            full = ::write(fd, block.data(), block.size()) < 0 && errno == ENOSPC;
        if (fd >= 0)
            ::close(fd);
        return full;
    }

private:
    QString folder_;
    bool mounted_ = false;
};

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

class SubtitleFittingTest : public ProgramPartsTest
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        talk = MakeTalkMovie(folder->StdPath(), "talk.mp4");
    }
    static void TearDownTestSuite()
    {
        delete folder;
        talk = {};
    }

    void SetUp() override
    {
        ASSERT_FALSE(talk.Path.empty()) << "espeak-ng and ffmpeg make the movie";
        MakeParts();
        program.Form1->show();
        QCoreApplication::processEvents(); // the first showing handles the (empty) command line
    }

    std::string Subtitles(const char* name, const std::string& bytes)
    {
        return folder->StdWrite(name, bytes);
    }
    // Y on the movie window, then what was said once the fit ended: in a box, or else what the
    // note on the picture shows.
    QString FitWithY()
    {
        prompts.Messages.clear();
        QSignalSpy said(program.Fitting, &SubtitleFitting::Said);
        QTest::keyClick(program.Form2, Qt::Key_Y);
        if (!QTest::qWaitFor([&] { return !prompts.Messages.isEmpty() || !said.isEmpty(); }, 60000))
            return QStringLiteral("(nothing said)");
        return prompts.Messages.isEmpty() ? program.Form2->NoteText() : prompts.Messages.back();
    }

    // What the panel's subtitle row shows.
    QString SubtitleRow() const
    {
        const auto* row = program.Form1->findChild<QLabel*>(QStringLiteral("Label11"));
        return row ? row->text() : QStringLiteral("(no row)");
    }
    // A copy of the talk and a late file for it, both under `name`, open in the player.
    std::string OpenCopyOfTalk(const QString& name)
    {
        const QString movie = folder->FilePath(name + QStringLiteral(".mp4"));
        QFile::remove(movie);
        EXPECT_TRUE(QFile::copy(QString::fromStdString(talk.Path), movie));
        const std::string subtitles =
            Subtitles((name + QStringLiteral(".srt")).toLatin1().constData(), TalkSubRip(talk, 1.0, 3200));
        EXPECT_TRUE(program.Movies->OpenFiles(movie.toStdString(), subtitles));
        EXPECT_TRUE(OpeningDone(*program.Movies));
        return movie.toStdString();
    }

    // The talk with a late file, and timing as a fit would give it, ready to be saved.
    void OpenFitted(const char* name, const std::string& bytes)
    {
        ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, Subtitles(name, bytes)));
        ASSERT_TRUE(OpeningDone(*program.Movies));
        program.Fitting->Apply(1.0, 80);
        ASSERT_TRUE(program.Form2->SaveFitted->isEnabled());
    }
    // "Save fitted subtitles as..." into `path`, the question answered with `yes`.
    void SaveAs(const QString& path, bool yes)
    {
        prompts.Files.push_back(path);
        prompts.Answers.push_back(yes);
        program.Form2->SaveFitted->trigger();
        prompts.Answers.clear();
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline TalkMovie talk;
};

TEST_F(SubtitleFittingTest, YFitsALateFileAndYAgainUndoesIt)
{
    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, Subtitles("late.srt", TalkSubRip(talk, 1.0, 3200))));
    ASSERT_TRUE(OpeningDone(*program.Movies));
    ASSERT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();

    // In the middle of the fifth line, the late file shows something else.
    const TimeSpan fifth = talk.Lines[4];
    const auto middle = static_cast<int32_t>((fifth.StartMs + fifth.EndMs) / 2 * 25 / 1000);
    program.Subtitles->Tick(middle);
    EXPECT_FALSE(program.Form2->Label1->text().contains(QStringLiteral("Line 5")));
    // A delay typed but not applied is no part of what the fit finds.
    program.Settings->SetDelayFrames(50);
    program.Settings->SetDelayApplied(false);

    const QString said = FitWithY();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Subtitles 3.")) && said.contains(QStringLiteral(" s later")))
        << said.toStdString();
    // Said on the picture: no box hides the picture and the band until the user clicks it away.
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join("; ").toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_NEAR(program.Settings->Delay(), 80, 1) << "3.2 s at 25 frames a second";
    EXPECT_NEAR(program.Subtitles->Stretch(), 1.0, 0.001);
    EXPECT_TRUE(program.Fitting->Fitted());
    EXPECT_EQ(program.Form4->Button2->text(), QStringLiteral("Reset"));
    program.Subtitles->Tick(middle);
    EXPECT_TRUE(program.Form2->Label1->text().contains(QStringLiteral("Line 5")))
        << program.Form2->Label1->text().toStdString();

    EXPECT_EQ(FitWithY(), QStringLiteral("The subtitles keep their own timing again."));
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join("; ").toStdString();
    EXPECT_EQ(program.Settings->Delay(), 0);
    EXPECT_EQ(program.Subtitles->Stretch(), 1.0);
    EXPECT_EQ(program.Form4->Button2->text(), QStringLiteral("Fit to speech"));
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

// Movies whose names read as an address or a protocol, opened by those names from the working
// folder: "http://127.0.0.1:PORT/talk.mp4" (the folder tree http:/127.0.0.1:PORT there) and
// "Dune:Part2.mp4". The fit reads the local file the engine plays, and the web server at that
// address hears nothing.
TEST_F(SubtitleFittingTest, AMovieNamedLikeAnAddressIsFittedFromTheLocalFile)
{
    const LoopbackServer server;
    ASSERT_NE(server.Port(), 0);
    const WorkingFolder here(folder->StdPath());
    const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/talk.mp4";
    for (const std::string& name : {address, std::string("Dune:Part2.mp4")}) {
        SCOPED_TRACE(name);
        if (const auto parent = std::filesystem::path(name).parent_path(); !parent.empty())
            std::filesystem::create_directories(parent);
        std::filesystem::copy_file(talk.Path, name, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(program.Movies->OpenFiles(name, Subtitles("named.srt", TalkSubRip(talk, 1.0, 3200))));
        ASSERT_TRUE(OpeningDone(*program.Movies));
        const QString said = FitWithY();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Subtitles 3.")) &&
                    said.contains(QStringLiteral(" s later")))
            << said.toStdString();
    }
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

// Y again stops a fit whose worker waits in the movie's open without waiting for it, and the
// subtitle row shows the file's name again at once. Another fit runs while the stuck one winds
// down; let go at last, the stuck one ends without a word.
TEST_F(SubtitleFittingTest, YAgainStopsAFitStuckOnItsMovieAtOnce)
{
    const std::string movie = OpenCopyOfTalk(QStringLiteral("stuck"));
    const StuckMovie stuck(movie);
    ASSERT_TRUE(stuck.Made());
    QTest::keyClick(program.Form2, Qt::Key_Y);
    ASSERT_TRUE(program.Fitting->Running());
    EXPECT_TRUE(SubtitleRow().startsWith(QStringLiteral("fitting to speech")));
    QTest::qWait(200); // the worker reaches the open

    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(program.Form2, Qt::Key_Y);
    EXPECT_LT(clock.elapsed(), 2000) << "Y again waited for the worker";
    EXPECT_FALSE(program.Fitting->Running());
    EXPECT_EQ(SubtitleRow(), QStringLiteral("stuck.srt"));

    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, Subtitles("late.srt", TalkSubRip(talk, 1.0, 3200))));
    ASSERT_TRUE(OpeningDone(*program.Movies));
    const QString said = FitWithY();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Subtitles 3."))) << said.toStdString();
    EXPECT_TRUE(program.Fitting->Fitted());

    const QSignalSpy saidLater(program.Fitting, &SubtitleFitting::Said);
    stuck.LetGo();
    QTest::qWait(500);
    EXPECT_TRUE(saidLater.isEmpty()) << saidLater.first().first().toString().toStdString();
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join("; ").toStdString();
    EXPECT_EQ(SubtitleRow(), QStringLiteral("late.srt"));
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

// The program ends (its parts go) while a fit's worker waits in the movie's open: nothing waits
// for it.
TEST_F(SubtitleFittingTest, ThePartsGoWhileAFitIsStuckOnItsMovie)
{
    const std::string movie = OpenCopyOfTalk(QStringLiteral("ending"));
    const StuckMovie stuck(movie);
    ASSERT_TRUE(stuck.Made());
    QTest::keyClick(program.Form2, Qt::Key_Y);
    ASSERT_TRUE(program.Fitting->Running());
    QTest::qWait(200);

    QElapsedTimer clock;
    clock.start();
    parts.reset();
    EXPECT_LT(clock.elapsed(), 2000) << "the parts waited for the worker";
    stuck.LetGo();
    QTest::qWait(200); // what the worker would say now goes nowhere
}

// Y, then Page Down at once on a list of two movies: the second is chosen while the first one's
// fit runs on (it opens slowly here, from a FIFO, so the fit ends first), and what the fit found
// goes to neither movie.
TEST_F(SubtitleFittingTest, AFitsResultIsDroppedWhenTheNextMovieIsChosen)
{
    const std::string first = OpenCopyOfTalk(QStringLiteral("first"));
    const std::string firstSubtitles = program.State.SubtitleFileName;
    const QString second = folder->FilePath(QStringLiteral("second.mp4"));
    QFile::remove(second);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(talk.Path), second));
    const StuckMovie stuck(second.toStdString());
    ASSERT_TRUE(stuck.Made());
    program.List->Set({{first, firstSubtitles},
                       {second.toStdString(), Subtitles("second.srt", TalkSubRip(talk, 1.0, 3200))}});

    const QSignalSpy ended(program.Fitting, &SubtitleFitting::Ended);
    const QSignalSpy said(program.Fitting, &SubtitleFitting::Said);
    QTest::keyClick(program.Form2, Qt::Key_Y);
    QTest::qWait(1);
    QTest::keyClick(program.Form2, Qt::Key_PageDown);
    EXPECT_EQ(program.State.MovieFileName, second.toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 60000));
    QTest::qWait(100); // a box would be opened from a timer
    EXPECT_TRUE(said.isEmpty()) << said.first().first().toString().toStdString();
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join("; ").toStdString();
    EXPECT_FALSE(program.Fitting->Fitted());
    EXPECT_EQ(program.Settings->Delay(), 0);
    EXPECT_EQ(SubtitleRow(), QStringLiteral("second.srt"));
    stuck.LetGo();
    EXPECT_TRUE(OpeningDone(*program.Movies));
}

TEST_F(SubtitleFittingTest, AFileOfAnotherMovieIsLeftAsItIs)
{
    // Evenly spaced cues that match nothing said in the movie.
    std::string other;
    for (int i = 0; i < 20; ++i)
        other += "{" + std::to_string(i * 110 + 10) + "}{" + std::to_string(i * 110 + 20) + "}x\r\n";
    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, Subtitles("other.sub", other)));
    ASSERT_TRUE(OpeningDone(*program.Movies));

    EXPECT_EQ(FitWithY(),
              QStringLiteral("other.sub does not fit this movie's speech: its timing stays as it is."));
    EXPECT_EQ(program.Settings->Delay(), 0);
    EXPECT_FALSE(program.Fitting->Fitted());
}

TEST_F(SubtitleFittingTest, WithoutSubtitlesThereIsNothingToFit)
{
    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, ""));
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_EQ(FitWithY(),
              QStringLiteral("There are no subtitles to fit: open a movie and its subtitle file first."));
}

TEST_F(SubtitleFittingTest, AFittedFileIsSavedWithItsNewTimingWhereTheUserSays)
{
    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, Subtitles("late.srt", TalkSubRip(talk, 1.0, 3200))));
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_FALSE(program.Form2->SaveFitted->isEnabled());
    const QString said = FitWithY();
    ASSERT_TRUE(program.Fitting->Fitted()) << said.toStdString();
    EXPECT_TRUE(program.Form2->SaveFitted->isEnabled());

    // Proposed beside the movie, under its name; a cancelled dialog writes nothing.
    const QDir here(folder->Path());
    program.Form2->SaveFitted->trigger();
    ASSERT_EQ(prompts.Proposed.size(), 1);
    EXPECT_EQ(prompts.Proposed[0], here.filePath(QStringLiteral("talk.srt")));
    EXPECT_FALSE(QFile::exists(prompts.Proposed[0]));

    const QString saved = here.filePath(QStringLiteral("saved.srt"));
    prompts.Files.push_back(saved);
    program.Form2->SaveFitted->trigger();
    const std::vector<TimeSpan> written = ReadCueSpans(saved.toStdString(), {}, 25);
    const std::vector<TimeSpan> late = ReadCueSpans(program.State.SubtitleFileName, {}, 25);
    ASSERT_EQ(written.size(), late.size());
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_NEAR(written[i].StartMs, late[i].StartMs + 3200, 40) << "cue " << i + 1 << ", within a frame";

    // A folder that is not there: said, and nothing else happens.
    prompts.Files.push_back(here.filePath(QStringLiteral("missing/fitted.srt")));
    program.Form2->SaveFitted->trigger();
    ASSERT_EQ(prompts.Errors.size(), 1);
    EXPECT_TRUE(prompts.Errors[0].contains(QStringLiteral("cannot be written")))
        << prompts.Errors[0].toStdString();

    // Written over the file that plays: that file now has the fitted timing, and nothing is
    // moved a second time.
    prompts.Files.push_back(QString::fromStdString(program.State.SubtitleFileName));
    prompts.Answers.push_back(true);
    program.Form2->SaveFitted->trigger();
    EXPECT_EQ(prompts.Questions, QStringList(QStringLiteral("late.srt already exists. Replace it?")));
    EXPECT_FALSE(program.Fitting->Fitted());
    EXPECT_FALSE(program.Form2->SaveFitted->isEnabled());
    EXPECT_EQ(program.Settings->Delay(), 0);
    EXPECT_EQ(program.Subtitles->Stretch(), 1.0);
    const TimeSpan fifth = talk.Lines[4];
    program.Subtitles->Tick(static_cast<int32_t>((fifth.StartMs + fifth.EndMs) / 2 * 25 / 1000));
    EXPECT_TRUE(program.Form2->Label1->text().contains(QStringLiteral("Line 5")))
        << program.Form2->Label1->text().toStdString();
}

// On a full disk a save says why it failed, the file it would have replaced keeps its bytes, and
// a new file is not left behind empty.
TEST_F(SubtitleFittingTest, ASaveOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
    const QString disk = folder->FilePath(QStringLiteral("full"));
    const FullDisk full(disk);
    if (!full.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QDir here(disk);
    const QByteArray old = "1\n00:00:01,000 --> 00:00:02,000\nThe old file\n";
    {
        QFile keep(here.filePath(QStringLiteral("keep.srt")));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly) && keep.write(old) == old.size());
    }
    ASSERT_TRUE(full.Fill());
    OpenFitted("late.srt", TalkSubRip(talk, 1.0, 3200));

    SaveAs(here.filePath(QStringLiteral("keep.srt")), true);
    ASSERT_EQ(prompts.Questions.size(), 1);
    EXPECT_EQ(prompts.Questions[0], QStringLiteral("keep.srt already exists. Replace it?"));
    EXPECT_EQ(Bytes(here.filePath(QStringLiteral("keep.srt"))), old);
    SaveAs(here.filePath(QStringLiteral("new.srt")), true);
    EXPECT_EQ(prompts.Questions.size(), 1) << "a new file is not asked about";
    EXPECT_EQ(prompts.Errors,
              QStringList({QStringLiteral("keep.srt cannot be written: No space left on device."),
                           QStringLiteral("new.srt cannot be written: No space left on device.")}));
    EXPECT_EQ(here.entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({QStringLiteral("filler"), QStringLiteral("keep.srt")}));
    EXPECT_TRUE(program.Fitting->Fitted());
}

// A name that is a link is asked about as the file it leads to, which is the one written, never the
// link; No leaves everything as it was. A link that leads nowhere is asked about too.
TEST_F(SubtitleFittingTest, ASaveThroughALinkNamesTheFileItLeadsTo)
{
    OpenFitted("late.srt", TalkSubRip(talk, 1.0, 3200));
    const QDir here(folder->Path());
    here.mkpath(QStringLiteral("links"));
    here.mkpath(QStringLiteral("outside"));
    const QByteArray important = "not subtitles, and the user's own\n";
    folder->Write(QStringLiteral("outside/important.txt"), important);
    const QString toImportant = here.filePath(QStringLiteral("links/link.srt"));
    const QString dangling = here.filePath(QStringLiteral("links/dangling.srt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside/important.txt"), toImportant));
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside/missing.srt"), dangling));
    const QString missing = here.filePath(QStringLiteral("outside/missing.srt"));

    const struct
    {
        const QString& link;
        bool yes;
        const char* question;
    } cases[] = {
        {toImportant, false,
         "link.srt is a link to ../outside/important.txt, which already exists. Replace it?"},
        {dangling, false,
         "dangling.srt is a link to ../outside/missing.srt, which does not exist. Write the subtitles "
         "there?"},
        {dangling, true,
         "dangling.srt is a link to ../outside/missing.srt, which does not exist. Write the subtitles "
         "there?"},
    };
    for (const auto& c : cases) {
        prompts.Questions.clear();
        SaveAs(c.link, c.yes);
        EXPECT_EQ(prompts.Questions, QStringList(QString::fromUtf8(c.question)));
        EXPECT_TRUE(QFileInfo(c.link).isSymLink()) << "the link stays a link";
    }
    EXPECT_EQ(Bytes(here.filePath(QStringLiteral("outside/important.txt"))), important);
    // Said Yes to, the dangling link's target was written, through the link.
    EXPECT_EQ(ReadCueSpans(missing.toStdString(), {}, 25).size(),
              ReadCueSpans(program.State.SubtitleFileName, {}, 25).size());
    EXPECT_EQ(QFileInfo(dangling).symLinkTarget(), missing);
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

// The saved file is in the encoding the file was read in when every character has a place there;
// otherwise it is UTF-8, and the note says so.
TEST_F(SubtitleFittingTest, AFittedFileKeepsItsEncodingWhereItCan)
{
    const auto utf16 = [](const char* utf8) {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        const QByteArray bytes = encoder.encode(QString::fromUtf8(utf8));
        return "\xFF\xFE" + bytes.toStdString();
    };
    const char* const fileCue = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
    const char* const savedCue = "1\n00:00:04,200 --> 00:00:05,200\n"; // 80 frames later
    const struct
    {
        const char* encoding;
        std::string file, saved;
        const char* note; // "" for none
    } cases[] = {
        {"WINDOWS-1250", fileCue + std::string("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9\r\n"),
         savedCue + std::string("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9\n"), ""},
        {"", utf16("1\r\n00:00:01,000 --> 00:00:02,000\r\nZa\u017C\u00F3\u0142\u0107 \u2013 \u6F22\r\n"),
         utf16("1\n00:00:04,200 --> 00:00:05,200\nZa\u017C\u00F3\u0142\u0107 \u2013 \u6F22\n"), ""},
        // 0x81 is no character of Windows-1250: read as U+FFFD, which has no place there.
        {"WINDOWS-1250", fileCue + std::string("\xBF\x81\r\n"),
         savedCue + std::string("\xC5\xBC\xEF\xBF\xBD\n"),
         "fitted-3.srt is saved in UTF-8: some of its characters have no place in WINDOWS-1250."},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString saved = folder->FilePath(QStringLiteral("fitted-%1.srt").arg(++n));
        program.Settings->SetEncoding(QString::fromLatin1(c.encoding));
        OpenFitted("encoded.srt", c.file);
        QSignalSpy said(program.Fitting, &SubtitleFitting::Said);
        SaveAs(saved, true);
        EXPECT_EQ(Bytes(saved).toStdString(), c.saved) << "case " << n;
        const QString note = said.isEmpty() ? QString() : said.first().first().toString();
        EXPECT_EQ(note, QString::fromUtf8(c.note)) << "case " << n;
    }
    program.Settings->SetEncoding({});
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

// A frame-based file counted at 29.97 frames a second on this movie of 25 runs past its end.
TEST_F(SubtitleFittingTest, AFileCountedAtAFasterFrameRateIsOfferedItsConversionOnce)
{
    std::string counted;
    const auto frame = [](int64_t ms) {
        return std::to_string(std::llround(static_cast<double>(ms) * 0.02997));
    };
    for (size_t i = 0; i < talk.Lines.size(); ++i)
        counted += "{" + frame(talk.Lines[i].StartMs) + "}{" + frame(talk.Lines[i].EndMs) + "}Line " +
                   std::to_string(i + 1) + "\r\n";
    counted += "{" + frame(88000) + "}{" + frame(90000) + "}The end\r\n";
    const std::string subtitles = Subtitles("counted.sub", counted);
    const auto asked = [this](qsizetype count) {
        QTest::qWait(100); // the question waits for the opening to end
        return prompts.Questions.size() == count;
    };

    prompts.Answers.push_back(false);
    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, subtitles));
    ASSERT_TRUE(OpeningDone(*program.Movies));
    ASSERT_TRUE(asked(1)) << prompts.Questions.join("; ").toStdString();
    EXPECT_TRUE(
        prompts.Questions[0].contains(QStringLiteral("as subtitles counted at 29.97 frames a second do on "
                                                     "a movie of 25. Convert them")))
        << prompts.Questions[0].toStdString();
    EXPECT_EQ(program.Subtitles->Stretch(), 1.0);
    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, subtitles));
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_TRUE(asked(1)) << "once for a movie and its file";

    // Converted: the fifth line shows in the middle of its speech, and Y undoes it.
    prompts.Answers.push_back(true);
    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, Subtitles("counted-too.sub", counted)));
    ASSERT_TRUE(OpeningDone(*program.Movies));
    ASSERT_TRUE(asked(2));
    EXPECT_NEAR(program.Subtitles->Stretch(), 25 / 29.97, 1e-9);
    EXPECT_TRUE(program.Fitting->Fitted());
    const TimeSpan fifth = talk.Lines[4];
    program.Subtitles->Tick(static_cast<int32_t>((fifth.StartMs + fifth.EndMs) / 2 * 25 / 1000));
    EXPECT_TRUE(program.Form2->Label1->text().contains(QStringLiteral("Line 5")))
        << program.Form2->Label1->text().toStdString();

    // Another movie or file starts from the file's own timing.
    ASSERT_TRUE(program.Movies->OpenFiles(talk.Path, Subtitles("late.srt", TalkSubRip(talk, 1.0, 3200))));
    ASSERT_TRUE(OpeningDone(*program.Movies));
    EXPECT_FALSE(program.Fitting->Fitted());
    EXPECT_EQ(program.Subtitles->Stretch(), 1.0);
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Errors.join("; ").toStdString();
}

// When a file runs past the movie's end by what a faster frame rate makes of it.
TEST(FrameRateMismatchTest, TellsTheRateAFileWasCountedAt)
{
    const struct
    {
        int64_t lastEndMs, movieMs;
        double movieFps, fileFps; // 0: none
    } cases[] = {
        {6'040'000, 6'000'000, 23.976, 0},     // 0.7% after the end: another cut
        {6'200'000, 6'000'000, 23.976, 25},    // within what 25 makes of it
        {6'200'000, 6'000'000, 24, 25},        // likewise
        {7'400'000, 6'000'000, 23.976, 29.97}, // beyond 25's, within 29.97's
        {5'990'000, 6'000'000, 23.976, 0},     // ends before the movie
        {7'150'000, 6'000'000, 25, 29.97},     // 29.97 on 25
        {6'300'000, 6'000'000, 25, 0},         // 5%: 29.97 would end it at 0.88 of the movie
        {8'000'000, 6'000'000, 23.976, 0},     // beyond every common rate
        {6'250'000, 0, 23.976, 0},             // no length
    };
    for (const auto& c : cases) {
        const std::optional<double> rate =
            FrameRateMismatch::FileFrameRate(c.lastEndMs, c.movieMs, c.movieFps);
        EXPECT_EQ(rate.value_or(0), c.fileFps)
            << c.lastEndMs << " ms on " << c.movieMs << " ms at " << c.movieFps;
    }
}

// How a fit is said: the shift, then the stretch by the frame rates it stands for.
TEST(SubtitleFitText, SaysTheShiftAndTheFrameRates)
{
    const struct
    {
        SpeechFit fit;
        bool frameBased;
        const char* text;
    } cases[] = {
        {{true, 1.0, 2400}, false, "Subtitles 2.40 s later"},
        {{true, 1.0, -1050}, false, "Subtitles 1.05 s earlier"},
        {{true, 1.0, 0}, true, "Subtitles on time"},
        // A time-based file of a release at 23.976 on one sped up to 25 has its times shortened;
        {{true, 23.976 / 25, 2400}, false, "Subtitles 2.40 s later, 23.976 -> 25 fps"},
        {{true, 25 / 23.976, -300}, false, "Subtitles 0.30 s earlier, 25 -> 23.976 fps"},
        // a frame-based file counted at 25 on a movie of 23.976 too.
        {{true, 23.976 / 25, 0}, true, "Subtitles on time, 25 -> 23.976 fps"},
        {{true, 1.002, 0}, false, "Subtitles on time, timing stretched by 0.20%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubtitleFitting::FitText(c.fit, c.frameBased), QString::fromUtf8(c.text));
}

} // namespace
