#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "core/MemorySettingsStore.h"
#include "core/PlayerState.h"
#include "dialogs/OptionsDialog.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"
#include "playback/PlaybackSettings.h"
#include "playback/SoftwareSurface.h"
#include "tests/support/ScriptedPrompts.h"

namespace {

// Shows a window the way the control panel's buttons do and waits until it is the active one.
void ShowAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    // A failed wait returns from this helper only, and the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

class OptionsDialog : public ::testing::Test
{
protected:
    ScriptedPrompts prompts;
    PlayerState state;
    SoftwareSurface pictures;
    TMediaPlayer player{pictures};
    TForm2 movie;
    MovieLayouts layouts{state, movie, player, prompts};
    MemorySettingsStore store;
    PlaybackSettings settings{store};
    TForm4 form{state, layouts, settings, prompts};
    QWidget elsewhere; // another window of the program to switch to and back from

    // Activating a window that is already active brings no new activation, so another window has
    // to take its place first.
    void SwitchAwayAndBack()
    {
        ShowAndActivate(elsewhere);
        ShowAndActivate(form);
    }
};

TEST_F(OptionsDialog, StartsWithTheDesignValuesAndOkFocused)
{
    ShowAndActivate(form);
    EXPECT_EQ(form.Button1->hasFocus(), true);
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.CheckBox2->isChecked());
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("0"));
    EXPECT_TRUE(form.CheckBox3->isChecked());
    EXPECT_FALSE(form.CheckBox4->isChecked());
    EXPECT_TRUE(form.CheckBox5->isChecked()); // movies go on where they were left
    // 184, and rows for the subtitle language, the sound delay and going on where a movie was left.
    EXPECT_EQ(form.size(), QSize(276, 256));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
}

TEST_F(OptionsDialog, LayoutBoxesFollowFullscreenAtEachActivation)
{
    ShowAndActivate(form);
    EXPECT_FALSE(form.CheckBox3->isEnabled());
    EXPECT_FALSE(form.CheckBox4->isEnabled());

    // Switching fullscreen on while the dialog is open changes nothing until it is activated again.
    state.IsFullscreen = true;
    // Handles whatever is pending, so an update that was merely queued would show up in the next
    // check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.CheckBox3->isEnabled());
    SwitchAwayAndBack();
    EXPECT_TRUE(form.CheckBox3->isEnabled());
    EXPECT_TRUE(form.CheckBox4->isEnabled());

    state.IsFullscreen = false;
    SwitchAwayAndBack();
    EXPECT_FALSE(form.CheckBox3->isEnabled());
    EXPECT_FALSE(form.CheckBox4->isEnabled());
    // Greying never touches the ticks.
    EXPECT_TRUE(form.CheckBox3->isChecked());
    EXPECT_FALSE(form.CheckBox4->isChecked());
}

TEST_F(OptionsDialog, LayoutChoicesExcludeEachOtherAndMayBothBeOff)
{
    // Set before the window is activated, because the boxes are enabled only then and a disabled
    // box ignores clicks.
    state.IsFullscreen = true;
    ShowAndActivate(form);
    struct Step
    {
        QCheckBox* clicked;
        bool wide, narrow; // CheckBox3 and CheckBox4 afterwards
    };
    // Each step starts from the ticks the one before left, beginning with CheckBox3 ticked. The
    // first click moves the tick to CheckBox4, the second clears both, the third ticks CheckBox4
    // again, and the last three do the same for CheckBox3.
    const Step steps[] = {
        {form.CheckBox4, false, true}, {form.CheckBox4, false, false}, {form.CheckBox4, false, true},
        {form.CheckBox3, true, false}, {form.CheckBox3, false, false}, {form.CheckBox3, true, false},
    };
    int index = 0;
    for (const Step& step : steps) {
        QTest::mouseClick(step.clicked, Qt::LeftButton);
        EXPECT_EQ(form.CheckBox3->isChecked(), step.wide) << "step " << index;
        EXPECT_EQ(form.CheckBox4->isChecked(), step.narrow) << "step " << index;
        ++index;
    }
}

