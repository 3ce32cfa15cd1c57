#pragma once

#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class MovieLayouts;
struct PlayerState;
class UserPrompts;

// The options window: subtitles shown or hidden, the subtitle delay in frames, the choice
// between the 16:9 (letterbox) and 4:3 (pan and scan) fullscreen layouts, and the text encoding
// of subtitle files. It lives hidden from
// start-up to exit; closing it hides it, so every value set here lasts for the whole run. The
// subtitle delay reaches the subtitle engine through DelayChanged, shown or not.
class TForm4 : public QWidget
{
    Q_OBJECT
public:
    TForm4(PlayerState& state, MovieLayouts& layouts, UserPrompts& prompts, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;       // "Enable subtitles"
    QLabel* Label2 = nullptr;       // "Subtitle delay"
    QLabel* Label3 = nullptr;       // "Frames"
    QLabel* Label4 = nullptr;       // "Moviesize"
    QLabel* Label5 = nullptr;       // "16:9"
    QLabel* Label6 = nullptr;       // "4:3"
    QLabel* Label7 = nullptr;       // "Encoding"
    QCheckBox* CheckBox1 = nullptr; // the subtitles are shown
    QCheckBox* CheckBox2 = nullptr; // the subtitle delay is applied
    QLineEdit* Edit1 = nullptr;     // the subtitle delay in frames, unchecked text
    QCheckBox* CheckBox3 = nullptr; // 16:9 chosen
    QCheckBox* CheckBox4 = nullptr; // 4:3 chosen
    QComboBox* ComboBox1 = nullptr; // the subtitle encoding: "Automatic", then the code pages
    QPushButton* Button1 = nullptr; // "Ok"
    QPushButton* Button2 = nullptr; // "Fit to speech", or "Reset" while the subtitles are fitted

    // What the rest of the program reads from the window.
    bool SubtitlesEnabled() const;
    // The subtitle delay in frames that applies: Edit1's text through ConvertFrameNumber while
    // CheckBox2 is ticked; 0 while it is not, or while the text is no number (a half-typed delay
    // is no error).
    int32_t Delay() const;
    // The text encoding chosen for subtitle files, an iconv name; empty for "Automatic".
    QString Encoding() const;

    // The keyboard's changes: the boxes follow, as if the user had ticked and typed them.
    void SetSubtitlesEnabled(bool enabled);
    // Adds `frames` to the delay typed (a text that is no number counts as 0), within the 32-bit
    // range, and applies it.
    void ShiftDelay(int frames);
    // The subtitles are fitted (Button2 undoes the fit) or keep their own timing (it fits them).
    void ShowFitted(bool fitted);

    void FormActivate();
    void CheckBox1Click();
    void Edit1Enter();
    void CheckBox3Click();
    void CheckBox4Click();
    void Button1Click();

signals:
    // Delay() has changed: by the switch, the text or ShiftDelay; told once for each change.
    void DelayChanged(int32_t frames);
    // "Enable subtitles" was ticked or unticked: the subtitle label shows or hides.
    void SubtitlesEnabledChanged(bool enabled);
    // Another subtitle encoding was chosen (empty: "Automatic"); the subtitle file is read again.
    void EncodingChanged(const QString& name);
    // "Fit to speech" was pressed: the subtitles are to be fitted to the movie's speech, or the
    // fit undone.
    void FitToSpeechWanted();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void DelayMayHaveChanged();

    PlayerState& state_;
    MovieLayouts& layouts_;
    UserPrompts& prompts_;
    bool placed_ = false;
    int32_t delay_ = 0; // the last Delay() told
};
