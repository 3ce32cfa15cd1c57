/*
 * Checks how filter strings of the form "label|patterns|label|patterns" become file dialog
 * filters, and how the open and save dialogs are set up from them. The conversions are tested
 * first as plain text, then the any-case patterns against fnmatch, and then the filters on a shown
 * QFileDialog with real files in a temporary folder. The later tests set up dialogs without
 * showing them and read back the folder, selected name, filters and options. Each test builds its
 * own dialogs and folder, so no state passes from one to another.
 */
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <string>

#include "core/OpenDialog.h"
#include "tests/support/TemporaryFolder.h"

namespace {

TEST(OpenDialogFilters, ReadAsPlainPatterns)
{
    // The semicolons between patterns become blanks, and "*.*" becomes "*": read literally, "*.*"
    // would leave out names without a dot.
    EXPECT_EQ(QtNameFilters(QStringLiteral("Movie files|*.avi;*.mpg|All files|*.*")),
              (QStringList{QStringLiteral("Movie files (*.avi *.mpg)"), QStringLiteral("All files (*)")}));

    // The containers people have today, as the user reads them in the dialog.
    EXPECT_EQ(
        QtNameFilters(MovieFileFilter()),
        (QStringList{
            QStringLiteral("Movie files (*.avi *.mpg *.asf *.mpeg *.mp4 *.m4v *.mkv *.webm *.mov *.wmv "
                           "*.ogv *.ts *.m2ts *.flv *.divx *.vob)"),
            QStringLiteral("Sound files (*.mp3 *.flac *.ogg *.oga *.opus *.m4a *.aac *.wav *.wma *.mka)"),
            QStringLiteral("All files (*)")}));
}

// The desktop's dialogs match a pattern as it is written, as fnmatch does (GTK's file chooser
// does): the patterns they are given take a name in any case, and no other name.
TEST(OpenDialogFilters, ThePlatformsPatternsMatchNamesOfAnyCase)
{
    // Only letters turn into bracket pairs. The digit in "m2ts" stays as it is, giving
    // [mM]2[tT][sS].
    EXPECT_EQ(PlatformNameFilters(QStringLiteral("Movie files|*.avi;*.m2ts|All files|*.*")),
              (QStringList{QStringLiteral("Movie files (*.[aA][vV][iI] *.[mM]2[tT][sS])"),
                           QStringLiteral("All files (*)")}));
    // The pattern is the plain one, before AnyCasePattern; matches is the result expected after
    // that conversion.
    struct Case
    {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The false rows guard against patterns that take too much: "movie.avi.txt" has the extension
    // in the middle only, and "clip.mp3" differs from "*.mp4" in its digit alone.
    for (const Case& c : {Case{"*.avi", "HOLIDAY.AVI", true}, Case{"*.mkv", "clip.Mkv", true},
                          Case{"*.m2ts", "disc.M2TS", true}, Case{"*.webm", "talk.webm", true},
                          Case{"*.avi", "notes.txt", false}, Case{"*.avi", "movie.avi.txt", false},
                          Case{"*.mp4", "clip.mp3", false}}) {
        // The named byte array keeps the text alive for the constData pointers used below.
        const QByteArray pattern = AnyCasePattern(QLatin1String(c.pattern)).toUtf8();
        // fnmatch returns 0 for a match, and with no flags it folds no case, so the brackets alone
        // must make "HOLIDAY.AVI" match.
        EXPECT_EQ(fnmatch(pattern.constData(), c.name, 0) == 0, c.matches)
            << pattern.constData() << " " << c.name;
    }
}

// The names Qt's own dialog lists in its folder, sorted and joined by blanks.
std::string ListedNames(QFileDialog& files)
{
    QStringList names;
    // The view is found by the object name Qt's own dialog gives it. Without one, the text
    // returned equals none of the expected lists, so the comparison fails with a readable reason.
    auto* view = files.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (view == nullptr)
        return "no list";
    // Rows are counted under the view's root index, which stands for the folder shown; the model's
    // top level would be the file system's root.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    names.sort();
    return names.join(QLatin1Char(' ')).toStdString();
}

TEST(OpenDialogFilters, MatchNamesWithoutRegardToCase)
{
    TemporaryFolder folder;
    for (const char* name : {"HOLIDAY.AVI", "clip.Mkv", "talk.webm", "disc.M2TS", "notes.txt", "movie.sub",
                             "SONG.MP3", "live.Flac"})
        folder.Write(QLatin1String(name), {});

    TOpenDialog dialog;
    dialog.Filter = MovieFileFilter();
    QFileDialog files;
    SetUpFileDialog(files, dialog);
    // Set after the set-up, so that the set-up cannot replace this folder. The file system model
    // fills in the background, hence the waits before each comparison.
    files.setDirectory(folder.Path());
    files.show();
    // Sorted as QString sorts: upper case first.
    const std::string movies = "HOLIDAY.AVI clip.Mkv disc.M2TS talk.webm";
    (void)QTest::qWaitFor([&] { return ListedNames(files) == movies; });
    // Compared again after the wait, whose result is dropped: on a timeout the failure prints the
    // names really listed.
    EXPECT_EQ(ListedNames(files), movies);

    // Filters are selected by their full text. Index 1 is the sound entry and 2 is all files, so
    // reordering MovieFileFilter would break these steps.
    files.selectNameFilter(QtNameFilters(dialog.Filter)[1]);
    const std::string sounds = "SONG.MP3 live.Flac";
    (void)QTest::qWaitFor([&] { return ListedNames(files) == sounds; });
    EXPECT_EQ(ListedNames(files), sounds);

    files.selectNameFilter(QtNameFilters(dialog.Filter)[2]);
    // "movie.sub" and "notes.txt" appear only here, which shows that the two earlier filters held
    // them back.
    const std::string everything =
        "HOLIDAY.AVI SONG.MP3 clip.Mkv disc.M2TS live.Flac movie.sub notes.txt talk.webm";
    (void)QTest::qWaitFor([&] { return ListedNames(files) == everything; });
    EXPECT_EQ(ListedNames(files), everything);
    files.hide();
}

TEST(OpenDialogFolders, OpenInTheGivenFolderOrAtTheNameShownSelected)
{
    TemporaryFolder folder;
    const QString subtitles = folder.Write(QStringLiteral("movie.srt"), {});

    TOpenDialog dialog;
    dialog.Filter = QStringLiteral("All files|*.*");
    dialog.InitialDir = folder.Path();
    QFileDialog inFolder;
    SetUpFileDialog(inFolder, dialog);
    EXPECT_EQ(inFolder.directory().absolutePath(), QDir(folder.Path()).absolutePath());

    // A folder other than the file's, so the check below can pass only if FileName decides.
    dialog.InitialDir = QDir::rootPath();
    dialog.FileName = subtitles; // a name set beforehand wins, with its folder
    QFileDialog atName;
    SetUpFileDialog(atName, dialog);
    EXPECT_EQ(atName.directory().absolutePath(), QDir(folder.Path()).absolutePath());
    EXPECT_EQ(atName.selectedFiles(), QStringList{subtitles});
}

TEST(SaveDialog, OpensAtTheProposedNameWithItsFilters)
{
    TemporaryFolder folder;
    // Only a name: no such file is written, as a save dialog must accept one that does not exist
    // yet.
    const QString proposed = folder.Path() + QStringLiteral("/movie.fitted.srt");

    QFileDialog files;
    SetUpSaveDialog(files, QStringLiteral("Save fitted subtitles as"), proposed,
                    QStringLiteral("SubRip subtitles|*.srt|All files|*.*"));
    EXPECT_EQ(files.windowTitle(), QStringLiteral("Save fitted subtitles as"));
    EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(files.testOption(QFileDialog::DontConfirmOverwrite))
        << "the program asks, naming a link's target";
    EXPECT_EQ(files.nameFilters(),
              (QStringList{QStringLiteral("SubRip subtitles (*.srt)"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(files.directory().absolutePath(), QDir(folder.Path()).absolutePath());
    EXPECT_EQ(files.selectedFiles(), QStringList{proposed});
}

// The desktop's own dialog is used where the platform has one: neither dialog holds on to Qt's
// own, whatever its settings.
TEST(FileDialogs, LeaveTheChoiceOfDialogToThePlatform)
{
    TOpenDialog open;
    open.Filter = MovieFileFilter();
    open.FileName = QStringLiteral("/tmp/movie.avi");
    // Never shown; the option can be read without opening a dialog of the platform.
    QFileDialog opening;
    SetUpFileDialog(opening, open);
    EXPECT_FALSE(opening.testOption(QFileDialog::DontUseNativeDialog)) << "the open dialog";

    QFileDialog saving;
    SetUpSaveDialog(saving, QStringLiteral("Save"), QStringLiteral("/tmp/movie.srt"), AllFilesFilter());
    EXPECT_FALSE(saving.testOption(QFileDialog::DontUseNativeDialog)) << "the save dialog";
}

} // namespace
