#include "playback/MovieWindow.h"

#include <QFileInfo>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <iterator>
#include <utility>

#include "core/ProgramFont.h"
#include "core/WindowPlacement.h"
#include "playback/PictureNote.h"
#include "subtitles/SubtitleDisplayText.h"
#include "subtitles/SubtitleMarkup.h"

namespace {

// The band and its label take left clicks for themselves: a click on the subtitles must not bring
// back the control panel, only a click on the picture or the black around it does.
class BandClickEater : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

// The single border has a caption with the system menu, the maximise box and the close box; its
// edges can be dragged. The none border has nothing at all.
Qt::WindowFlags WindowFlagsFor(TForm2::TBorderStyle style)
{
    if (style == TForm2::TBorderStyle::bsNone)
        return Qt::Window | Qt::FramelessWindowHint;
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

} // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, WindowFlagsFor(TBorderStyle::bsSingle))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Movie window"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(black);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText); // "&" and "<" in subtitles are shown as they are
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(false);
    Label1->setAutoFillBackground(true);
    Label1->setPalette(black);
    QFont font = ProgramFont();
    font.setPointSize(subtitlePoints_);
    Label1->setFont(font);
    Label1->setMargin(0);

    soundLabel_ = new QLabel(this);
    soundLabel_->setObjectName(QStringLiteral("SoundLabel"));
    soundLabel_->setTextFormat(Qt::PlainText);
    soundLabel_->setAlignment(Qt::AlignCenter);
    soundLabel_->setWordWrap(true);
    soundLabel_->setPalette(black);
    soundLabel_->setFont(ProgramFont());
    soundLabel_->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks belong to the window
    soundLabel_->hide();

    note_ = new PictureNote(this);

    // The panel that a click brings back would come up under the pointer and take the second
    // click of a double click for itself: the click waits out the double-click time first.
    clickWait_ = new QTimer(this);
    clickWait_->setSingleShot(true);
    connect(clickWait_, &QTimer::timeout, this, &TForm2::FormClick);

