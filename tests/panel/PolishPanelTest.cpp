// The control panel started under a Polish locale (LANG=pl_PL.UTF-8 in this test's environment):
// its captions, hints and messages in Polish, counted nouns in their Polish forms, and the options
// dialog's choices too.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Program.h"
#include "core/Translations.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "panel/PicShow.h"
#include "tests/support/FindControl.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestParts.h"

namespace {

// Qt looks up a translated text at the moment it is asked for, so the translations go in before
// any part is built. Each test then gets its own panel, already shown.
class PolishPanel : public ProgramPartsTest
{
protected:
    // GoogleTest runs this once, ahead of the first SetUp. The application object must exist by
    // then, since its instance is dereferenced here.
    static void SetUpTestSuite() { InstallTranslations(*QCoreApplication::instance()); }

    void SetUp() override
    {
        MakeParts();
        panel().show();
        // Delivers the events that showing the panel has queued, before a test looks at its
        // controls.
        QCoreApplication::processEvents();
    }

    // Valid only once MakeParts has run, as Form1 is dereferenced without a check.
    TForm1& panel() { return *program.Form1; }
};

TEST_F(PolishPanel, CaptionsHintsAndMessagesArePolish)
{
    EXPECT_EQ(FindControl<TPicShow>(panel(), "Playbutton")->toolTip(), QStringLiteral("Odtwórz (Spacja)"));
    EXPECT_EQ(FindControl<QLabel>(panel(), "Label3")->text(), QStringLiteral("Długość"));

    // A click takes both the press and the release. No movie was opened in this test, so hiding is
    // refused with a message.
    QTest::mousePress(FindControl<TPicShow>(panel(), "Hidebutton"), Qt::LeftButton);
    QTest::mouseRelease(FindControl<TPicShow>(panel(), "Hidebutton"), Qt::LeftButton);
    // The whole list is compared, so a second message would fail the test as well.
    EXPECT_EQ(prompts.Messages,
              QStringList{QStringLiteral("Nie mogę się ukryć, gdy nie wczytano żadnego filmu.")});
}

TEST_F(PolishPanel, TheLengthTakesPolishPluralForms)
{
    QLabel* length = FindControl<QLabel>(panel(), "Label4");
    // Polish has one form for 1, another for numbers ending in 2 to 4 (but not 12 to 14), and a
    // third for the rest, so 22 goes with 3 and 138250 with 5. The last time is 138250 / 25 = 5530
    // s, or 1:32:10.
    const std::pair<int, const char*> cases[] = {{1, "0:00 · 1 klatka"},
                                                 {3, "0:00 · 3 klatki"},
                                                 {5, "0:00 · 5 klatek"},
                                                 {22, "0:00 · 22 klatki"},
                                                 {138250, "1:32:10 · 138250 klatek"}};
    for (const auto& [frames, text] : cases) {
        panel().ShowLength(frames, 25);
        EXPECT_EQ(length->text(), QString::fromUtf8(text)) << frames;
    }
}

TEST_F(PolishPanel, TheOptionsDialogNamesItsChoicesInPolish)
{
    const QComboBox* encodings = FindControl<QComboBox>(*program.Form4, "ComboBox1");
    EXPECT_EQ(encodings->itemText(0), QStringLiteral("Automatycznie"));
    // findText gives -1 for a missing text, and index 0 is the automatic choice, so at least 1
    // means the entry is there and comes after it.
    EXPECT_GE(encodings->findText(QStringLiteral("Windows-1250 (środkowoeuropejskie)")), 1);
    EXPECT_EQ(program.Form4->windowTitle(), QStringLiteral("Opcje Zarvio"));
}

} // namespace
