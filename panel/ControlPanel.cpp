#include "panel/ControlPanel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "core/DisplaySwitcher.h"
#include "core/Drag.h"
#include "core/ErrorBox.h"
#include "core/PanelGeometry.h"
#include "core/PlayerState.h"
#include "core/ProgramFont.h"
#include "core/UserPrompts.h"
#include "core/Version.h"
#include "core/WindowPlacement.h"
#include "core/WindowSystem.h"
#include "panel/FocusRing.h"
#include "panel/JpegImage.h"
#include "panel/PicShow.h"
#include "panel/Sounds.h"
#include "playback/ChapterTicks.h"
#include "playback/Layouts.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieOperations.h"
#include "playback/MovieTime.h"
#include "playback/PlaybackNotes.h"
#include "playback/PlaybackSettings.h"
#include "playback/PositionSlider.h"
#include "subtitles/SubtitleEngine.h"
#include "volume/MidiMixer.h"
#include "volume/VolumeSlider.h"

namespace {

constexpr int TransitionDelay = 20; // ms per step of the intro and outro

void Start(TPicShow* control)
{
    control->StartTransition();
}

void Look(TPicShow* control, int progress)
{
    control->SetProgress(progress);
}

// Start, then the lit look: the look of a pressed button.
void LightUp(TPicShow* button)
{
    Start(button);
    Look(button, 100);
}

// Start, then the normal look: the look of a released button. On a control never started the
// progress alone would be ignored and the start sets 0 anyway, so the order never matters.
void PutOut(TPicShow* button)
{
    Start(button);
    Look(button, 0);
}

// The cover with its invitation written on it as a button face, so that a first-time user sees
// where to click without waiting for the tooltip.
QImage WithInvitation(QImage cover, const QString& words)
{
    QPainter painter(&cover);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = cover.deviceIndependentSize();
    const QRectF face(12, size.height() / 2 - 26, size.width() - 24, 52);
    painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawRoundedRect(face, 8, 8);
    QFont font = ProgramFont();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(face.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, words);
    return cover;
}

} // namespace