    auto* eater = new BandClickEater(this);
    Panel1->installEventFilter(eater);
    Label1->installEventFilter(eater);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Default1 = PopupMenu1->addAction(tr("16:9 (or default)"));
    Default1->setObjectName(QStringLiteral("Default1"));
    N431 = PopupMenu1->addAction(tr("4:3 (Pan and Scan)"));
    N431->setObjectName(QStringLiteral("N431"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Optionsonlyavailableinfullscreenmode1 =
        PopupMenu2->addAction(tr("Options only available in fullscreen mode"));
    Optionsonlyavailableinfullscreenmode1->setObjectName(
        QStringLiteral("Optionsonlyavailableinfullscreenmode1"));

    connect(Default1, &QAction::triggered, this, &TForm2::Default1Click);
    connect(N431, &QAction::triggered, this, &TForm2::N431Click);

    MakeTrackMenus();

    // Going to a time, then the play list's steps, in both menus, under what each menu had.
    GoToTime = new QAction(tr("Go to time...\tCtrl+T"), this);
    GoToTime->setObjectName(QStringLiteral("GoToTime"));
    NextMovie = new QAction(tr("Next movie\tPage Down"), this);
    NextMovie->setObjectName(QStringLiteral("NextMovie"));
    PreviousMovie = new QAction(tr("Previous movie\tPage Up"), this);
    PreviousMovie->setObjectName(QStringLiteral("PreviousMovie"));
    FitToSpeech = new QAction(tr("Fit subtitles to speech\tY"), this);
    FitToSpeech->setObjectName(QStringLiteral("FitToSpeech"));
    SaveFitted = new QAction(tr("Save fitted subtitles as..."), this);
    SaveFitted->setObjectName(QStringLiteral("SaveFitted"));
    SaveFitted->setEnabled(false);
    MakeSpeedMenu();
    MakeSoundMenu();
    MakeRecentMenu();
    Screenshot = new QAction(tr("Save screenshot\tShift+S"), this);
    Screenshot->setObjectName(QStringLiteral("Screenshot"));
    Deinterlace = new QAction(tr("Deinterlace\tD"), this);
    Deinterlace->setObjectName(QStringLiteral("Deinterlace"));
    Deinterlace->setCheckable(true);
    Deinterlace->setChecked(true);
    for (QMenu* menu : {PopupMenu1, PopupMenu2}) {
        menu->addSeparator();
        menu->addAction(GoToTime);
        menu->addAction(NextMovie);
        menu->addAction(PreviousMovie);
        menu->addMenu(RecentMenu);
        menu->addSeparator();
        menu->addMenu(SpeedMenu);
        menu->addMenu(SoundLineMenu);
        menu->addSeparator();
        menu->addAction(FitToSpeech);
        menu->addAction(SaveFitted);
        menu->addSeparator();
        menu->addAction(Screenshot);
        menu->addAction(Deinterlace);
    }
    connect(Screenshot, &QAction::triggered, this, &TForm2::ScreenshotWanted);
    connect(Deinterlace, &QAction::triggered, this, &TForm2::DeinterlaceWanted);
    connect(FitToSpeech, &QAction::triggered, this, &TForm2::FitToSpeechWanted);
    connect(SaveFitted, &QAction::triggered, this, &TForm2::SaveFittedWanted);
    connect(GoToTime, &QAction::triggered, this, &TForm2::GoToTimeWanted);
    connect(NextMovie, &QAction::triggered, this, &TForm2::NextMovieWanted);
    connect(PreviousMovie, &QAction::triggered, this, &TForm2::PreviousMovieWanted);

    SetClientSize(531, 394);
    FormCreate();
}

void TForm2::MakeSoundMenu()
{
    SoundLineMenu = new QMenu(this);
    SoundLineMenu->setObjectName(QStringLiteral("SoundLineMenu"));
    Mute = SoundLineMenu->addAction(tr("Mute\tM"));
    Mute->setObjectName(QStringLiteral("Mute"));
    Mute->setCheckable(true);
    connect(Mute, &QAction::triggered, this, &TForm2::MuteWanted);
    QAction* later = SoundLineMenu->addAction(tr("Sound later\tCtrl++"));
    later->setObjectName(QStringLiteral("SoundLater"));
    connect(later, &QAction::triggered, this, [this] { emit SoundDelayWanted(1); });
    QAction* earlier = SoundLineMenu->addAction(tr("Sound earlier\tCtrl+-"));
    earlier->setObjectName(QStringLiteral("SoundEarlier"));
    connect(earlier, &QAction::triggered, this, [this] { emit SoundDelayWanted(-1); });
    ShowSound(0, false);
}

void TForm2::ShowSpeed(const QString& speed)
{
    SpeedMenu->setTitle(speed.isEmpty() ? tr("Speed") : tr("Speed (%1)").arg(speed));
}

void TForm2::ShowSound(int32_t delayMs, bool muted)
{
    SoundLineMenu->setTitle(delayMs > 0   ? tr("Sound (%1 ms later)").arg(delayMs)
                            : delayMs < 0 ? tr("Sound (%1 ms earlier)").arg(-int64_t{delayMs})
                                          : tr("Sound"));
    Mute->setChecked(muted);
}

void TForm2::MakeSpeedMenu()
{
    SpeedMenu = new QMenu(tr("Speed"), this);
    SpeedMenu->setObjectName(QStringLiteral("SpeedMenu"));
    const std::pair<const char*, int> entries[] = {
        {"Faster", 1},
        {"Slower", -1},
        {"NormalSpeed", 0},
    };
    const QString texts[] = {tr("Faster\t]"), tr("Slower\t["), tr("Normal speed\tBackspace")};
    for (size_t i = 0; i < std::size(entries); ++i) {
        QAction* entry = SpeedMenu->addAction(texts[i]);
        entry->setObjectName(QLatin1String(entries[i].first));
        connect(entry, &QAction::triggered, this,
                [this, step = entries[i].second] { emit SpeedWanted(step); });
    }
}

void TForm2::MakeTrackMenus()
{
    SoundMenu = new QMenu(tr("Sound track"), this);
    SoundMenu->setObjectName(QStringLiteral("SoundMenu"));
    SubtitleMenu = new QMenu(tr("Subtitles"), this);
    SubtitleMenu->setObjectName(QStringLiteral("SubtitleMenu"));
    ChapterMenu = new QMenu(tr("Chapters"), this);
    ChapterMenu->setObjectName(QStringLiteral("ChapterMenu"));
    LoopStep = new QAction(this);
    LoopStep->setObjectName(QStringLiteral("LoopStep"));
    LoopStep->setCheckable(true);
    connect(LoopStep, &QAction::triggered, this, [this] {
        LoopStep->setChecked(!LoopStep->isChecked()); // it shows the loop, as it is told it
        emit LoopStepWanted();
    });
    for (QMenu* menu : {PopupMenu1, PopupMenu2}) {
        menu->addSeparator(); // the movie's own parts: its tracks, its chapters and the loop
        menu->addMenu(SoundMenu);
        menu->addMenu(SubtitleMenu);
        menu->addMenu(ChapterMenu);
        menu->addAction(LoopStep);
    }
    ShowSoundTracks({}, -1);
    ShowSubtitleTracks({}, -1);
    ShowChapters({}, -1);
}

void TForm2::MakeRecentMenu()
{
    RecentMenu = new QMenu(tr("Recent"), this);
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    ShowRecent({});
}

void TForm2::ShowRecent(const QStringList& paths)
{
    RecentMenu->clear();
    for (int i = 0; i < paths.size(); ++i) {
        QAction* entry = RecentMenu->addAction(QFileInfo(paths[i]).fileName());
        entry->setToolTip(paths[i]);
        connect(entry, &QAction::triggered, this, [this, i] { emit RecentChosen(i); });
    }
    RecentMenu->addSeparator();
    connect(RecentMenu->addAction(tr("Clear recent")), &QAction::triggered, this, &TForm2::ClearRecentWanted);
    RecentMenu->menuAction()->setVisible(!paths.isEmpty());
}

void TForm2::ListTracks(QMenu* menu, const QStringList& names, int chosen, void (TForm2::*chosenSignal)(int))
{
    menu->clear();
    qDeleteAll(menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < names.size(); ++i) {
        QAction* entry = menu->addAction(names[i]);
        entry->setCheckable(true);
        entry->setChecked(i == chosen);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, chosenSignal, i] { emit(this->*chosenSignal)(i); });
    }
    menu->menuAction()->setVisible(!names.isEmpty());
}

