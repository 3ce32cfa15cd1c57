#include "panel/PicShow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

#include <algorithm>

#include "panel/FocusRing.h"

TPicShow::TPicShow(QWidget* parent) : QWidget(parent)
{
    // Every paint covers the whole control.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Qt's default coarse timer may be off by about 5 percent, which would make the steps uneven.
    stepper_.setTimerType(Qt::PreciseTimer);
    connect(&stepper_, &QTimer::timeout, this, &TPicShow::StepTransition);
}

void TPicShow::SetPicture(const QImage& picture)
{
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    // A finished transition keeps showing its picture; a new one arrives with the next transition.
    if (busy_) {
        // from_ and progress_ stay, so the new picture joins at the present mix: a manual control
        // at 100 shows it at once.
        to_ = Canvas(true);
        MixFrame();
        update();
    }
    updateGeometry();
}

void TPicShow::SetBgPicture(const QImage& picture)
{
    bgPicture_ = picture.convertToFormat(QImage::Format_RGB32);
    if (busy_) {
        to_ = Canvas(true);
        MixFrame();
    }
    updateGeometry();
    // Repaints even when not busy, because before the first start the background is what the
    // control shows.
    update();
}

void TPicShow::SetStyle(int style)
{
    if (style != style_) {
        style_ = style;
        // A change from a wipe to a fade in mid-transition needs mixed_ built before the next
        // paint; the other way round, this drops it.
        MixFrame();
        update();
    }
}

void TPicShow::SetDelay(int milliseconds)
{
    // A QTimer with interval 0 fires whenever the event loop is idle, so the transition would rush
    // through.
    delay_ = std::max(1, milliseconds);
    stepper_.setInterval(delay_);
}

void TPicShow::SetStep(int step)
{
    // A step of 0 would never reach 100.
    step_ = std::max(1, step);
}

// Switching in mid-transition keeps the progress: manual only halts the timer, and switching back
// continues from the same value.
void TPicShow::SetManual(bool manual)
{
    if (manual == manual_) {
        return;
    }
    manual_ = manual;
    if (busy_ && manual_) {
        stepper_.stop();
    } else if (busy_) {
        stepper_.start(delay_);
    }
}

// Reaching 100 here does not end the transition or emit OnComplete. Only a timer step does that,
// so a control that is not manual completes at its next tick.
void TPicShow::SetProgress(int progress)
{
    progress = std::clamp(progress, 0, 100);
    if (!busy_ || progress == progress_) {
        return;
    }
    progress_ = progress;
    ProgressChanged();
}

void TPicShow::StartTransition()
{
    if (busy_ || picture_.isNull()) {
        return;
    }
    // Has to come before to_, started_ and busy_ change, since ShownFrame reads all three to find
    // the present look.
    from_ = ShownFrame();
    to_ = Canvas(true);
    started_ = true;
    busy_ = true;
    progress_ = 0;
    // Needs busy_ and progress_ set first: MixFrame makes no frame while the control is not busy.
    MixFrame();
    update();
    if (!manual_) {
        stepper_.start(delay_);
    }
}

QSize TPicShow::sizeHint() const
{
    return !picture_.isNull()     ? picture_.deviceIndependentSize().toSize()
           : !bgPicture_.isNull() ? bgPicture_.deviceIndependentSize().toSize()
                                  : QSize(0, 0);
}

void TPicShow::StepTransition()
{
    // The last step is cut short: a step of 30 gives 30, 60, 90, 100.
    progress_ = std::min(100, progress_ + step_);
    ProgressChanged();
    if (progress_ == 100) {
        // busy_ is cleared and the timer stopped before the signal, so an OnComplete handler can
        // start the next transition at once and its timer keeps running.
        busy_ = false;
        stepper_.stop();
        emit OnComplete();
    }
}

void TPicShow::ProgressChanged()
{
    MixFrame();
    update();
    emit OnProgress();
}

// The pixels per control pixel of the frames: those of the pictures, so a picture drawn for a
// finer screen keeps its detail through the transitions.
qreal TPicShow::PixelRatio() const
{
    // The background's ratio wins when both pictures exist; a picture of another ratio is
    // resampled to its logical size on the canvas.
    return !bgPicture_.isNull() ? bgPicture_.devicePixelRatio()
           : !picture_.isNull() ? picture_.devicePixelRatio()
                                : 1.0;
}

