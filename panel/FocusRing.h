#pragma once

#include <QWidget>

// The panel's keyboard mark on a skinned control that does not draw one itself (the slider knobs,
// plain pictures): a thin light rounded ring over the control's edge, shown while the control has
// the focus that Tab brought, as the picture buttons draw theirs. It lies over the control as a
// child that takes no mouse, and goes with it.
class FocusRing : public QWidget
{
    Q_OBJECT
public:
    explicit FocusRing(QWidget* control);

    // How the ring looks, on the picture buttons as on the knobs.
    static void Draw(QPainter& painter, const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow();
};