void TForm2::ShowSoundTracks(const QStringList& names, int chosen)
{
    ListTracks(SoundMenu, names, chosen, &TForm2::SoundTrackChosen);
}

void TForm2::ShowSubtitleTracks(const QStringList& names, int chosen)
{
    ListTracks(SubtitleMenu, names, chosen, &TForm2::SubtitleTrackChosen);
}

void TForm2::ShowChapters(const QStringList& names, int current)
{
    ListTracks(ChapterMenu, names, current, &TForm2::ChapterChosen);
}

void TForm2::ShowLoopStep(const QString& text, bool looping)
{
    LoopStep->setText(text);
    LoopStep->setChecked(looping);
}

void TForm2::setVisible(bool visible)
{
    if (visible && !shownBefore_) {
        shownBefore_ = true;
        CentreOnScreen(this);
    }
    QWidget::setVisible(visible);
}

void TForm2::FormCreate()
{
    PopupMenu = PopupMenu2;
}

void TForm2::SetBorderStyle(TBorderStyle style)
{
    if (style == borderStyle_)
        return;
    const bool wasVisible = isVisible();
    QPoint framePos = pos();
    if (style == TBorderStyle::bsSingle && windowedPlace_)
        framePos = *std::exchange(windowedPlace_, std::nullopt);
    borderStyle_ = style;
    // A bordered window is never fullscreen; taken out of that state before it is made anew, so
    // that the new window starts out of it.
    if (style == TBorderStyle::bsSingle)
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    setWindowFlags(WindowFlagsFor(style)); // re-creates the native window, hidden
    move(framePos);
    // Every layout sizes the window right after its border; the window comes back then, at its new
    // size, so the window manager frames it once and in the right place.
    reshowAt_ = wasVisible ? std::optional<QPoint>(framePos) : std::nullopt;
}