TEST_F(OptionsDialog, EnteringTheDelayBoxSwitchesTheDelayOff)
{
    ShowAndActivate(form);
    form.CheckBox2->setChecked(true);
    QTest::mouseClick(form.Edit1, Qt::LeftButton);
    EXPECT_TRUE(form.Edit1->hasFocus());
    EXPECT_FALSE(form.CheckBox2->isChecked());

    // Typing a delay and ticking the box applies it; coming back to the window does not untick it.
    QTest::keyClicks(form.Edit1, QStringLiteral("25"));
    EXPECT_EQ(settings.DelayFrames(), 25);
    EXPECT_EQ(settings.Delay(), 0) << "typed, not applied";
    form.CheckBox2->setChecked(true);
    EXPECT_EQ(settings.Delay(), 25);
    SwitchAwayAndBack();
    EXPECT_TRUE(form.Edit1->hasFocus());
    EXPECT_TRUE(form.CheckBox2->isChecked());
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("025"));

    // Tabbing from Ok into the box enters it as well.
    form.Button1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.Button1, Qt::Key_Tab);
    EXPECT_TRUE(form.Edit1->hasFocus());
    EXPECT_FALSE(form.CheckBox2->isChecked());
    EXPECT_FALSE(settings.DelayApplied());
}

// The delay that applies, after each change of the switch, the text or a key's shift, what the owner
// told of it (each change of the applied delay once, nothing else), and the text the window shows:
// a text that names the owner's delay stays as typed.
TEST_F(OptionsDialog, TellsEachChangeOfTheDelayThatApplies)
{
    struct Step
    {
        const char* name;
        std::function<void(TForm4&)> change;
        int32_t delay;
        std::vector<int32_t> told;
        const char* shown;
    };
    const auto text = [](const char* typed) {
        return [typed](TForm4& form) { form.Edit1->setText(QString::fromLatin1(typed)); };
    };
    const auto tick = [](bool on) { return [on](TForm4& form) { form.CheckBox2->setChecked(on); }; };
    const auto shift = [this](int frames) {
        return [this, frames](TForm4&) { settings.ShiftDelay(frames); };
    };
    const Step steps[] = {
        {"typed while off", text("25"), 0, {}, "25"},
        {"switched on", tick(true), 25, {25}, "25"},
        {"hexadecimal, the same delay", text("$19"), 25, {}, "$19"},
        {"negative", text("-100"), -100, {-100}, "-100"},
        {"half typed", text("-"), 0, {0}, "-"},
        {"not a number", text("2 5"), 0, {}, "2 5"},
        {"empty", text(""), 0, {}, ""},
        {"typed again", text("25"), 25, {25}, "25"},
        {"switched off", tick(false), 0, {0}, "25"},
        {"shifted while off", shift(1), 26, {26}, "26"},
        {"shifted down", shift(-2), 24, {24}, "24"},
        {"shifted from a text that is no number",
         [&](TForm4& form) {
             form.Edit1->setText(QStringLiteral("x"));
             settings.ShiftDelay(3);
         },
         3,
         {0, 3},
         "3"},
        {"shifted past the range",
         [this](TForm4& form) {
             form.Edit1->setText(QStringLiteral("2147483647"));
             settings.ShiftDelay(1);
         },
         2147483647,
         {2147483647},
         "2147483647"},
    };
    EXPECT_EQ(settings.Delay(), 0);
    QSignalSpy told(&settings, &PlaybackSettings::DelayChanged);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        told.clear();
        step.change(form);
        EXPECT_EQ(settings.Delay(), step.delay);
        std::vector<int32_t> values;
        for (const QList<QVariant>& signal : told)
            values.push_back(signal.at(0).value<int32_t>());
        EXPECT_EQ(values, step.told);
        EXPECT_EQ(form.Edit1->text(), QString::fromLatin1(step.shown));
        EXPECT_EQ(form.CheckBox2->isChecked(), settings.DelayApplied());
    }
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("2147483647"));
}