TForm1::TForm1(PlayerState& state, TMediaPlayer& player, TMidiMixer& mixer, PlaybackSettings& settings,
               SubtitleEngine& subtitles, MovieOperations& movies, MovieLayouts& layouts,
               UserPrompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), state_(state), player_(player),
      subtitles_(subtitles), movies_(movies), layouts_(layouts), prompts_(prompts),
      windowSystem_(&PlatformWindowSystem())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zarvio V") + QLatin1String(ZarvioVersion));
    setFixedSize(PanelGeometry::Window);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(111, 119, 111));
    setPalette(colours);
    setFont(ProgramFont());
    // The title with the version is for the window list; a screen reader names the program.
    setAccessibleName(QStringLiteral("Zarvio"));

    DisplaySwitcher1 = new TDisplaySwitcher(this);
    // Children paint in creation order, so this is the drawing order, bottom to top.
    MakeSkin();
    MakeButtons();
    MakeInformationArea();
    Image14 = MakeImage("Image14", "position_track", PanelGeometry::PositionTrack);
    Image2 = MakeImage("Image2", "position_knob", PanelGeometry::PositionKnob);
    Image1 = MakeImage("Image1", "volume_track", PanelGeometry::VolumeTrack);
    Image3 = MakeImage("Image3", "volume_knob", PanelGeometry::VolumeKnob);
    for (QLabel* hidden : {Image14, Image2, Image1, Image3})
        hidden->hide();
    // The knobs follow the buttons in the keyboard's order; their sliders are their children, where
    // a screen reader's view of the knob finds the value.
    for (QLabel* knob : {Image2, Image3}) {
        knob->setFocusPolicy(Qt::TabFocus);
        new FocusRing(knob);
    }
    PositionSlider1 = new PositionSlider(state_, player_, subtitles_, prompts_, Image2, Label8, Image2);
    PositionSlider1->setObjectName(QStringLiteral("PositionSlider1"));
    ChapterTicks1 = new ChapterTicks(state_, Image14);
    connect(PositionSlider1, &PositionSlider::Sought, this, &TForm1::ShowTransportState);
    PositionSlider1->UseTrack(Image14);
    connect(PositionSlider1, &PositionSlider::PlaceChosen, &movies_, &MovieOperations::GoToFrame);
    VolumeSlider1 = new VolumeSlider(state_, Image3, mixer, prompts_);
    // The mixer's volume at start is the one heard, and the owner's from then on; without an
    // output volume the knob keeps its place.
    if (const std::optional<uint32_t> heard = VolumeSlider1->MixerVolume())
        settings.SetVolume(*heard);
    connect(VolumeSlider1, &VolumeSlider::VolumeSet, &settings, &PlaybackSettings::SetVolume);
    connect(&settings, &PlaybackSettings::VolumeChanged, VolumeSlider1, &VolumeSlider::ShowVolume);
    if (const std::optional<bool> heard = VolumeSlider1->MixerMuted())
        settings.SetMuted(*heard);
    else
        VolumeSlider1->ShowMuted(settings.Muted());
    connect(VolumeSlider1, &VolumeSlider::MuteSet, &settings, &PlaybackSettings::SetMuted);
    connect(&settings, &PlaybackSettings::MutedChanged, VolumeSlider1, &VolumeSlider::ShowMuted);
    connect(&settings, &PlaybackSettings::SpeedChanged, this, &TForm1::ShowSpeed);
    speed_ = settings.Speed();

    // What the movie operations measure and do, the information area and the buttons show.
    connect(&movies_, &MovieOperations::MovieNamed, this, &TForm1::ShowMovieName);
    connect(&movies_, &MovieOperations::MovieMeasured, this, &TForm1::ShowMovieSize);
    connect(&movies_, &MovieOperations::LengthMeasured, this, &TForm1::ShowLength);
    connect(&movies_, &MovieOperations::SubtitlesDropped, this,
            [this] { ShowSubtitleName(QStringLiteral("-")); });
    connect(&movies_, &MovieOperations::PanelWanted, this, &TForm1::BringBack);
    connect(&movies_, &MovieOperations::MovieClosed, this, &TForm1::ClearMovieInfo);
    connect(&movies_, &MovieOperations::TransportChanged, this, &TForm1::ShowTransportState);
    connect(&player_, &TMediaPlayer::Sought, this, &TForm1::ShowTransportState);

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::MakeSkin()
{
    const QImage cover = Skin(QStringLiteral("cover"));
    const QImage opened = Skin(QStringLiteral("panel"));

    PicShow2 = new TPicShow(this);
    PicShow2->setObjectName(QStringLiteral("PicShow2"));
    PicShow2->setGeometry(PanelGeometry::Door);
    PicShow2->SetBgPicture(opened);
    PicShow2->SetPicture(cover);
    PicShow2->SetStyle(TPicShow::WipeFromLeft);
    PicShow2->SetDelay(TransitionDelay);
    connect(PicShow2, &TPicShow::OnComplete, this, [this] { Guarded(&TForm1::PicShow2Complete); });

    Image6 = MakeImage("Image6", "title_left", PanelGeometry::TitleLeft);
    Image6->setToolTip(tr("Drag window here..."));
    Image6->installEventFilter(this);
    Image7 = MakeImage("Image7", "title_middle", PanelGeometry::TitleMiddle);
    Image8 = MakeImage("Image8", "title_right", PanelGeometry::TitleRight);
    Image9 = MakeImage("Image9", "body_left", PanelGeometry::BodyLeft);
    MakeCaption();
    Image10 = MakeImage("Image10", "edge_right", PanelGeometry::EdgeRight);
    Image11 = MakeImage("Image11", "bottom_left", PanelGeometry::BottomLeft);
    Image12 = MakeImage("Image12", "bottom_middle", PanelGeometry::BottomMiddle);
    Image13 = MakeImage("Image13", "bottom_right", PanelGeometry::BottomRight);

    PicShow1 = new TPicShow(this);
    PicShow1->setObjectName(QStringLiteral("PicShow1"));
    PicShow1->setGeometry(PanelGeometry::Door);
    PicShow1->SetBgPicture(WithInvitation(cover, tr("Click to enter player")));
    PicShow1->SetPicture(opened);
    PicShow1->SetStyle(TPicShow::WipeFromRight);
    PicShow1->SetDelay(TransitionDelay);
    PicShow1->setToolTip(tr("Click to enter player"));
    // Until the intro the cover is the panel's only button.
    PicShow1->setAccessibleName(tr("Enter the player"));
    PicShow1->setFocusPolicy(Qt::TabFocus);
    connect(PicShow1, &TPicShow::OnClick, this, [this] { Guarded(&TForm1::PicShow1Click); });
    connect(PicShow1, &TPicShow::OnComplete, this, [this] { Guarded(&TForm1::PicShow1Complete); });
}