int TForm2::BandHeight() const
{
    return bandHeight_;
}

void TForm2::SetBandHeight(int height)
{
    bandHeight_ = std::max(0, height);
    Panel1->setGeometry(0, this->height() - bandHeight_, width(), bandHeight_);
    if (soundLabel_)
        soundLabel_->setGeometry(8, 0, std::max(width() - 16, 1), std::max(this->height() - bandHeight_, 1));
    Label1->setGeometry(0, 0, width(), bandHeight_);
    FitSubtitle();
    if (note_)
        note_->SetArea(VisiblePicture());
}

void TForm2::ShowSubtitles(const std::vector<std::string_view>& texts, SubtitleFormat format)
{
    // Bytes past what the label could ever show change nothing it shows.
    const auto shownPart = [](std::string_view text) { return text.substr(0, SubtitleShownBytesLimit); };
    const bool same =
        format == subtitleFormat_ && texts.size() == subtitleBytes_.size() &&
        std::equal(texts.begin(), texts.end(), subtitleBytes_.begin(),
                   [&](std::string_view text, const std::string& last) { return shownPart(text) == last; });
    if (same)
        return;
    subtitleBytes_.assign(texts.size(), std::string());
    for (size_t k = 0; k < texts.size(); ++k)
        subtitleBytes_[k] = shownPart(texts[k]);
    subtitleFormat_ = format;
    const ShownSubtitle shown = ShowSubtitleMarkup(texts, format);
    Label1->setTextFormat(shown.Rich ? Qt::RichText : Qt::PlainText); // plain: "&" and "<" as they are
    Label1->setText(shown.Text);
    FitSubtitle();
}

void TForm2::ShowSubtitle(std::string_view bytes, SubtitleFormat format)
{
    ShowSubtitles(bytes.empty() ? std::vector<std::string_view>() : std::vector<std::string_view>{bytes},
                  format);
}

void TForm2::UseFullscreenMenu()
{
    PopupMenu = PopupMenu1;
}

void TForm2::UseWindowedMenu()
{
    PopupMenu = PopupMenu2;
}

void TForm2::RememberWindowedPlace()
{
    if (borderStyle_ == TBorderStyle::bsSingle && isVisible())
        windowedPlace_ = frameGeometry().topLeft();
}

// The frame is known only once the window manager framed the shown window; it tells that after the
// window was mapped, and the window moves or is resized then, as its client area goes into the frame.
bool TForm2::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
        borderStyle_ == TBorderStyle::bsSingle && isVisible()) {
        const QRect frame = frameGeometry();
        const QRect client = geometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        if (frameMargins_ != margins) {
            frameMargins_ = margins;
            emit FrameMarginsChanged();
        }
    }
    return handled;
}

void TForm2::ShowSoundOnly(const QString& text)
{
    soundLabel_->setText(text);
    soundLabel_->setVisible(!text.isEmpty());
}

QString TForm2::SoundOnlyText() const
{
    return soundLabel_->isHidden() ? QString() : soundLabel_->text();
}

void TForm2::ShowNote(const QString& text)
{
    note_->Say(text);
}

QString TForm2::NoteText() const
{
    return note_->Text();
}

