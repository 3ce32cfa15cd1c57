#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "core/Version.h"
#include "dialogs/AboutDialog.h"
#include "tests/support/ScriptedPrompts.h"

namespace {

class AboutDialog : public ::testing::Test
{
protected:
    // Built before the form that takes it and destroyed after it, so this order of members
    // matters.
    ScriptedPrompts prompts;
    TForm3 form{prompts};
};

QString MemoLine(const QPlainTextEdit& memo, int line)
{
    return memo.document()->findBlockByNumber(line - 1).text();
}

TEST_F(AboutDialog, ShowsItsTextLineForLine)
{
    // Lines 2 to 17: what the program is built on, the command line with a path of this system,
    // what is new and what is planned.
    const char* fixed[] = {
        "",
        "This player is based on libmpv, which plays whatever ffmpeg can decode: no codec packs needed. It "
        "plays your",
        "favourite movies and has support for subtitles. The subtitle file can be extracted from the DVD VOB "
        "files with",
        "numerous extractors, available on the internet.",
        "",
        "command-line support : zarvio <moviesize> <moviefile> <subtitlefile>",
        "(zarvio fullscreen/windowed ~/Videos/movie.avi ~/Videos/movie.sub)",
        "",
        "What's new or fixed in this version:",
        "- Totally re-designed interface!!! Since it's my own design, it gives me a lot more flexibility "
        "when "
        "it",
        "  comes to adding all sorts of controls and stuff... Furthermore, it doesn't give me any future "
        "problems",
        "  regarding copyrights.",
        "",
        "Things to do when begged for:",
        "- Multi-format subtitle support.",
        "",
    };
    ASSERT_EQ(form.Memo1->document()->blockCount(), 22);
    for (int line = 2; line <= 17; ++line)
        EXPECT_EQ(MemoLine(*form.Memo1, line), QString::fromLatin1(fixed[line - 2])) << "line " << line;

    // The title ends in the build's version, the one --version and the panel's title show.
    const QString title = MemoLine(*form.Memo1, 1);
    EXPECT_TRUE(title.startsWith(QStringLiteral("Zarvio"))) << title.toStdString();
    EXPECT_TRUE(title.endsWith(QStringLiteral(" V") + QLatin1String(ZarvioVersion))) << title.toStdString();
    EXPECT_TRUE(MemoLine(*form.Memo1, 20).isEmpty());
    // This build was given no address of the developers: the text names none.
    const QString text = form.Memo1->toPlainText();
    EXPECT_FALSE(text.contains(QLatin1Char('@'))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("://"))) << text.toStdString();
}

// The two contact lines name the developers' addresses where the build has them, and otherwise
// what every installed copy has: the manual page and the README, and where subtitle files come from.
TEST(AboutText, TheContactLinesNameTheAddressesGivenOrWhatIsInstalled)
{
    struct Case
    {
        AboutContacts contacts;
        const char* line18;
        const char* line19;
    };
    const Case cases[] = {
        {{"", "", "/usr/share/doc/zarvio"},
         "Comments and questions: the manual page (man zarvio) and the README in /usr/share/doc/zarvio",
         "Subtitle files: beside the movie, under its name, or from subtitle sites on the internet."},
        {{"dev@zarvio.test", "", "/opt/share/doc/zarvio"},
         "Comments, questions and bug reports are welcome at dev@zarvio.test",
         "Subtitle files: beside the movie, under its name, or from subtitle sites on the internet."},
        {{"", "https://zarvio.test/", "/usr/share/doc/zarvio"},
         "Comments and questions: the manual page (man zarvio) and the README in /usr/share/doc/zarvio",
         "More information and subtitle files: https://zarvio.test/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line18);
        const QStringList lines = TForm3::AboutLines(c.contacts);
        ASSERT_EQ(lines.size(), 22);
        EXPECT_EQ(lines[17], QLatin1String(c.line18));
        EXPECT_EQ(lines[18], QLatin1String(c.line19));
    }
    // The installed program finds the README where the install put it, beside its own folder.
    const QString folder = TForm3::InstalledContacts().DocFolder;
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/share/doc/zarvio"))) << folder.toStdString();
}

// The whole text with its line breaks and indents as single spaces.
QString Flowing(const QString& text)
{
    return text.simplified();
}

QString BuiltFile(const char* name)
{
    QFile file(QStringLiteral(ZARVIO_BUILD_FOLDER "/packaging/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// One licence, stated the same way in the about window, the package's copyright file and the
// software centre's description, which also name it by the same SPDX identifier.
TEST(AboutText, TheTermsOfUseAreTheLicenceOfTheCopyrightFileAndTheDescription)
{
    const QString terms = TForm3::AboutLines({}).at(20);
    EXPECT_TRUE(terms.contains(QStringLiteral("all rights reserved"))) << terms.toStdString();
    const QString copyright = BuiltFile("copyright");
    const QString metainfo = BuiltFile("org.zarvio.Zarvio.metainfo.xml");
    EXPECT_TRUE(Flowing(copyright).contains(terms)) << copyright.toStdString();
    EXPECT_TRUE(Flowing(metainfo).contains(terms)) << metainfo.toStdString();
    EXPECT_TRUE(copyright.contains(QStringLiteral("\nLicense: LicenseRef-proprietary\n")));
    EXPECT_TRUE(
        metainfo.contains(QStringLiteral("<project_license>LicenseRef-proprietary</project_license>")));
}

TEST_F(AboutDialog, EveryLineKeepsToOneRowAndTheWholeTextShows)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPlainTextEdit& memo = *form.Memo1;
    // The rows a block wraps into depend on the viewport's width, so they are counted only once
    // the window is exposed.
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        ASSERT_NE(block.layout(), nullptr);
        EXPECT_EQ(block.layout()->lineCount(), 1) << "line " << block.blockNumber() + 1;
    }
    QTextCursor end(memo.document());
    end.movePosition(QTextCursor::End);
    // The cursor's rectangle is in viewport coordinates, so a bottom edge within the height means
    // the last line shows without scrolling.
    EXPECT_LE(memo.cursorRect(end).bottom(), memo.viewport()->height());
    form.hide();
}

TEST_F(AboutDialog, OkHidesAndShowingAgainKeepsWhatWasTyped)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(form.Memo1->hasFocus());
    form.Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.Memo1, QStringLiteral("typed"));
    const QString edited = form.Memo1->toPlainText();

    // Turns null if hiding deletes the form, which would stop the test before the form is used
    // again.
    QPointer<TForm3> alive(&form);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_TRUE(form.isHidden());
    ASSERT_FALSE(alive.isNull());

    form.show();
    EXPECT_EQ(form.Memo1->toPlainText(), edited);
    EXPECT_TRUE(edited.endsWith(QStringLiteral("typed")));
    form.close();
    EXPECT_TRUE(form.isHidden());
}

TEST_F(AboutDialog, PictureFollowsResizesWhileTextAndOkStay)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(553, 375));
    EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 553, 375));

    form.resize(700, 420);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 700, 420));
    // The button is centred only at the design width: 240 left of it and 553 - 240 - 73 = 240
    // right of it. At 700 it stays at 240.
    EXPECT_EQ(form.Memo1->geometry(), QRect(8, 8, 537, 297));
    EXPECT_EQ(form.Button1->geometry(), QRect(240, 320, 73, 41));
    form.hide();
}

} // namespace
