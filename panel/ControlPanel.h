#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QWidget>
#include <array>

class QLabel;
class TDisplaySwitcher;
class TPicShow;
class ChapterTicks;
class PositionSlider;
class VolumeSlider;
struct PlayerState;
class MovieLayouts;
class MovieOperations;
class PlaybackSettings;
class SubtitleEngine;
class TMediaPlayer;
class TMidiMixer;
class UserPrompts;
class WindowSystem;

// The control panel: the program's main window, 400 x 190, borderless, its whole face a JPEG
// skin. A cover opens into nine picture buttons; closing the window ends the program. The movie
// engine, the mixer component, the subtitle engine and the movie operations come from start-up; the
// panel forwards its buttons to them and shows what the movie operations report. The volume is the
// playback owner's: the knob tells it what it writes and hears, and shows what others set.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    TForm1(PlayerState& state, TMediaPlayer& player, TMidiMixer& mixer, PlaybackSettings& settings,
           SubtitleEngine& subtitles, MovieOperations& movies, MovieLayouts& layouts, UserPrompts& prompts,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The information area's values. A size that is not valid means the movie has no picture.
    void ShowMovieName(const QString& name);
    void ShowMovieSize(QSize size);
    // The length as a time and in frames ("1:32:10 · 138250 frames"); only in frames when the
    // frame rate is not known.
    void ShowLength(int32_t frames, double frameRate);
    void ShowSubtitleName(const QString& name);
    // The sound track that plays, beside the length, when the movie has several; empty: none shown.
    void ShowSoundTrack(const QString& name);
    // The speed the movie plays at, beside the size while it is not the movie's own.
    void ShowSpeed(double speed);
    // Marks where the movie's chapters begin on the position slider's track; none: no marks.
    void MarkChapters(const QList<int32_t>& frames);
    // Puts "-" back into the movie's values: name, size, length, subtitle file and position.
    void ClearMovieInfo();
    // Makes the panel visible and brings it to the front, or hides it.
    void BringBack();
    void HideAway();
    // Lights the transport button that matches what the movie engine does now: Play while it
    // plays, Pause while it is paused, neither otherwise; and the fullscreen button while the
    // movie is fullscreen.
    void ShowTransportState();

    void FormCreate();
    // The playback clock's ticks: the position slider follows the movie, and the subtitle band
    // shows what belongs to its position (true while lines are left to pass over).
    void Timer1Timer();
    bool Timer2Timer();

    void PicShow1Click();
    void PicShow1Complete();
    void PicShow2Complete();

    void PlaybuttonMouseDown();
    void PlaybuttonMouseUp();
    void PausebuttonMouseDown();
    void PausebuttonMouseUp();
    void StopbuttonMouseDown();
    void StopbuttonMouseUp();
    void EjectbuttonMouseDown();
    void EjectbuttonMouseUp();
    void fullscreenbuttonMouseDown();
    void fullscreenbuttonMouseUp();
    void HidebuttonMouseDown();
    void HidebuttonMouseUp();
    void InfobuttonMouseDown();
    void InfobuttonMouseUp();
    void OptionsbuttonMouseDown();
    void OptionsbuttonMouseUp();
    void QuitbuttonMouseDown();
    void QuitbuttonMouseUp();

    // What the keyboard asks of the panel: Eject's open sequence without the button, and the
    // Quit button's outro.
    void OpenMovie();
    void Quit();
    // The Hide, Info and Options buttons' actions without the buttons.
    void HidePlayer();
    void ShowInformation();
    void ShowOptions();
    // The volume knob moved by `steps` key steps (negative: down), and the volume written.
    void StepVolume(int steps);
    // The looks after a movie was opened, by Eject or otherwise: Play lit, the information area
    // and the position slider shown, the panel in front.
    // `toFront`: and the panel in front; a movie handed by a second start keeps its window in front.
    void ShowOpenedMovie(bool toFront = true);

    // The title strip's press: the window system's own move where the program's moves are not
    // honoured, otherwise a drag that the strip's moves and release follow.
    void Image6MouseDown(QPoint point);
    // The title strip's drag takes the pointer's place on the screen, not in the moving window.
    void Image6MouseMove(QPoint globalPoint);
    void Image6MouseUp(QPoint globalPoint);

    // The window system the title strip's drag asks; the platform's unless a test hands another.
    void UseWindowSystem(WindowSystem& windows);

