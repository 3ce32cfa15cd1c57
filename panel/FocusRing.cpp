#include "panel/FocusRing.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

FocusRing::FocusRing(QWidget* control) : QWidget(control)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    Follow();
}

// The skin's controls are rounded sockets lit in red: a pale ring inside the edge marks the
// keyboard's place without hiding the face.
void FocusRing::Draw(QPainter& painter, const QRect& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(225, 235, 255, 220), 1.5));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = area.height() < 16 ? 1.0 : 2.5; // the volume knob is ten pixels high
    const qreal radius = std::min<qreal>(5, area.height() / 3.0);
    painter.drawRoundedRect(QRectF(area).adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
            Follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::Follow()
{
    auto* control = parentWidget();
    setGeometry(control->rect());
    // A click or the window's activation focuses without the keyboard: no ring then.
    setVisible(control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange));
    raise();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter, rect());
}