// The background tiled over the control's area, and Picture over it at the top left when asked.
QImage TPicShow::Canvas(bool withPicture) const
{
    // A control without area would give a null image, which QPainter cannot paint on.
    const QSize area = size().expandedTo(QSize(1, 1));
    const qreal ratio = PixelRatio();
    // Rounded up so that the last partial pixel is covered: 133 wide at 1.5 is 199.5, so 200
    // pixels.
    QImage canvas(QSize(qCeil(area.width() * ratio), qCeil(area.height() * ratio)), QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, and the pictures may leave parts of the area open.
    canvas.fill(palette().color(backgroundRole()));
    QPainter painter(&canvas);
    if (!bgPicture_.isNull()) {
        painter.drawTiledPixmap(QRect(QPoint(0, 0), area), QPixmap::fromImage(bgPicture_));
    }
    if (withPicture && !picture_.isNull()) {
        painter.drawImage(0, 0, picture_);
    }
    return canvas;
}

// Gives as an image what paintEvent puts on the screen; both tell the cases apart by started_ and
// busy_ and must stay in step.
QImage TPicShow::ShownFrame() const
{
    if (!started_) {
        return Canvas(false);
    }
    if (!busy_) {
        return to_;
    }
    QImage frame(to_.size(), QImage::Format_RGB32);
    frame.setDevicePixelRatio(to_.devicePixelRatio());
    QPainter painter(&frame);
    DrawTransition(painter);
    return frame;
}

void TPicShow::MixFrame()
{
    const bool fades = style_ != WipeFromLeft && style_ != WipeFromRight;
    if (!busy_ || !fades) {
        mixed_ = QImage();
        return;
    }
    // Both pictures share the control's size, except when the control was resized meanwhile.
    const int w = std::min(from_.width(), to_.width()), h = std::min(from_.height(), to_.height());
    // Starting from a copy leaves pixels outside the common area, after a resize, showing the new
    // picture in full.
    mixed_ = to_.copy();
    const int p = progress_, q = 100 - progress_;
    // Adding 50 rounds to the nearest value: 10 to 13 at progress 50 is 1200 / 100 = 12, not 11.
    // At 0 and 100 the result is exactly the old or the new value.
    const auto mix = [p, q](int from, int to) { return (from * q + to * p + 50) / 100; };
    for (int y = 0; y < h; ++y) {
        const auto* f = reinterpret_cast<const QRgb*>(from_.constScanLine(y));
        const auto* t = reinterpret_cast<const QRgb*>(to_.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mixed_.scanLine(y));
        for (int x = 0; x < w; ++x) {
            out[x] = qRgb(mix(qRed(f[x]), qRed(t[x])), mix(qGreen(f[x]), qGreen(t[x])),
                          mix(qBlue(f[x]), qBlue(t[x])));
        }
    }
}

void TPicShow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!started_) {
        painter.fillRect(rect(), palette().color(backgroundRole()));
        if (!bgPicture_.isNull()) {
            painter.drawTiledPixmap(rect(), QPixmap::fromImage(bgPicture_));
        }
    } else if (!busy_) {
        painter.drawImage(0, 0, to_);
    } else {
        DrawTransition(painter);
    }
    if (KeyboardFocused()) {
        FocusRing::Draw(painter, rect());
    }
}

bool TPicShow::KeyboardFocused() const
{
    return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void TPicShow::Press()
{
    const QPoint centre = rect().center();
    emit OnMouseDown(Qt::LeftButton, centre);
    emit OnClick();
    emit OnMouseUp(Qt::LeftButton, centre);
}

void TPicShow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool pressing = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!pressing || !KeyboardFocused() || (event->modifiers() & ~Qt::KeypadModifier) != 0) {
        event->ignore();
        return;
    }
    // A held key repeats its press; the control is pressed once, as by a held mouse button.
    if (heldKey_ == 0 && !event->isAutoRepeat()) {
        heldKey_ = key;
        emit OnMouseDown(Qt::LeftButton, rect().center());
    }
}

void TPicShow::keyReleaseEvent(QKeyEvent* event)
{
    if (heldKey_ == 0 || event->key() != heldKey_) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat()) {
        KeyUp(true);
    }
}

void TPicShow::KeyUp(bool click)
{
    heldKey_ = 0;
    if (click) {
        emit OnClick();
    }
    emit OnMouseUp(Qt::LeftButton, rect().center());
}

void TPicShow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

// A pressed control always gets its release, as the left button's press keeps the mouse until it
// is let go: a key held while the focus moves away releases as the mouse let go outside would.
void TPicShow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (heldKey_ != 0) {
        KeyUp(false);
    }
    update();
}

void TPicShow::DrawTransition(QPainter& painter) const
{
    // In the frames' pixels; the painter's places are control pixels.
    const int w = to_.width(), h = to_.height();
    const qreal ratio = to_.devicePixelRatio();
    if (style_ == WipeFromLeft || style_ == WipeFromRight) {
        // Two sub-rectangles: the part the new picture has reached and the rest of the old one.
        const int reach = w * progress_ / 100;
        // With 400 pixels at progress 25 the reach is 100: from the left the split lies at 100
        // with the new picture before it, from the right at 300 with the new picture after it.
        const int split = style_ == WipeFromLeft ? reach : w - reach;
        const QImage& left = style_ == WipeFromLeft ? to_ : from_;
        const QImage& right = style_ == WipeFromLeft ? from_ : to_;
        const auto place = [ratio](int x, int width, int height) {
            return QRectF(x / ratio, 0, width / ratio, height / ratio);
        };
        painter.drawImage(place(0, split, h), left, QRectF(0, 0, split, h));
        painter.drawImage(place(split, w - split, h), right, QRectF(split, 0, w - split, h));
        return;
    }
    painter.drawImage(0, 0, mixed_);
}

void TPicShow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (started_) {
        // Rebuilt even after the transition has finished, because to_ is still what gets painted;
        // from_ keeps its old size.
        to_ = Canvas(true);
        MixFrame();
    }
}

void TPicShow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
    }
    emit OnMouseDown(event->button(), event->position().toPoint());
}

void TPicShow::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const bool inside = rect().contains(at);
    if (event->button() == Qt::LeftButton) {
        // A press that began elsewhere leaves leftPressed_ false, and a release outside is no
        // click, yet OnMouseUp still follows so that each left release is reported.
        const bool clicked = leftPressed_ && inside;
        leftPressed_ = false;
        if (clicked) {
            emit OnClick();
        }
        emit OnMouseUp(event->button(), at);
        return;
    }
    // Only the left button holds the mouse for the control; another button's release counts
    // only where it happens over the control.
    if (inside) {
        emit OnMouseUp(event->button(), at);
    }
}
