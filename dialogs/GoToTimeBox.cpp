/*
 * Reads a typed time and hands it on in seconds. Ask fills the line edit and shows the box; Ok
 * leads to TryTime, which either puts a message in Label2 and keeps the box open, or hides it and
 * emits TimeChosen. The same widgets serve every opening, so Ask first clears what the last
 * attempt left.
 */
#include "dialogs/GoToTimeBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <array>

#include "core/ProgramFont.h"
#include "core/WindowPlacement.h"
#include "playback/MovieTime.h"

namespace {

// Right of the window, else left of it, below, above; where none has room (a fullscreen movie),
// in the area's bottom-right corner, over as little of the middle as the box can be.
QPoint BesideWindow(const QRect& window, QSize box, const QRect& area)
{
    constexpr int Gap = 8;
    const int middleY = window.center().y() - box.height() / 2;
    const int middleX = window.center().x() - box.width() / 2;
    // QRect::right() and bottom() name the last pixel inside, hence the + 1: a window at x 100,
    // 800 wide, has right() 899, so the box starts at 908 with 8 pixels free between.
    const std::array<QPoint, 4> places{
        QPoint(window.right() + 1 + Gap, middleY), QPoint(window.left() - Gap - box.width(), middleY),
        QPoint(middleX, window.bottom() + 1 + Gap), QPoint(middleX, window.top() - Gap - box.height())};
    for (const QPoint& place : places) {
        const QRect rect(place, box);
        if (area.contains(rect) && !rect.intersects(window))
            return place;
    }
    return area.bottomRight() - QPoint(box.width() + Gap, box.height() + Gap);
}

} // namespace

GoToTimeBox::GoToTimeBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GoToTimeBox"));
    setWindowTitle(tr("Zarvio - Go to time"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);
    setFont(ProgramFont());

    Label1 = new QLabel(tr("Time (1:23:45, 83:45 or seconds):"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    // The message quotes the typed text, which a label left to detect the format could render as
    // markup.
    Label2->setTextFormat(Qt::PlainText);
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, QColor(160, 0, 0));
    Label2->setPalette(red);
    Label2->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Goes to TryTime rather than accept(), which would close the box before the text is checked.
    connect(buttons, &QDialogButtonBox::accepted, this, &GoToTimeBox::TryTime);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(Label2);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // grows for the message, shrinks without it
}

void GoToTimeBox::Ask(const QString& now, const QWidget& window)
{
    Edit1->setText(now);
    Edit1->selectAll();
    Edit1->setFocus();
    Label2->hide();
    // A box already open stays where the user moved it. Label2 is hidden before adjustSize, so the
    // place is worked out from the size without a message.
    if (!isVisible()) {
        adjustSize();
        move(BesideWindow(window.frameGeometry(), frameGeometry().size(), AvailableScreenArea()));
    }
    ShowInFront(this);
}

void GoToTimeBox::TryTime()
{
    const std::optional<double> seconds = ReadTypedTime(Edit1->text());
    // Tests whether there is a value, not what it is: a time of 0 passes.
    if (!seconds) {
        Label2->setText(tr("\"%1\" is not a time. Type it as 1:23:45, 83:45 or 5025 (seconds).")
                            .arg(Edit1->text().trimmed()));
        Label2->show();
        Edit1->selectAll();
        Edit1->setFocus();
        return;
    }
    // Hidden first, so directly connected slots run with the box already gone.
    hide();
    emit TimeChosen(*seconds);
}
