#pragma once

#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class MovieLayouts;
class PlaybackSettings;
struct PlayerState;
class UserPrompts;

// The options window: subtitles shown or hidden, the subtitle delay in frames, the choice
// between the 16:9 (letterbox) and 4:3 (pan and scan) fullscreen layouts, the text encoding
// of subtitle files, the language subtitle files are chosen in, and the sound delay in milliseconds. It lives
// hidden from start-up to exit; closing it hides it.
//
// The subtitle values and the sound delay are the playback owner's: the boxes show them, follow each change
// of them (a key's, the fit's), and hand each change the user makes to the owner. The layout choice is the
// window's own, applied by Ok.
class TForm4 : public QWidget
{
    Q_OBJECT
public:
    TForm4(PlayerState& state, MovieLayouts& layouts, PlaybackSettings& settings, UserPrompts& prompts,
           QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;       // "Enable subtitles"
    QLabel* Label2 = nullptr;       // "Subtitle delay"
    QLabel* Label3 = nullptr;       // "Frames"
    QLabel* Label4 = nullptr;       // "Moviesize"
    QLabel* Label5 = nullptr;       // "16:9"
    QLabel* Label6 = nullptr;       // "4:3"
    QLabel* Label7 = nullptr;       // "Encoding"
    QLabel* Label8 = nullptr;       // "Sound delay"
    QLabel* Label9 = nullptr;       // "ms"
    QLabel* Label10 = nullptr;      // "Subtitle language"
    QLabel* Label11 = nullptr;      // "Continue where I left off"
    QCheckBox* CheckBox1 = nullptr; // the subtitles are shown
    QCheckBox* CheckBox2 = nullptr; // the subtitle delay is applied
    // The subtitle delay in frames, unchecked text: through ConvertFrameNumber, a text that is no
    // number (a half-typed delay is no error) sets a delay of 0.
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox3 = nullptr; // 16:9 chosen
    QCheckBox* CheckBox4 = nullptr; // 4:3 chosen
    QCheckBox* CheckBox5 = nullptr; // each movie goes on where it was left
    QComboBox* ComboBox1 = nullptr; // the subtitle encoding: "Automatic", then the code pages
    // The language subtitle files are chosen in: "From the system", then languages by their names.
    QComboBox* ComboBox2 = nullptr;
    // The sound delay in milliseconds, applied as it is typed; a text that is no whole number
    // sets none.
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr; // "Ok"
    QPushButton* Button2 = nullptr; // "Fit to speech", or "Reset" while the subtitles are fitted

    // The subtitles are fitted (Button2 undoes the fit) or keep their own timing (it fits them).
    void ShowFitted(bool fitted);

    void FormActivate();
    void CheckBox1Click();
    void Edit1Enter();
    void CheckBox3Click();
    void CheckBox4Click();
    void KeepLayout();
    void Button1Click();

signals:
    // "Fit to speech" was pressed: the subtitles are to be fitted to the movie's speech, or the
    // fit undone.
    void FitToSpeechWanted();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowDelayFrames(int32_t frames);
    void ShowEncoding(const QString& name);
    void ShowSubtitleLanguage(const QString& code);
    void ShowSoundDelay(int32_t ms);

    PlayerState& state_;
    MovieLayouts& layouts_;
    PlaybackSettings& settings_;
    UserPrompts& prompts_;
    bool placed_ = false;
};
