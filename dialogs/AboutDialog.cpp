#include "dialogs/AboutDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextOption>
#include <QtMath>

#include "core/UserPrompts.h"
#include "core/Version.h"
#include "core/WindowPlacement.h"
#include "dialogs/DialogLook.h"

AboutContacts TForm3::InstalledContacts()
{
    AboutContacts contacts{QString::fromUtf8(ZarvioContactEmail), QString::fromUtf8(ZarvioHomepage),
                           QString()};
    // The folder beside the program's, as the install lays it out; a program run from its build
    // has none there and names the one it will be installed into.
    const QString besideProgram = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                                  QString::fromUtf8(ZarvioDocFolderFromProgram));
    contacts.DocFolder =
        QFileInfo(besideProgram).isDir() ? besideProgram : QString::fromUtf8(ZarvioDocFolder);
    return contacts;
}

QStringList TForm3::AboutLines(const AboutContacts& contacts)
{
    return {
        tr("Zarvio by the Zarvio developers - a movie player with subtitle support V") +
            QLatin1String(ZarvioVersion),
        QString(),
        tr("This player is based on libmpv, which plays whatever ffmpeg can decode: no codec packs "
           "needed. It plays your"),
        tr("favourite movies and has support for subtitles. The subtitle file can be extracted from "
           "the DVD VOB files with"),
        tr("numerous extractors, available on the internet."),
        QString(),
        tr("command-line support : zarvio <moviesize> <moviefile> <subtitlefile>"),
        tr("(zarvio fullscreen/windowed ~/Videos/movie.avi ~/Videos/movie.sub)"),
        QString(),
        tr("What's new or fixed in this version:"),
        tr("- Totally re-designed interface!!! Since it's my own design, it gives me a lot more "
           "flexibility when it"),
        tr("  comes to adding all sorts of controls and stuff... Furthermore, it doesn't give me any "
           "future problems"),
        tr("  regarding copyrights."),
        QString(),
        tr("Things to do when begged for:"),
        tr("- Multi-format subtitle support."),
        QString(),
        // Without addresses, the lines point at what every installed copy has.
        contacts.Email.isEmpty()
            ? tr("Comments and questions: the manual page (man zarvio) and the README in %1")
                  .arg(contacts.DocFolder)
            : tr("Comments, questions and bug reports are welcome at %1").arg(contacts.Email),
        contacts.Homepage.isEmpty()
            ? tr("Subtitle files: beside the movie, under its name, or from subtitle sites on the internet.")
            : tr("More information and subtitle files: %1").arg(contacts.Homepage),
        QString(),
        // The package's copyright file and software-centre description say the same.
        tr("Zarvio is proprietary software: all rights reserved by the Zarvio developers."),
        tr("The Zarvio developers, 2026"),
    };
}

// Qt::Window keeps this a window of its own even when it is given a parent.
TForm3::TForm3(UserPrompts& prompts, QWidget* parent) : QWidget(parent, Qt::Window), prompts_(prompts)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(tr("About Zarvio"));
    // Closing this window must not count towards Qt's quitting when the last window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(ProgramFont());
    // The size is set before the cover is made, because MakeCoverBackground takes its geometry
    // from the window's present rectangle.
    resize(553, 375);

    Image1 = MakeCoverBackground(this, prompts_);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 537, 297);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab moves on to Ok instead of typing a tab, as in any single text box of a dialog.
    Memo1->setTabChangesFocus(true);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, NavyColor());
    Memo1->setPalette(palette);
    const QStringList lines = AboutLines();
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    // The text was laid out for a narrower font; condensed, each line keeps to one row as it did.
    const int textWidth = Memo1->contentsRect().width() - 2 * qCeil(Memo1->document()->documentMargin());
    std::vector<std::pair<QString, int>> room;
    for (const QString& line : lines)
        room.emplace_back(line.trimmed(), textWidth);
    QFont memoFont = Memo1->font();
    // When even the narrowest stretch leaves a line too long, this is 100 again and the wrap mode
    // set above breaks that line over several rows.
    memoFont.setStretch(FittingStretch(memoFont, room));
    Memo1->setFont(memoFont);

    Button1 = new QPushButton(tr("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(240, 320, 73, 41);
    Button1->setAutoDefault(false);
    Button1->setDefault(false);

    setTabOrder(Memo1, Button1);
    Memo1->setFocus();

    // Passing this as the context ends the connection with the window, so the lambda cannot run on
    // a destroyed one.
    connect(Button1, &QPushButton::clicked, this,
            [this] { RunHandler(prompts_, [this] { Button1Click(); }); });
}

void TForm3::Button1Click()
{
    // Without WA_DeleteOnClose, close() only hides the window, so its text and placed_ survive to
    // the next show.
    close();
}

// Image1 must exist by the time this runs. The resize in the constructor meets that, since Qt
// holds back a hidden widget's resize event until it is shown.
void TForm3::resizeEvent(QResizeEvent* event)
{
    // Only the picture follows the window; the text and Ok keep their place and size.
    Image1->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void TForm3::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and do not count as a first show. Once placed_ is set, later shows leave the window where
    // the user put it.
    if (!placed_ && !event->spontaneous()) {
        CentreOnScreen(this);
        placed_ = true;
    }
    QWidget::showEvent(event);
}
