#include "dialogs/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/PlayerState.h"
#include "core/UserPrompts.h"
#include "core/WindowPlacement.h"
#include "dialogs/DialogLook.h"
#include "playback/Layouts.h"
#include "playback/PlaybackSettings.h"
#include "subtitles/ConvertFrameNumber.h"
#include "subtitles/TextEncoding.h"

namespace {

QLabel* MakeLabel(QWidget* window, const char* name, const QString& text, QPoint place, bool navy)
{
    auto* label = new QLabel(text, window);
    label->setObjectName(QLatin1String(name));
    label->move(place);
    label->setMinimumHeight(13);
    label->adjustSize();
    if (navy) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, NavyColor());
        label->setPalette(palette);
    }
    return label;
}

QCheckBox* MakeCheckBox(QWidget* window, const char* name, QPoint place, bool ticked)
{
    auto* box = new QCheckBox(window);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(QRect(place, QSize(14, 14)));
    box->setTristate(false);
    box->setChecked(ticked);
    return box;
}

// The frames a delay text names; a text that is no number names none.
int32_t FramesOfText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    try {
        return ConvertFrameNumber(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } catch (const ConvertError&) {
        return 0;
    }
}

// The milliseconds a sound delay text names; a text that is no whole number (a half-typed "-", an
// empty box) names none.
int32_t MillisecondsOfText(const QString& text)
{
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    return ok ? ms : 0;
}