void TForm2::SetPictureRect(const QRect& rect)
{
    pictureRect_ = rect;
    note_->SetArea(VisiblePicture());
}

QRect TForm2::VisiblePicture() const
{
    const QRect aboveBand(0, 0, width(), std::max(height() - bandHeight_, 0));
    const QRect shown = pictureRect_.intersected(aboveBand);
    return shown.isEmpty() ? aboveBand : shown;
}

std::optional<MovieOnScreen> TForm2::OnScreen() const
{
    if (!isVisible() || isMinimized() || screen() == nullptr)
        return std::nullopt;
    MovieOnScreen movie;
    movie.fullscreen = borderStyle_ == TBorderStyle::bsNone;
    movie.frame = frameGeometry();
    const QRect picture = VisiblePicture();
    movie.picture = pictureRect_.isEmpty() ? QRect() : QRect(mapToGlobal(picture.topLeft()), picture.size());
    movie.screen = movie.fullscreen ? screen()->geometry() : screen()->availableGeometry();
    movie.frameMargins = FrameMargins();
    return movie;
}

void TForm2::SetSubtitlesVisible(bool visible)
{
    Label1->setVisible(visible);
}

int TForm2::SubtitleFontSize() const
{
    return subtitlePoints_;
}

void TForm2::SetSubtitleFontSize(int points)
{
    subtitlePoints_ = points;
    FitSubtitle();
}

// The largest size up to the subtitle font size at which the text fits the band's height and the
// window's width, so that no line is clipped. Measured in device-independent pixels, so a scale
// factor changes nothing. A text's extent grows about in step with its size, so each try that
// does not fit guesses the next size from how far it missed: two or three layouts, not a search.
void TForm2::FitSubtitle()
{
    constexpr int SmallestPoints = 4;
    QFont font = Label1->font();
    QTextDocument document;
    document.setDocumentMargin(0);
    if (Label1->textFormat() == Qt::RichText)
        document.setHtml(Label1->text());
    else
        document.setPlainText(Label1->text());
    // How far the text at a size is from fitting: 1 or less fits.
    const auto overflow = [&](int points) {
        font.setPointSize(points);
        document.setDefaultFont(font);
        const double tall = document.size().height() / std::max(bandHeight_, 1);
        const double wide = document.idealWidth() / std::max(width(), 1);
        return std::max(tall, wide);
    };
    int points = std::max(subtitlePoints_, 1);
    if (!Label1->text().isEmpty() && points > SmallestPoints) {
        int tooBig = points + 1; // the smallest size known not to fit
        for (double over = overflow(points); over > 1 && points > SmallestPoints; over = overflow(points)) {
            tooBig = points;
            const int guess = static_cast<int>(points / over);
            points = std::clamp(guess, SmallestPoints, points - 1);
        }
        // A guess may fall short of the largest size that fits, by a size or two.
        while (tooBig - points > 1) {
            const int middle = (points + tooBig) / 2;
            (overflow(middle) <= 1 ? points : tooBig) = middle;
        }
    }
    font.setPointSize(points);
    Label1->setFont(font);
}

