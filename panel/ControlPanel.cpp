#include "panel/ControlPanel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

#include "app/CommandLine.h"
#include "app/DisplaySwitcher.h"
#include "app/ErrorBox.h"
#include "app/Program.h"
#include "app/SubtitleWiring.h"
#include "playback/MediaPlayer.h"

TForm1::TForm1(Program& program, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), program_(program)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zarvio V0.075"));
    setFixedSize(400, 190);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(111, 119, 111));
    setPalette(colours);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    DisplaySwitcher1 = new TDisplaySwitcher(this);
    MediaPlayer1 = new TMediaPlayer(this);
    MovieDialog.Title = QStringLiteral("Zarvio - Open movie...");
    MovieDialog.Filter = QStringLiteral("Movie files|*.avi;*.mpg;*.asf;*.mpeg|All files|*.*");
    SubtitleDialog.Title = QStringLiteral("Zarvio - Open subtitle...");
    SubtitleDialog.Filter = QStringLiteral("All files|*.*");

    Label2 = MakeInfoLabel("Label2", QStringLiteral("Movie"), QRect(28, 56, 41, 13));
    Label1 = MakeInfoLabel("Label1", QStringLiteral("-"), QRect(72, 56, 145, 13));
    Label10 = MakeInfoLabel("Label10", QStringLiteral("Subtitle"), QRect(28, 72, 41, 13));
    Label11 = MakeInfoLabel("Label11", QStringLiteral("-"), QRect(72, 72, 145, 17));
    Label3 = MakeInfoLabel("Label3", QStringLiteral("Length"), QRect(28, 88, 41, 13));
    Label4 = MakeInfoLabel("Label4", QStringLiteral("-"), QRect(72, 88, 145, 13));
    Label5 = MakeInfoLabel("Label5", QStringLiteral("Size"), QRect(28, 104, 41, 13));
    Label6 = MakeInfoLabel("Label6", QStringLiteral("-"), QRect(72, 104, 129, 13));
    Label7 = MakeInfoLabel("Label7", QStringLiteral("Position"), QRect(28, 120, 41, 13));
    Label8 = MakeInfoLabel("Label8", QStringLiteral("-"), QRect(72, 120, 129, 13));

    auto makeTimer = [this](const char* name, int interval, void (TForm1::*handler)()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, handler);
        timer->start();
        return timer;
    };
    Timer1 = makeTimer("Timer1", 10, &TForm1::Timer1Timer);
    Timer2 = makeTimer("Timer2", 10, &TForm1::Timer2Timer);
    Timer3 = makeTimer("Timer3", 2000, &TForm1::Timer3Timer);

    FormCreate();
}

TForm1::~TForm1() = default;

QLabel* TForm1::MakeInfoLabel(const char* name, const QString& text, QRect geometry)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette navy = label->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(navy);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->hide();
    return label;
}

void TForm1::FormCreate()
{
    program_.State.ScreenWidth = DisplaySwitcher1->CurrentWidth();
    program_.State.ScreenHeight = DisplaySwitcher1->CurrentHeight();
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The command line may open message boxes; they run after the window has been mapped rather
    // than inside the show itself.
    QMetaObject::invokeMethod(this, &TForm1::FormShow, Qt::QueuedConnection);
}

void TForm1::FormShow()
{
    RunHandler(*program_.Prompts, [this] { HandleCommandLine(program_); });
}

void TForm1::Timer1Timer()
{}

void TForm1::Timer2Timer()
{
    RunHandler(*program_.Prompts, [this] { SubtitleTick(program_); });
}

void TForm1::Timer3Timer()
{
    RunHandler(*program_.Prompts, [this] { AutoHideTick(program_); });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    RunHandler(*program_.Prompts, [this] { MediaPlayer1->Close(); });
    event->accept();
    emit Closed();
}
