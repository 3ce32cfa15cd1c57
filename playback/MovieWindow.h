#pragma once

#include <QMargins>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BoxPlacement.h"
#include "subtitles/SubtitleFormats.h"

class PictureNote;
class QLabel;
class QMenu;
class QAction;

// The movie window: the engine draws the picture into its client area, and the black subtitle
// band (Panel1) spans its bottom edge with the subtitle label (Label1) filling it. It shows what
// it is told and says what the user did: start-up connects its signals to the parts that act.
class QTimer;

class TForm2 : public QWidget
{
    Q_OBJECT
public:
    enum class TBorderStyle { bsNone, bsSingle };

    explicit TForm2(QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr; // the subtitle band, 73 pixels high at design
    QLabel* Label1 = nullptr;  // the subtitle label, white on black, centred lines from the top
    QMenu* PopupMenu1 = nullptr;
    QAction* Default1 = nullptr;
    QAction* N431 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Optionsonlyavailableinfullscreenmode1 = nullptr;
    QMenu* PopupMenu = nullptr;       // the menu a right click opens
    QAction* GoToTime = nullptr;      // in both menus: asks for a time to go to
    QAction* NextMovie = nullptr;     // in both menus: the play list's next movie
    QAction* PreviousMovie = nullptr; // and its previous one
    QAction* FitToSpeech = nullptr;   // in both menus: fits the subtitles to the speech, or undoes it
    QAction* SaveFitted = nullptr;    // in both menus: saves the fitted subtitles; only after a fit
    QAction* Screenshot = nullptr;    // in both menus: saves the picture shown
    QAction* Deinterlace = nullptr;   // in both menus, checked while interlaced frames are deinterlaced
    // Submenus of both right-click menus: the movie's sound tracks, and its subtitles (the subtitle
    // file and the movie's own tracks).
    QMenu* SpeedMenu = nullptr;     // in both menus: faster, slower, the movie's own speed
    QMenu* SoundLineMenu = nullptr; // in both menus: mute, the sound later or earlier
    QAction* Mute = nullptr;        // in its menu, checked while the sound is off
    QMenu* SoundMenu = nullptr;
    QMenu* SubtitleMenu = nullptr;
    QMenu* ChapterMenu = nullptr; // in both menus: the movie's chapters, when it has any
    QMenu* RecentMenu = nullptr;  // in both menus: the movies played last, and "Clear recent"
    QAction* LoopStep = nullptr;  // in both menus: the A-B loop's next step

    void SetBorderStyle(TBorderStyle style);
    TBorderStyle BorderStyle() const { return borderStyle_; }

    int BandHeight() const;
    void SetBandHeight(int height);

    // What the band shows now: the subtitles' bytes, in the markup of their format, stacked in
    // the order given; none clears it. The one way text reaches the label, whatever it comes
    // from. Texts equal to the ones shown last are not laid out again. A text too big for the
    // band at the subtitle font size is shown in a smaller size that fits, and what no size could
    // show is cut (ShowSubtitleMarkup).
    void ShowSubtitles(const std::vector<std::string_view>& texts, SubtitleFormat format);
    // One subtitle alone.
    void ShowSubtitle(std::string_view bytes, SubtitleFormat format = SubtitleFormat::FrameBased);

    // The right-click menu: the fullscreen layouts' choice, once a fullscreen layout was used, or
    // the note that there is nothing to choose in the windowed layout.
    void UseFullscreenMenu();
    void UseWindowedMenu();
    // What the track submenus offer, the chosen entry checked (-1: none); an empty list hides its
    // submenu.
    void ShowSoundTracks(const QStringList& names, int chosen);
    void ShowSubtitleTracks(const QStringList& names, int chosen);
    void ShowChapters(const QStringList& names, int current);
    // The recent movies' paths, newest first; the submenu names each by its file name.
    void ShowRecent(const QStringList& paths);
    // The loop's entry says what choosing it does next; checked while the movie loops.
    void ShowLoopStep(const QString& text, bool looping);

    // Going fullscreen remembers where the bordered window stood, so that the next single border
    // puts it back there rather than at the screen's corner.
    void RememberWindowedPlace();

    // The window manager's frame around the client area of the bordered window: its title bar and
    // borders as last measured on the shown window, none before it was ever framed.
    QMargins FrameMargins() const { return frameMargins_.value_or(QMargins()); }

    // For a file of sound alone: what it is and how far it has played (SoundOnlyView), white on the
    // black above the band; an empty text shows nothing (a movie with a picture).
    void ShowSoundOnly(const QString& text);
    QString SoundOnlyText() const;

    // A short line in the picture's top-left corner for about two seconds: what a key did, or
    // information that needs no answer. A new note replaces the one shown and is shown its whole
    // time. It lies on the part of the picture above the band, never on the band.
    void ShowNote(const QString& text);
    QString NoteText() const; // empty when no note is shown

    // The speed and the sound as they are, in their submenus' titles ("Speed (1,1x)", "Sound
    // (200 ms later)") and the mute's check; an empty speed is the movie's own.
    void ShowSpeed(const QString& speed);
    void ShowSound(int32_t delayMs, bool muted);

    // Where the layouts put the picture in the client area: the engine's display rectangle, which
    // may reach past the window's edges; empty for a movie without a picture.
    void SetPictureRect(const QRect& rect);
    // The part of the picture the window shows above the band; without a picture, the black
    // above the band.
    QRect VisiblePicture() const;
    // Where the shown window and its picture are on the screen, for the boxes that must not hide
    // them; none while the window is hidden or minimised.
    std::optional<MovieOnScreen> OnScreen() const;

    // Shows or hides the subtitles' label; the band stays, and the engine goes on writing the
    // hidden label, so showing it again shows the current subtitle.
    void SetSubtitlesVisible(bool visible);

    int SubtitleFontSize() const; // points, as the layouts set it (a text may be shown smaller)
    void SetSubtitleFontSize(int points);

    // The window system's fullscreen state, which the fullscreen layouts use on every platform, so
    // that window managers and compositors treat the window as fullscreen and keep it over their
    // own panels. The window is given `expected` (the screen's size, as far as the program knows)
    // until the window system sizes it; its size then is the window system's choice, which
    // FullScreenResized reports. A single border takes the window out of that state again.
    void ShowFullScreen(QSize expected);
    // Runs `then` once the shown window is on the screen (at once when it is, or when it is not
    // shown), and after OnScreenLimitMs at the latest. A window manager that is still mapping the
    // bordered window loses a borderless one made anew in that moment: it is never mapped.
    void WhenOnScreen(std::function<void()> then);
    static constexpr int OnScreenLimitMs = 2000;
    bool IsFullScreen() const { return windowState().testFlag(Qt::WindowFullScreen); }

    // Outer size as the layouts mean it: for a bordered window the client area is width x height
    // of the picture plus band, the window manager's frame comes on top. A maximised window is
    // given that size too. The user may then resize it, down to MinimumResizedPicture above the
    // band (or the size given, when that is smaller).
    void SetClientSize(int width, int height);
    static constexpr QSize MinimumResizedPicture{160, 90};

    void FormCreate();
    void FormClick();
    void Default1Click();
    void N431Click();

    // The first showing centres the window on the screen at its size of that moment, never above
    // or left of the screen's edge; from then on it stays where it is put.
    void setVisible(bool visible) override;

signals:
    void Clicked();             // a left click on the picture or the black around it, not doubled
    void DoubleClicked();       // a left double click there
    void LetterboxChosen();     // "16:9 (or default)" from the right-click menu
    void PanAndScanChosen();    // "4:3 (Pan and Scan)" from the right-click menu
    void Closing();             // the user closes the window, which only hides it
    void GoToTimeWanted();      // "Go to time..." from the right-click menu
    void NextMovieWanted();     // "Next movie" from the right-click menu
    void PreviousMovieWanted(); // "Previous movie" from the right-click menu
    void FitToSpeechWanted();   // "Fit subtitles to speech" from the right-click menu
    void SaveFittedWanted();    // "Save fitted subtitles as..." from the right-click menu
    // "Save screenshot" from the right-click menu, and "Deinterlace" switched there.
    void ScreenshotWanted();
    void DeinterlaceWanted(bool on);
    // An entry of the sound track submenu, or of the subtitle submenu.
    // From the "Speed" submenu: one step faster (1), slower (-1), or the movie's own speed (0).
    void SpeedWanted(int step);
    // From the "Sound" submenu: the sound one step later (1) or earlier (-1), or muted or not.
    void SoundDelayWanted(int step);
    void MuteWanted(bool muted);
    void SoundTrackChosen(int index);
    void SubtitleTrackChosen(int index);
    void ChapterChosen(int index);
    // An entry of the recent movies, by its index in the list last shown.
    void RecentChosen(int index);
    void ClearRecentWanted();
    void LoopStepWanted(); // the loop's entry of the right-click menu
    // The bordered window's frame was measured for the first time, or measured different: the
    // window manager framed it after it was shown, or framed it anew.
    void FrameMarginsChanged();
    // The window system gave the borderless (fullscreen) window a new size.
    void FullScreenResized();
    // The bordered window has a new size: a layout gave it, or the user dragged an edge or
    // maximised it.
    void WindowResized();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void RunWhenOnScreen();

    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    std::vector<std::function<void()>> onScreen_; // wait for the window to be on the screen, in order
    QTimer* onScreenLimit_ = nullptr;
    QLabel* soundLabel_ = nullptr; // over the black above the band, for a file of sound alone
    PictureNote* note_ = nullptr;  // over the picture's corner, for a moment
    QRect pictureRect_;
    QTimer* clickWait_ = nullptr; // a click is a click once no second one made it a double click
    bool doubleClicked_ = false;  // the release that ends a double click is no click of its own
    int bandHeight_ = 73;
    void FitSubtitle();
    void MakeSpeedMenu();
    void MakeRecentMenu();
    void MakeSoundMenu();
    void MakeTrackMenus();
    void ListTracks(QMenu* menu, const QStringList& names, int chosen, void (TForm2::*chosenSignal)(int));

    std::vector<std::string> subtitleBytes_; // as shown last, each only as far as it can be shown
    SubtitleFormat subtitleFormat_ = SubtitleFormat::FrameBased;
    int subtitlePoints_ = 23;
    bool shownBefore_ = false;
    std::optional<QPoint> reshowAt_;       // a visible window whose border changed: shown again once sized
    std::optional<QPoint> windowedPlace_;  // the frame's corner before the last fullscreen layout
    std::optional<QMargins> frameMargins_; // the bordered window's frame, once measured
};