void TForm2::SetClientSize(int width, int height)
{
    // Qt sizes the client area; the frame, when there is one, comes on top. The user may drag the
    // edges or maximise the window from there, never below a small picture above the band.
    width = std::max(1, width);
    height = std::max(1, height);
    setMinimumSize(std::min(width, MinimumResizedPicture.width()),
                   std::min(height, MinimumResizedPicture.height() + bandHeight_));
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A maximised window keeps the size the window system gave it; the size asked for is the one
    // the layout means.
    if (windowState().testFlag(Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(width, height);
    if (reshowAt_) {
        // Placed by its frame's corner: a new title bar must not land above the screen's edge.
        const QPoint framePos = *reshowAt_;
        reshowAt_.reset();
        create();
        if (borderStyle_ == TBorderStyle::bsSingle) {
            windowHandle()->setFramePosition(framePos);
            show();
        } else {
            show();
            // Without a frame the client area is the window: put it there outright, so no window
            // manager keeps the place the old frame's client area had.
            windowHandle()->setGeometry(QRect(framePos, size()));
        }
    }
}

void TForm2::ShowFullScreen(QSize expected)
{
    if (!IsFullScreen()) {
        // A fixed size would keep the window system from giving the window the screen's.
        setMinimumSize(1, 1);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(expected);
        setWindowState(windowState() | Qt::WindowFullScreen);
    }
    // A window whose border changed comes back in the fullscreen state, so that the window system
    // maps it fullscreen at once.
    if (std::exchange(reshowAt_, std::nullopt)) {
        show();
        // A window manager busy with the window's bordered self may map it without its fullscreen
        // state (openbox, under load: placed like any new window, below its usual title bar's
        // height). Once it is on the screen and not the screen's size there, the state is asked for
        // again.
        WhenOnScreen([this] {
            if (borderStyle_ != TBorderStyle::bsNone || !isVisible() || screen() == nullptr ||
                frameGeometry() == screen()->geometry())
                return;
            windowHandle()->setWindowStates(Qt::WindowNoState);
            windowHandle()->setWindowStates(Qt::WindowFullScreen);
        });
    }
}

void TForm2::WhenOnScreen(std::function<void()> then)
{
    QWindow* shown = windowHandle();
    if (!isVisible() || shown == nullptr || shown->isExposed()) {
        then();
        return;
    }
    onScreen_.push_back(std::move(then));
    shown->installEventFilter(this);
    if (onScreenLimit_ == nullptr) {
        onScreenLimit_ = new QTimer(this);
        onScreenLimit_->setSingleShot(true);
        connect(onScreenLimit_, &QTimer::timeout, this, &TForm2::RunWhenOnScreen);
    }
    onScreenLimit_->start(OnScreenLimitMs);
}

void TForm2::RunWhenOnScreen()
{
    onScreenLimit_->stop();
    if (QWindow* shown = windowHandle())
        shown->removeEventFilter(this);
    for (const std::function<void()>& then : std::exchange(onScreen_, {}))
        then();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    // Queued: the window is being exposed right now, and the layout that follows makes it anew.
    if (!onScreen_.empty() && watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed())
        QMetaObject::invokeMethod(this, &TForm2::RunWhenOnScreen, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TForm2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SetBandHeight(bandHeight_);
    // Told for a borderless window whether or not the window system has it in its fullscreen state
    // yet: a window manager that sizes the window to the screen before (or without) setting that
    // state would otherwise leave the picture laid out for the windowed size it had.
    if (borderStyle_ == TBorderStyle::bsNone)
        emit FullScreenResized();
    else
        emit WindowResized();
}

void TForm2::FormClick()
{
    emit Clicked();
}

void TForm2::Default1Click()
{
    emit LetterboxChosen();
}

void TForm2::N431Click()
{
    emit PanAndScanChosen();
}

void TForm2::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        doubleClicked_ = false; // Qt sends the press of a double click before the double click
    QWidget::mousePressEvent(event);
}

void TForm2::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (doubleClicked_)
            doubleClicked_ = false;
        else if (rect().contains(event->position().toPoint()))
            clickWait_->start(QApplication::doubleClickInterval());
    }
    QWidget::mouseReleaseEvent(event);
}

// A single click keeps its meaning (the control panel comes back); a double click on the picture
// switches between the window and fullscreen, as desktop players do, and brings back nothing.
void TForm2::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        clickWait_->stop();
        doubleClicked_ = true;
        emit DoubleClicked();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TForm2::contextMenuEvent(QContextMenuEvent* event)
{
    if (PopupMenu)
        PopupMenu->popup(event->globalPos());
}

void TForm2::closeEvent(QCloseEvent* event)
{
    emit Closing();
    event->accept(); // the window is hidden, never destroyed
}