// The words under the title are text over the skin, not part of its picture, so that they are in
// the user's language; they look as the skin's generator drew them: small, pale blue, ending on
// the right of the rule under the title.
void TForm1::MakeCaption()
{
    Caption = new QLabel(tr("movie player"), this);
    Caption->setObjectName(QStringLiteral("Caption"));
    Caption->setGeometry(PanelGeometry::TitleCaption);
    Caption->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    Caption->setTextFormat(Qt::PlainText);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(8);
    small.setHintingPreference(QFont::PreferNoHinting);
    small.setStyleStrategy(QFont::PreferAntialias);
    Caption->setFont(small);
    QPalette pale = Caption->palette();
    pale.setColor(QPalette::WindowText, QColor(150, 175, 210));
    Caption->setPalette(pale);
    // The body under it takes no clicks either.
    Caption->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Each button is named for its action, for a screen reader; its hint says the key that does it too.
void TForm1::MakeButtons()
{
    Playbutton = MakeButton("Playbutton", "play", PanelGeometry::PlayButton, tr("Play"), tr("Play (Space)"),
                            &TForm1::PlaybuttonMouseDown, &TForm1::PlaybuttonMouseUp);
    Pausebutton = MakeButton("Pausebutton", "pause", PanelGeometry::PauseButton, tr("Pause"),
                             tr("Pause (Space)"), &TForm1::PausebuttonMouseDown, &TForm1::PausebuttonMouseUp);
    Stopbutton = MakeButton("Stopbutton", "stop", PanelGeometry::StopButton, tr("Stop"), tr("Stop (X)"),
                            &TForm1::StopbuttonMouseDown, &TForm1::StopbuttonMouseUp);
    Ejectbutton = MakeButton("Ejectbutton", "eject", PanelGeometry::EjectButton, tr("Open"),
                             tr("Open DivX movie and subtitle (O)"), &TForm1::EjectbuttonMouseDown,
                             &TForm1::EjectbuttonMouseUp);
    fullscreenbutton = MakeButton("fullscreenbutton", "fullscreen", PanelGeometry::FullscreenButton,
                                  tr("Fullscreen"), tr("Fullscreen / Windowed mode (F)"),
                                  &TForm1::fullscreenbuttonMouseDown, &TForm1::fullscreenbuttonMouseUp);
    Hidebutton = MakeButton("Hidebutton", "hide", PanelGeometry::HideButton, tr("Hide"),
                            tr("Hide player (H)"), &TForm1::HidebuttonMouseDown, &TForm1::HidebuttonMouseUp);
    Infobutton = MakeButton("Infobutton", "info", PanelGeometry::InfoButton, tr("Information"),
                            tr("Info (I)"), &TForm1::InfobuttonMouseDown, &TForm1::InfobuttonMouseUp);
    Optionsbutton =
        MakeButton("Optionsbutton", "options", PanelGeometry::OptionsButton, tr("Options"), tr("Options (C)"),
                   &TForm1::OptionsbuttonMouseDown, &TForm1::OptionsbuttonMouseUp);
    Quitbutton = MakeButton("Quitbutton", "quit", PanelGeometry::QuitButton, tr("Quit"), tr("Quit (Q)"),
                            &TForm1::QuitbuttonMouseDown, &TForm1::QuitbuttonMouseUp);
}

void TForm1::MakeInformationArea()
{
    // The rows of names and of the length reach to the screen's inner edge, 15 pixels further than
    // the length in frames alone needed: they also carry the time and the sound track.
    constexpr int WideRow = 160;
    Label2 = MakeInfoLabel("Label2", tr("Movie"), QRect(28, 56, 41, 13));
    Label1 = MakeInfoLabel("Label1", QStringLiteral("-"), QRect(72, 56, WideRow, 13), Label2);
    Label10 = MakeInfoLabel("Label10", tr("Subtitle"), QRect(28, 72, 41, 13));
    Label11 = MakeInfoLabel("Label11", QStringLiteral("-"), QRect(72, 72, WideRow, 17), Label10);
    Label3 = MakeInfoLabel("Label3", tr("Length"), QRect(28, 88, 41, 13));
    Label4 = MakeInfoLabel("Label4", QStringLiteral("-"), QRect(72, 88, WideRow, 13), Label3);
    Label5 = MakeInfoLabel("Label5", tr("Size"), QRect(28, 104, 41, 13));
    Label6 = MakeInfoLabel("Label6", QStringLiteral("-"), QRect(72, 104, 145, 13), Label5);
    Label7 = MakeInfoLabel("Label7", tr("Position"), QRect(28, 120, 41, 13));
    Label8 = MakeInfoLabel("Label8", QStringLiteral("-"), QRect(72, 120, 129, 13), Label7);
    // The captions' 41 pixels were measured for a narrower font: condense them alike until they fit.
    std::vector<std::pair<QString, int>> captions;
    for (QLabel* caption : {Label2, Label10, Label3, Label5, Label7})
        captions.emplace_back(caption->text(), caption->width());
    QFont captionFont = font();
    captionFont.setStretch(FittingStretch(captionFont, captions));
    for (QLabel* caption : {Label2, Label10, Label3, Label5, Label7})
        caption->setFont(captionFont);
}

QLabel* TForm1::MakeImage(const char* name, const char* picture, QRect place)
{
    auto* image = new QLabel(this);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(QPixmap::fromImage(Skin(QString::fromLatin1(picture))));
    // The place, not the picture's pixels: at a pixel ratio of 1.5 a picture's size is rounded.
    image->setGeometry(place);
    return image;
}

// The skin drawn for the panel's screen: at 150% and 200% a finer drawing, not the 1x one stretched.
QImage TForm1::Skin(const QString& picture) const
{
    return LoadSkinPicture(picture, devicePixelRatioF());
}

QLabel* TForm1::MakeInfoLabel(const char* name, const QString& text, QRect geometry, QLabel* caption)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    // A caption labels its value, so that a screen reader reads the row as one ("Movie:
    // sample.avi"); it must be its caption before the text makes the label known to the reader.
    if (caption != nullptr)
        caption->setBuddy(label);
    label->setText(text);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette navy = label->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(navy);
    label->hide();
    return label;
}

