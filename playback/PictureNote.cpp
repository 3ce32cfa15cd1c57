#include "playback/PictureNote.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>
#include <QTimer>
#include <algorithm>

#include "core/ProgramFont.h"

namespace {

// The text's height in pixels against the picture's: a twenty-fourth of a picture of 4:3 or
// wider, never so small that it cannot be read nor so large that it hides the picture.
constexpr int PictureLinesPerText = 24;
constexpr int SmallestTextPixels = 13;
constexpr int LargestTextPixels = 40;
const QColor BoxColour(0, 0, 0, 185);

int TextPixels(const QRect& area)
{
    const int measure = std::min(area.height(), area.width() * 3 / 4);
    return std::clamp(measure / PictureLinesPerText, SmallestTextPixels, LargestTextPixels);
}

} // namespace

PictureNote::PictureNote(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("Note"));
    setAttribute(Qt::WA_TransparentForMouseEvents); // clicks belong to the window
    end_ = new QTimer(this);
    end_->setSingleShot(true);
    end_->setInterval(ShownMs);
    connect(end_, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void PictureNote::Say(const QString& text)
{
    text_ = text.simplified(); // one line
    Lay();
    raise(); // over the picture and whatever else lies on it
    show();
    end_->start();
}

void PictureNote::SetArea(const QRect& area)
{
    if (area == area_)
        return;
    area_ = area;
    Lay();
}

QString PictureNote::Text() const
{
    return isHidden() ? QString() : text_;
}

void PictureNote::Lay()
{
    QFont font = ProgramFont();
    font.setPixelSize(TextPixels(area_));
    setFont(font);
    const int pixels = font.pixelSize();
    const int inset = pixels * 2 / 3; // from the picture's edges
    const int padding = pixels / 2;   // around the text, inside the box
    const QFontMetrics metrics(font);
    const int room = std::max(area_.width() - 2 * inset - 2 * padding, 1);
    shown_ = metrics.elidedText(text_, Qt::ElideRight, room);
    const QSize box(metrics.horizontalAdvance(shown_) + 2 * padding, metrics.height() + padding);
    setGeometry(QRect(area_.topLeft() + QPoint(inset, inset), box).intersected(area_));
    update();
}

void PictureNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BoxColour);
    const qreal radius = height() / 4.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setPen(Qt::white);
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(shown_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(QRectF(rect()), shown_, option);
}