TEST_F(OptionsDialog, EnterAndEscapeDoNotPressOk)
{
    ShowAndActivate(form);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // The key goes to the Ok button itself. Pressing Ok hides the window, so a window still
        // visible means the key did not press it.
        QTest::keyClick(form.Button1, key);
        EXPECT_TRUE(form.isVisible()) << "key " << key;
    }
}

TEST_F(OptionsDialog, ClosingHidesAndKeepsEveryValue)
{
    ShowAndActivate(form);
    form.CheckBox1->setChecked(false);
    form.Edit1->setText(QStringLiteral("12"));
    form.close();
    EXPECT_TRUE(form.isHidden());
    // Showing the window activates it again, which must not put the design values back.
    ShowAndActivate(form);
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("12"));
}

// The subtitle switch and the encoding list show the owner's values, whoever changed them, and
// hand the user's choices to it.
TEST_F(OptionsDialog, ShowsTheOwnersSubtitleValuesAndHandsItTheUsers)
{
    ShowAndActivate(form);
    QComboBox& encodings = *form.ComboBox1;
    settings.SetSubtitlesShown(false);
    EXPECT_FALSE(form.CheckBox1->isChecked());
    settings.SetEncoding(QStringLiteral("KOI8-R"));
    EXPECT_EQ(encodings.currentData().toString(), QStringLiteral("KOI8-R"));
    const int known = encodings.count();
    settings.SetEncoding(QStringLiteral("CP437")); // not in the list: joins it
    EXPECT_EQ(encodings.currentData().toString(), QStringLiteral("CP437"));
    EXPECT_EQ(encodings.count(), known + 1);

    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(settings.SubtitlesShown());
    encodings.setCurrentIndex(0);
    EXPECT_EQ(settings.Encoding(), QString()) << "Automatic";

    // The subtitle language: the system's first, then languages by their own names.
    QComboBox& languages = *form.ComboBox2;
    EXPECT_EQ(languages.itemText(0), QStringLiteral("From the system"));
    EXPECT_EQ(languages.currentIndex(), 0);
    EXPECT_GE(languages.findText(QStringLiteral("Polski")), 1);
    EXPECT_GE(languages.findText(QStringLiteral("English")), 1);
    settings.SetSubtitleLanguage(QStringLiteral("pl"));
    EXPECT_EQ(languages.currentText(), QStringLiteral("Polski"));
    settings.SetSubtitleLanguage(QStringLiteral("kl")); // not in the list: joins it
    EXPECT_EQ(languages.currentData().toString(), QStringLiteral("kl"));
    languages.setCurrentIndex(languages.findText(QStringLiteral("Deutsch")));
    EXPECT_EQ(settings.SubtitleLanguage(), QStringLiteral("de"));
    languages.setCurrentIndex(0);
    EXPECT_EQ(settings.SubtitleLanguage(), QString());
}

// The sound delay's box applies what is typed as it is typed; what is no whole number yet applies
// none, and a text that names the owner's delay stays as the user typed it.
TEST_F(OptionsDialog, TheSoundDelayBoxHandsTheOwnerEachTypedDelayAndFollowsIt)
{
    ShowAndActivate(form);
    QLineEdit& box = *form.Edit2;
    EXPECT_EQ(box.text(), QStringLiteral("0"));
    struct Typed
    {
        const char* text;
        int32_t ms;
    };
    const Typed typed[] = {{"-", 0},    {"-250", -250}, {"", 0},   {"+80", 80},
                           {"080", 80}, {"1.5", 0},     {"abc", 0}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClicks(&box, QString::fromLatin1(t.text));
        EXPECT_EQ(settings.SoundDelayMs(), t.ms);
        EXPECT_EQ(box.text(), QString::fromLatin1(t.text));
    }
    settings.ShiftSoundDelay(-100); // a key's step
    EXPECT_EQ(box.text(), QStringLiteral("-100"));
    EXPECT_EQ(form.CheckBox2->isChecked(), false) << "the subtitle delay is another value";
}

} // namespace
