// The windows under the user's language (LANG=de_DE.UTF-8 or pl_PL.UTF-8 in this test's
// environment, as a session sets it): the words the panel writes over its skin, numbers with the
// language's decimal comma, languages named as its readers name them, and a button that holds its
// longer words with room to spare.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>

#include "app/Program.h"
#include "core/Translations.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "playback/MovieTracks.h"
#include "playback/PlaybackNotes.h"
#include "subtitles/SubtitleFitting.h"
#include "tests/support/FindControl.h"
#include "tests/support/TestParts.h"

namespace {

struct Expected
{
    const char* caption;
    const char* fitted; // a shift and a stretch between two common frame rates
    const char* other;  // a shift and any other stretch
    const char* polish; // a Polish sound track titled "Polski"
    const char* german; // a German one without a title
};

const std::map<QLocale::Language, Expected> ByLanguage = {
    {QLocale::German,
     {"Filmabspieler", "Untertitel 2,40 s später, 23,976 -> 25 fps",
      "Untertitel 0,30 s früher, Zeiten um -0,35% gestreckt", "Polski", "Deutsch"}},
    {QLocale::Polish,
     {"odtwarzacz filmów", "Napisy o 2,40 s później, 23,976 -> 25 fps",
      "Napisy o 0,30 s wcześniej, czas rozciągnięty o -0,35%", "Polski", "Deutsch"}},
};

class UserLanguage : public ProgramPartsTest
{
protected:
    static void SetUpTestSuite() { InstallTranslations(*QCoreApplication::instance()); }

    void SetUp() override
    {
        const auto found = ByLanguage.find(QLocale().language());
        ASSERT_NE(found, ByLanguage.end())
            << "run under LANG=de_DE.UTF-8 or pl_PL.UTF-8, not " << QLocale().name().toStdString();
        expected = &found->second;
        MakeParts();
        program.Form1->show();
        QCoreApplication::processEvents();
    }

    const Expected* expected = nullptr;
};

TEST_F(UserLanguage, TheCaptionOverTheSkinIsInTheLanguage)
{
    const QLabel* caption = FindControl<QLabel>(*program.Form1, "Caption");
    EXPECT_EQ(caption->text(), QString::fromUtf8(expected->caption));
    EXPECT_TRUE(caption->isVisible());
    // The words fit their place on the rule under the title.
    EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->text()), caption->width());
}

TEST_F(UserLanguage, NumbersAndLanguagesAreWrittenAsTheLanguageWritesThem)
{
    EXPECT_EQ(SubtitleFitting::FitText({true, 23.976 / 25, 2400}, false),
              QString::fromUtf8(expected->fitted));
    EXPECT_EQ(SubtitleFitting::FitText({true, 0.9965, -300}, false), QString::fromUtf8(expected->other));
    EXPECT_EQ(MovieTracks::TrackName({1, "audio", "pol", "Polski"}), QString::fromUtf8(expected->polish));
    EXPECT_EQ(MovieTracks::TrackName({2, "audio", "ger", ""}), QString::fromUtf8(expected->german));
    EXPECT_EQ(SpeedText(1.1 * 1.1), QStringLiteral("1,21x")); // both languages write a decimal comma
}

// The fit button holds either of its texts as the style wants it drawn, margins included, and
// leaves room before Ok.
TEST_F(UserLanguage, TheFitButtonHoldsItsWordsWithRoom)
{
    TForm4& options = *program.Form4;
    QPushButton* fit = FindControl<QPushButton>(options, "Button2");
    const QPushButton* ok = FindControl<QPushButton>(options, "Button1");
    for (const bool fitted : {false, true}) {
        options.ShowFitted(fitted);
        SCOPED_TRACE(fit->text().toStdString());
        EXPECT_LE(fit->sizeHint().width(), fit->width());
        EXPECT_LE(QFontMetrics(fit->font()).horizontalAdvance(fit->text()) + 16, fit->width());
        EXPECT_LT(fit->geometry().right() + 4, ok->x());
    }
}

} // namespace