TPicShow* TForm1::MakeButton(const char* name, const char* picture, QRect geometry, const QString& action,
                             const QString& hint, void (TForm1::*pressed)(), void (TForm1::*released)())
{
    auto* button = new TPicShow(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->SetBgPicture(Skin(QString::fromLatin1(picture)));
    button->SetPicture(Skin(QString::fromLatin1(picture) + QStringLiteral("_lit")));
    button->SetManual(true);
    button->SetStyle(TPicShow::CrossFade);
    button->setToolTip(hint);
    button->setAccessibleName(action);
    // Tab reaches the buttons in the panel's order, the order they are made in; a click leaves the
    // keyboard where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->hide();
    connect(button, &TPicShow::OnMouseDown, this, [this, pressed] { Guarded(pressed); });
    connect(button, &TPicShow::OnMouseUp, this, [this, released] { Guarded(released); });
    return button;
}

void TForm1::Guarded(void (TForm1::*handler)())
{
    RunHandler(prompts_, [this, handler] { (this->*handler)(); });
}

void TForm1::FormCreate()
{
    state_.ScreenWidth = DisplaySwitcher1->CurrentWidth();
    state_.ScreenHeight = DisplaySwitcher1->CurrentHeight();
}

void TForm1::Timer1Timer()
{
    PositionSlider1->Timer1Timer();
}

bool TForm1::Timer2Timer()
{
    return subtitles_.Tick(player_.Position());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    RunHandler(prompts_, [this] {
        movies_.LeaveMovie(); // where it stands is kept before it closes
        player_.Close();
    });
    event->accept();
    emit Closed();
}

// The title strip drags the borderless window; the grab point stays under the pointer.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Image6)
        return QWidget::eventFilter(watched, event);
    // Only mouse events are mouse events: the strip also gets moves, paints and the like.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        Image6MouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseMove:
        Image6MouseMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        Image6MouseUp(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TForm1::Image6MouseDown(QPoint point)
{
    // Where the program's moves are ignored, the window system moves the panel with the pointer
    // itself. The release then never reaches the strip, so no drag of ours may be left running:
    // the knobs share its state.
    if (!windowSystem_->PlacesWindowsAsAsked() && windowSystem_->StartMove(*this))
        return;
    // The strip sits at the window's top-left corner, so its point is the window's too. Qt keeps
    // the mouse on the pressed strip until the release.
    Drag::Begin(state_, point);
}

void TForm1::UseWindowSystem(WindowSystem& windows)
{
    windowSystem_ = &windows;
}

void TForm1::Image6MouseMove(QPoint globalPoint)
{
    if (state_.Dragging)
        MoveOnScreen(Drag::Follow(state_, globalPoint), globalPoint);
}

void TForm1::Image6MouseUp(QPoint globalPoint)
{
    if (Drag::End(state_))
        MoveOnScreen(Drag::Follow(state_, globalPoint), globalPoint);
}

// A borderless window has no frame for the user to grab: however far it is thrown, its whole
// drag handle stays on the screen the pointer is on.
void TForm1::MoveOnScreen(QPoint place, QPoint pointer)
{
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (screen == nullptr)
        screen = this->screen();
    if (screen != nullptr) {
        const QRect area = screen->geometry();
        const QSize handle = PanelGeometry::TitleLeft.size();
        place.setX(std::clamp(place.x(), area.left(), area.right() + 1 - handle.width()));
        place.setY(std::clamp(place.y(), area.top(), area.bottom() + 1 - handle.height()));
    }
    move(place);
}

// The rows are narrow: a long name keeps its start and its extension around an ellipsis, so it is
// never cut mid-word at the edge, and the whole name is the row's tooltip.
void TForm1::ShowMovieName(const QString& name)
{
    ShowFitting(*Label1, name, Qt::ElideMiddle);
}

void TForm1::ShowMovieSize(QSize size)
{
    sizeText_ = size.isValid() ? tr("%1 x %2 pixels").arg(size.width()).arg(size.height()) : tr("no picture");
    ShowSizeRow();
}

void TForm1::ShowSpeed(double speed)
{
    speed_ = speed;
    ShowSizeRow();
}

// Nor has the speed a row of its own: the size's row has room for it. The movie's own speed needs
// no word, and without a movie there is nothing that plays at it.
void TForm1::ShowSizeRow()
{
    const bool shown = speed_ != 1 && sizeText_ != QStringLiteral("-");
    Label6->setText(shown ? sizeText_ + QStringLiteral(" · ") + SpeedText(speed_) : sizeText_);
    Label6->setToolTip(shown ? tr("Playback speed: %1").arg(SpeedText(speed_)) : QString());
}

void TForm1::ShowLength(int32_t frames, double frameRate)
{
    const MovieTime time(frameRate, frames);
    lengthText_ = time.Known()
                      ? time.ClockOf(frames) + QStringLiteral(" · ") + tr("%n frames", nullptr, frames)
                      : tr("%n frames", nullptr, frames);
    PositionSlider1->UseTime(time);
    ShowLengthRow();
}

void TForm1::ShowSoundTrack(const QString& name)
{
    soundTrack_ = name;
    ShowLengthRow();
}

// The information area has no row of its own for the sound track: it follows the length, and
// where the row is too short for both, the length keeps its place and the track's name is cut.
void TForm1::ShowLengthRow()
{
    ShowFitting(*Label4,
                soundTrack_.isEmpty() ? lengthText_ : lengthText_ + QStringLiteral(" · ") + soundTrack_,
                Qt::ElideRight);
    if (!soundTrack_.isEmpty())
        Label4->setToolTip(tr("Sound track: %1").arg(soundTrack_));
}

void TForm1::ShowSubtitleName(const QString& name)
{
    ShowFitting(*Label11, name, Qt::ElideMiddle);
}

void TForm1::ClearMovieInfo()
{
    for (QLabel* label : {Label1, Label6, Label4, Label11, Label8})
        label->setText(QStringLiteral("-"));
    lengthText_ = QStringLiteral("-");
    sizeText_ = QStringLiteral("-");
    soundTrack_.clear();
    for (QLabel* label : {Label1, Label4, Label6, Label11, Label8})
        label->setToolTip(QString());
    PositionSlider1->UseTime(MovieTime());
}

void TForm1::BringBack()
{
    // A panel hidden before it was ever opened (the auto-hide after a command-line start) comes
    // back open: whoever clicks the playing movie wants its buttons, not the cover once more.
    if (!state_.MovieFileName.empty() && Playbutton->isHidden() && !PicShow1->isHidden() &&
        !PicShow1->Busy()) {
        Start(PicShow1);
        Look(PicShow1, 100); // the opened panel at once; the buttons follow at the next step
    }
    ShowInFront(this);
}

void TForm1::HideAway()
{
    hide();
}

void TForm1::PicShow1Click()
{
    Start(PicShow1);
    PlayWhooshSound();
}

std::array<QWidget*, 11> TForm1::ButtonsAndVolume() const
{
    return {Playbutton,    Pausebutton, Stopbutton, Ejectbutton, fullscreenbutton, Hidebutton, Infobutton,
            Optionsbutton, Quitbutton,  Image1,     Image3};
}

void TForm1::PicShow1Complete()
{
    for (QWidget* control : ButtonsAndVolume())
        control->show();
    // The cover is open: it is the buttons' backdrop now, and the keyboard goes on to Play.
    PicShow1->setFocusPolicy(Qt::NoFocus);
    PicShow1->setAccessibleName(QString());
    if (PicShow1->hasFocus())
        Playbutton->setFocus(Qt::OtherFocusReason);
    // A movie started from the command line plays already: its information and slider come with
    // the buttons, as after an open through Eject.
    if (!state_.MovieFileName.empty())
        RevealInformationArea();
}

void TForm1::PicShow2Complete()
{
    close();
}

// The buttons' looks: progress 0 is the normal look, 100 the lit one. Play stays lit while a
// movie plays and Pause while it is paused; Stop acts on the press, every other button on the
// release.

void TForm1::PlaybuttonMouseDown()
{
    LightUp(Playbutton);
    PutOut(Pausebutton);
    PlayClickSound();
}

void TForm1::PlaybuttonMouseUp()
{
    LightUp(Playbutton);
    if (!state_.MovieFileName.empty()) {
        movies_.PlayAction();
    } else {
        PutOut(Playbutton);
    }
}

void TForm1::PausebuttonMouseDown()
{
    LightUp(Pausebutton);
    PutOut(Playbutton);
    PlayClickSound();
}

void TForm1::PausebuttonMouseUp()
{
    if (!state_.MovieFileName.empty()) {
        movies_.PauseAction();
    } else {
        PutOut(Pausebutton);
    }
}

// Stop and Eject put out Play and Pause on their press.
void TForm1::DarkenPlayAndPause()
{
    PutOut(Playbutton);
    PutOut(Pausebutton);
}

void TForm1::StopbuttonMouseDown()
{
    LightUp(Stopbutton);
    PlayClickSound();
    DarkenPlayAndPause();
    movies_.StopAction();
}

void TForm1::StopbuttonMouseUp()
{
    PutOut(Stopbutton);
}

void TForm1::EjectbuttonMouseDown()
{
    LightUp(Ejectbutton);
    PlayClickSound();
    DarkenPlayAndPause();
}

void TForm1::EjectbuttonMouseUp()
{
    PutOut(Ejectbutton);
    OpenSequence();
}

void TForm1::OpenMovie()
{
    OpenSequence();
}

void TForm1::Quit()
{
    Outro();
}

void TForm1::HidePlayer()
{
    HidePanel();
}

void TForm1::ShowInformation()
{
    emit AboutWanted();
}

void TForm1::ShowOptions()
{
    emit OptionsWanted();
}

void TForm1::StepVolume(int steps)
{
    VolumeSlider1->StepVolume(steps);
}

void TForm1::OpenSequence()
{
    movies_.OpenFromDialogs([this] { ShowOpenedMovie(); });
}

void TForm1::ShowOpenedMovie(bool toFront)
{
    LightUp(Playbutton); // the movie is playing
    Start(Pausebutton);
    Look(Pausebutton, 1);
    RevealInformationArea();
    // The movie window came up centred, over the centred panel: the panel the user works with
    // stays in front of it, reachable.
    if (toFront)
        ShowInFront(this);
}

void TForm1::MarkChapters(const QList<int32_t>& frames)
{
    ChapterTicks1->Mark(frames);
}

void TForm1::RevealInformationArea()
{
    for (QWidget* control :
         {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label10, Label11})
        control->show();
    Image2->show();
    Image14->show();
    Image2->raise(); // the knob draws over the track
}

void TForm1::ShowTransportState()
{
    const TMediaPlayer::Mode mode = player_.GetMode();
    if (mode == TMediaPlayer::Mode::Seeking) {
        // The looks stay until the seek has landed (Sought), where the movie plays on or stands.
    } else if (mode == TMediaPlayer::Mode::Playing) {
        LightUp(Playbutton);
        PutOut(Pausebutton);
    } else if (mode == TMediaPlayer::Mode::Paused) {
        LightUp(Pausebutton);
        PutOut(Playbutton);
    } else {
        DarkenPlayAndPause();
    }
    // The fullscreen button stays lit while the movie is fullscreen, whatever switched it.
    Start(fullscreenbutton);
    Look(fullscreenbutton, state_.IsFullscreen ? 100 : 0);
}

void TForm1::fullscreenbuttonMouseDown()
{
    Start(fullscreenbutton);
    Look(fullscreenbutton, fullscreenbutton->Progress() == 0 ? 100 : 0);
    PlayClickSound();
}

void TForm1::fullscreenbuttonMouseUp()
{
    if (!layouts_.ToggleFullscreen())
        PutOut(fullscreenbutton); // refused: no movie window
}

void TForm1::HidebuttonMouseDown()
{
    LightUp(Hidebutton);
    PlayClickSound();
}

void TForm1::HidebuttonMouseUp()
{
    PutOut(Hidebutton);
    HidePanel();
}

void TForm1::HidePanel()
{
    if (movies_.MovieWindowShown())
        hide();
    else
        prompts_.ShowMessage(tr("I cannot hide myself when there is no movie loaded."));
}

void TForm1::InfobuttonMouseDown()
{
    LightUp(Infobutton);
    PlayClickSound();
}

void TForm1::InfobuttonMouseUp()
{
    PutOut(Infobutton);
    emit AboutWanted();
}

void TForm1::OptionsbuttonMouseDown()
{
    LightUp(Optionsbutton);
    PlayClickSound();
}

void TForm1::OptionsbuttonMouseUp()
{
    PutOut(Optionsbutton);
    emit OptionsWanted();
}

void TForm1::QuitbuttonMouseDown()
{
    LightUp(Quitbutton);
    PlayClickSound();
}

void TForm1::QuitbuttonMouseUp()
{
    PutOut(Quitbutton);
    Outro();
}

void TForm1::Outro()
{
    for (QWidget* control : ButtonsAndVolume())
        control->hide();
    PicShow2->show();
    Start(PicShow2);
    Look(PicShow2, 1);
    PicShow1->hide();
    PlayWhooshSound();
}