// The languages subtitles are most often downloaded in, each by its own name (as language choices
// are named for readers of every language), in the order of those names, with its code.
std::vector<std::pair<QString, QString>> SubtitleLanguageChoices()
{
    static constexpr const char* Codes[] = {"ar", "bg", "cs", "da", "de", "el", "en", "es", "et",
                                            "fa", "fi", "fr", "he", "hr", "hu", "id", "it", "ja",
                                            "ko", "lt", "lv", "nb", "nl", "pl", "pt", "ro", "ru",
                                            "sk", "sl", "sr", "sv", "th", "tr", "uk", "vi", "zh"};
    std::vector<std::pair<QString, QString>> choices;
    for (const char* code : Codes) {
        const QLocale language(QString::fromLatin1(code));
        // Qt names English by its American form ("American English").
        const QString own = language.language() == QLocale::English
                                ? QLocale::languageToString(QLocale::English)
                                : language.nativeLanguageName();
        choices.emplace_back(own.left(1).toUpper() + own.mid(1), QString::fromLatin1(code));
    }
    std::sort(choices.begin(), choices.end(),
              [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    return choices;
}

} // namespace

TForm4::TForm4(PlayerState& state, MovieLayouts& layouts, PlaybackSettings& settings, UserPrompts& prompts,
               QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), layouts_(layouts), settings_(settings), prompts_(prompts)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(tr("Zarvio options"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(ProgramFont());
    // The rows of the subtitle language, the sound delay and going on where a movie was left,
    // under the encoding's, make the window 72 pixels taller than the rows above them need.
    setFixedSize(276, 256);

    Image1 = MakeCoverBackground(this, prompts_);

    Label1 = MakeLabel(this, "Label1", tr("Enable subtitles"), {24, 56}, true);
    Label2 = MakeLabel(this, "Label2", tr("Subtitle delay"), {24, 80}, true);
    Label3 = MakeLabel(this, "Label3", tr("Frames"), {128, 80}, true);
    Label4 = MakeLabel(this, "Label4", tr("Moviesize"), {24, 104}, true);
    Label5 = MakeLabel(this, "Label5", QStringLiteral("16:9"), {120, 104}, false);
    Label6 = MakeLabel(this, "Label6", QStringLiteral("4:3"), {184, 104}, false);
    Label7 = MakeLabel(this, "Label7", tr("Encoding"), {24, 128}, true);
    Label10 = MakeLabel(this, "Label10", tr("Subtitle language"), {24, 152}, true);
    Label8 = MakeLabel(this, "Label8", tr("Sound delay"), {24, 176}, true);
    Label9 = MakeLabel(this, "Label9", tr("ms"), {168, 176}, true);
    Label11 = MakeLabel(this, "Label11", tr("Continue where I left off"), {44, 200}, true);
    // A label must end short of the control to its right, so the labels are condensed alike until
    // each one does rather than run under its box.
    const std::pair<QLabel*, int> rows[] = {{Label1, 104}, {Label2, 104}, {Label3, 168}, {Label4, 104},
                                            {Label5, 168}, {Label6, 276}, {Label7, 104}, {Label10, 104},
                                            {Label8, 104}, {Label9, 276}, {Label11, 268}};
    std::vector<std::pair<QString, int>> room;
    for (const auto& [label, limit] : rows)
        room.emplace_back(label->text(), limit - label->x() - 2);
    QFont labelFont = font();
    labelFont.setStretch(FittingStretch(labelFont, room));
    for (const auto& [label, limit] : rows) {
        label->setFont(labelFont);
        label->adjustSize();
    }

    CheckBox1 = MakeCheckBox(this, "CheckBox1", {104, 56}, settings_.SubtitlesShown());
    CheckBox2 = MakeCheckBox(this, "CheckBox2", {104, 80}, settings_.DelayApplied());
    CheckBox2->setAutoFillBackground(true);
    QPalette white = CheckBox2->palette();
    white.setColor(QPalette::Window, Qt::white);
    CheckBox2->setPalette(white);

    Edit1 = new QLineEdit(QString::number(settings_.DelayFrames()), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(168, 76, 41, 21);
    Edit1->installEventFilter(this);

    CheckBox3 =
        MakeCheckBox(this, "CheckBox3", {104, 104}, settings_.FullscreenLayout() == QLatin1String("16:9"));
    CheckBox5 = MakeCheckBox(this, "CheckBox5", {24, 200}, settings_.ContinueWhereLeft());
    CheckBox4 =
        MakeCheckBox(this, "CheckBox4", {168, 104}, settings_.FullscreenLayout() == QLatin1String("4:3"));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(104, 124, 163, 21);
    ComboBox1->addItem(tr("Automatic"), QString());
    for (const NamedTextEncoding& encoding : CommonTextEncodings())
        ComboBox1->addItem(QCoreApplication::translate("TextEncoding", encoding.Shown),
                           QString::fromLatin1(encoding.Name));
    ShowEncoding(settings_.Encoding());

    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(104, 148, 163, 21);
    ComboBox2->addItem(tr("From the system"), QString());
    for (const auto& [name, code] : SubtitleLanguageChoices())
        ComboBox2->addItem(name, code);
    ComboBox2->setToolTip(tr("Subtitle files found with a movie are taken in this language first"));
    ShowSubtitleLanguage(settings_.SubtitleLanguage());

    Edit2 = new QLineEdit(QString::number(settings_.SoundDelayMs()), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(104, 172, 57, 21);
    Edit2->setToolTip(tr("Later than the picture; negative: earlier (Ctrl+plus, Ctrl+minus)"));

    Button1 = new QPushButton(tr("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(200, 224, 67, 25);
    // Neither Enter nor Escape may press Ok: it would apply a layout the user did not ask for.
    Button1->setAutoDefault(false);
    Button1->setDefault(false);

    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // As wide as the longer of its two texts asks, with room at both ends ("An Sprache anpassen"
    // needs more than English does), and never so wide that it meets Ok; one width for both, so
    // that the button does not jump when the fit is made or undone.
    constexpr int TextRoom = 10;
    const QFontMetrics metrics(Button2->font());
    const int textWidth =
        std::max(metrics.horizontalAdvance(tr("Fit to speech")), metrics.horizontalAdvance(tr("Reset")));
    Button2->setGeometry(24, 224, std::clamp(textWidth + 2 * TextRoom, 120, Button1->x() - 8 - 24), 25);
    ShowFitted(false);
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &TForm4::FitToSpeechWanted);

    // The labels are widgets of their own beside their controls: each names its control, for a
    // screen reader, and the delay boxes say their units as well.
    const auto names = [](QLabel* label, QWidget* control, const QString& name) {
        label->setBuddy(control);
        control->setAccessibleName(name);
    };
    const auto withUnit = [](const QLabel* label, const QLabel* unit) {
        return label->text() + QStringLiteral(" (") + unit->text() + QStringLiteral(")");
    };
    names(Label1, CheckBox1, Label1->text());
    names(Label2, CheckBox2, Label2->text());
    names(Label3, Edit1, withUnit(Label2, Label3));
    names(Label5, CheckBox3, Label4->text() + QStringLiteral(" ") + Label5->text());
    names(Label6, CheckBox4, Label4->text() + QStringLiteral(" ") + Label6->text());
    names(Label7, ComboBox1, Label7->text());
    names(Label10, ComboBox2, Label10->text());
    names(Label8, Edit2, withUnit(Label8, Label9));
    names(Label11, CheckBox5, Label11->text());

    setTabOrder(Button1, Edit1);
    setTabOrder(Edit1, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, CheckBox3);
    setTabOrder(CheckBox3, CheckBox4);
    setTabOrder(CheckBox4, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Edit2);
    setTabOrder(Edit2, CheckBox5);
    setTabOrder(CheckBox5, Button2);
    // Ok takes the focus at the first activation, so that opening the dialog does not enter the
    // delay box and untick the delay.
    Button1->setFocus();

    // toggled, not clicked: the partner box unticked by CheckBox3Click or CheckBox4Click gets its
    // handler run as well, as every change of a tick does.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this] { RunHandler(prompts_, [this] { CheckBox1Click(); }); });
    connect(CheckBox3, &QCheckBox::toggled, this,
            [this] { RunHandler(prompts_, [this] { CheckBox3Click(); }); });
    connect(CheckBox4, &QCheckBox::toggled, this,
            [this] { RunHandler(prompts_, [this] { CheckBox4Click(); }); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { RunHandler(prompts_, [this] { Button1Click(); }); });
    connect(CheckBox2, &QCheckBox::toggled, &settings_, &PlaybackSettings::SetDelayApplied);
    connect(CheckBox5, &QCheckBox::toggled, &settings_, &PlaybackSettings::SetContinueWhereLeft);
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { settings_.SetDelayFrames(FramesOfText(text)); });
    connect(Edit2, &QLineEdit::textChanged, this,
            [this](const QString& text) { settings_.SetSoundDelayMs(MillisecondsOfText(text)); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { settings_.SetEncoding(ComboBox1->currentData().toString()); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this,
            [this] { settings_.SetSubtitleLanguage(ComboBox2->currentData().toString()); });

    // The owner's changes, whoever made them. A box set to what it shows already tells nothing, and
    // the owner is told nothing of a value it has: no change comes back round.
    connect(&settings_, &PlaybackSettings::SubtitlesShownChanged, CheckBox1, &QCheckBox::setChecked);
    connect(&settings_, &PlaybackSettings::DelayAppliedChanged, CheckBox2, &QCheckBox::setChecked);
    connect(&settings_, &PlaybackSettings::ContinueWhereLeftChanged, CheckBox5, &QCheckBox::setChecked);
    connect(&settings_, &PlaybackSettings::DelayFramesChanged, this, &TForm4::ShowDelayFrames);
    connect(&settings_, &PlaybackSettings::EncodingChanged, this, &TForm4::ShowEncoding);
    connect(&settings_, &PlaybackSettings::SubtitleLanguageChanged, this, &TForm4::ShowSubtitleLanguage);
    connect(&settings_, &PlaybackSettings::SoundDelayChanged, this, &TForm4::ShowSoundDelay);
}

// As the frame delay's box: a text that names the delay already stays as typed ("+100", "050").
void TForm4::ShowSoundDelay(int32_t ms)
{
    if (MillisecondsOfText(Edit2->text()) != ms)
        Edit2->setText(QString::number(ms));
}

// A text that names the delay already stays as typed ("$19", "025", "-" for 0): only another delay
// is written over it.
void TForm4::ShowDelayFrames(int32_t frames)
{
    if (FramesOfText(Edit1->text()) != frames)
        Edit1->setText(QString::number(frames));
}

// An encoding the list does not know (a store's, from another version) joins it rather than be
// shown as another.
void TForm4::ShowEncoding(const QString& name)
{
    int index = ComboBox1->findData(name);
    if (index < 0) {
        ComboBox1->addItem(name, name);
        index = ComboBox1->count() - 1;
    }
    ComboBox1->setCurrentIndex(index);
}

// As the encoding: a language the list does not know joins it, by its code.
void TForm4::ShowSubtitleLanguage(const QString& code)
{
    int index = ComboBox2->findData(code);
    if (index < 0) {
        ComboBox2->addItem(code, code);
        index = ComboBox2->count() - 1;
    }
    ComboBox2->setCurrentIndex(index);
}

void TForm4::FormActivate()
{
    const bool fullscreen = state_.IsFullscreen;
    CheckBox3->setEnabled(fullscreen);
    CheckBox4->setEnabled(fullscreen);
}

void TForm4::CheckBox1Click()
{
    // The movie window hides only the label: the band stays, and the subtitle engine goes on
    // writing the hidden label, so ticking the box again shows the current subtitle.
    settings_.SetSubtitlesShown(CheckBox1->isChecked());
}

void TForm4::Edit1Enter()
{
    CheckBox2->setChecked(false);
}

void TForm4::CheckBox3Click()
{
    if (CheckBox3->isChecked())
        CheckBox4->setChecked(false);
    KeepLayout();
}

void TForm4::CheckBox4Click()
{
    if (CheckBox4->isChecked())
        CheckBox3->setChecked(false);
    KeepLayout();
}

// The ticks as they stand once both boxes were set: the unticked partner told first.
void TForm4::KeepLayout()
{
    settings_.SetFullscreenLayout(CheckBox3->isChecked()   ? QStringLiteral("16:9")
                                  : CheckBox4->isChecked() ? QStringLiteral("4:3")
                                                           : QString());
}

void TForm4::Button1Click()
{
    // IsFullscreen outlives a closed movie window; the empty movie name is what stops a layout then.
    if (!state_.MovieFileName.empty() && state_.IsFullscreen) {
        if (CheckBox3->isChecked())
            layouts_.ApplyLetterboxLayout();
        if (CheckBox4->isChecked())
            layouts_.ApplyPanAndScanLayout();
    }
    close();
}

bool TForm4::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        RunHandler(prompts_, [this] { FormActivate(); });
    return QWidget::event(event);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusIn) {
        // The box is entered when the focus moves to it inside the window. Coming back to the
        // window, or out of a popup menu, returns the focus it already had: that is no entering.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            RunHandler(prompts_, [this] { Edit1Enter(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm4::showEvent(QShowEvent* event)
{
    if (!placed_ && !event->spontaneous()) {
        CentreOnScreen(this);
        placed_ = true;
    }
    QWidget::showEvent(event);
}

void TForm4::ShowFitted(bool fitted)
{
    Button2->setText(fitted ? tr("Reset") : tr("Fit to speech"));
    Button2->setToolTip(fitted ? tr("Gives the subtitles their own timing again (Y)")
                               : tr("Fits the subtitles to the movie's speech (Y)"));
}