signals:
    // The main window has closed: the program ends.
    void Closed();
    // The Info and Options buttons ask for the about and the options window.
    void AboutWanted();
    void OptionsWanted();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage Skin(const QString& picture) const;
    QLabel* MakeImage(const char* name, const char* picture, QRect place);
    void MoveOnScreen(QPoint place, QPoint pointer);
    QLabel* MakeInfoLabel(const char* name, const QString& text, QRect geometry, QLabel* caption = nullptr);
    TPicShow* MakeButton(const char* name, const char* picture, QRect geometry, const QString& action,
                         const QString& hint, void (TForm1::*pressed)(), void (TForm1::*released)());
    void MakeSkin();
    void MakeCaption();
    void MakeButtons();
    void MakeInformationArea();

    // Handlers run inside the error guard: an error ends the handler and shows the error box.
    void Guarded(void (TForm1::*handler)());

    void DarkenPlayAndPause();
    void OpenSequence();
    void RevealInformationArea();
    void HidePanel();
    void Outro();
    // The nine buttons and the volume slider, in the order the intro shows them.
    std::array<QWidget*, 11> ButtonsAndVolume() const;

    // The panel's controls, named as the skin and the tests know them (objectName): the rest of the
    // program calls the panel's verbs, never its controls.
    TDisplaySwitcher* DisplaySwitcher1 = nullptr;

    // From the bottom of the drawing order to the top.
    TPicShow* PicShow2 = nullptr; // outro: the opened panel wipes back into the cover
    QLabel* Image6 = nullptr;     // title strip, left part: the drag handle
    QLabel* Image7 = nullptr;
    QLabel* Image8 = nullptr;
    QLabel* Image9 = nullptr;  // left body, backdrop of the information area
    QLabel* Caption = nullptr; // "movie player" under the title, in the user's language
    QLabel* Image10 = nullptr;
    QLabel* Image11 = nullptr;
    QLabel* Image12 = nullptr;
    QLabel* Image13 = nullptr;
    TPicShow* PicShow1 = nullptr; // intro, then the backdrop of the buttons

    TPicShow* Playbutton = nullptr;
    TPicShow* Pausebutton = nullptr;
    TPicShow* Stopbutton = nullptr;
    TPicShow* Ejectbutton = nullptr;
    TPicShow* fullscreenbutton = nullptr;
    TPicShow* Hidebutton = nullptr;
    TPicShow* Infobutton = nullptr;
    TPicShow* Optionsbutton = nullptr;
    TPicShow* Quitbutton = nullptr;

    // The information area: captions and the value labels the movie operations fill.
    QLabel* Label1 = nullptr; // movie file name
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr; // length
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr; // native size
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr; // position
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr; // subtitle file name

    QLabel* Image14 = nullptr; // position slider track
    QLabel* Image2 = nullptr;  // position slider knob
    QLabel* Image1 = nullptr;  // volume slider track
    QLabel* Image3 = nullptr;  // volume slider knob

    PositionSlider* PositionSlider1 = nullptr;
    ChapterTicks* ChapterTicks1 = nullptr; // over the position slider's track
    VolumeSlider* VolumeSlider1 = nullptr;

    PlayerState& state_;
    TMediaPlayer& player_;
    SubtitleEngine& subtitles_;
    MovieOperations& movies_;
    MovieLayouts& layouts_;
    UserPrompts& prompts_;
    WindowSystem* windowSystem_;
    // The length's row: the length, and the sound track that plays when there are several.
    void ShowLengthRow();
    void ShowSizeRow();
    QString lengthText_ = QStringLiteral("-");
    QString sizeText_ = QStringLiteral("-");
    double speed_ = 1;
    QString soundTrack_;
};
