#pragma once

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

class QPainter;

// A picture that passes from what it shows to `Picture` with a transition effect. The control
// panel uses it for the intro and outro (animated) and for the picture buttons (manual: the
// program sets the progress itself, 0 the normal look, 100 the lit look).
//
// A picture with a devicePixelRatio (drawn for a finer screen) shows at its size divided by it, its
// detail kept in the transitions' frames; the control's places and mouse stay in control pixels.
//
// The contract the panel relies on:
// - Until it is first started the control shows BgPicture, tiled.
// - StartTransition does nothing while a transition is under way or when Picture is empty.
//   Otherwise what the control shows at that moment becomes the "from" picture, Picture the "to"
//   picture, and the progress 0.
// - Not Manual: every Delay ms the progress rises by Step (capped at 100); at 100 the control leaves
//   the transition, keeps showing Picture and emits OnComplete. The steps run on a timer of the UI
//   thread, so OnComplete arrives on the UI thread, after StartTransition has returned.
// - Manual: the control stays in the transition for good and only moves when the progress is set;
//   it never completes.
// - Reached by the keyboard (Tab, while the window shows where the keyboard is), the control draws a
//   thin light ring and takes Space and Enter as the left button: the key's press is the press and
//   its release the release and the click. Other keys, and Space and Enter on a control the mouse or
//   the window's activation focused, go on to the window's own keys.
// - SetProgress outside a transition, or to the current value, does nothing; values above 100
//   become 100 and below 0 become 0.
class TPicShow : public QWidget
{
    Q_OBJECT

public:
    // The effects: the new picture wipes in from the left edge towards the right (5), from the
    // right edge towards the left (6), or the two pictures cross-fade channel by channel (118).
    // Any other value cross-fades as well.
    static constexpr int WipeFromLeft = 5;
    static constexpr int WipeFromRight = 6;
    static constexpr int CrossFade = 118;

    explicit TPicShow(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    const QImage& BgPicture() const { return bgPicture_; }
    void SetBgPicture(const QImage& picture);

    int Style() const { return style_; }
    void SetStyle(int style);
    int Delay() const { return delay_; }
    void SetDelay(int milliseconds); // at least 1
    int Step() const { return step_; }
    void SetStep(int step); // at least 1
    bool Manual() const { return manual_; }
    void SetManual(bool manual);

    int Progress() const { return progress_; }
    void SetProgress(int progress);
    void StartTransition();
    bool Busy() const { return busy_; }

    QSize sizeHint() const override;

    // A left-button press and release at the control's centre, for a screen reader's press.
    void Press();
    // The ring shows, and Space and Enter press the control.
    bool KeyboardFocused() const;

signals:
    void OnComplete();
    void OnProgress();
    // A left-button press and release both inside the control.
    void OnClick();
    void OnMouseDown(Qt::MouseButton button, QPoint position);
    void OnMouseUp(Qt::MouseButton button, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void StepTransition();
    void ProgressChanged();
    qreal PixelRatio() const;
    QImage Canvas(bool withPicture) const;
    QImage ShownFrame() const;
    void DrawTransition(QPainter& painter) const;
    void MixFrame();
    void KeyUp(bool click);

    QImage picture_;
    QImage bgPicture_;
    int style_ = CrossFade;
    int delay_ = 40;
    int step_ = 4;
    bool manual_ = false;

    bool started_ = false;
    bool busy_ = false;
    int progress_ = 0;
    // The frames are the control's size times the pictures' pixel ratio.
    QImage from_;  // what was shown when the transition started
    QImage to_;    // Picture over the tiled background
    QImage mixed_; // the cross-fade's frame at progress_, kept between paints
    bool leftPressed_ = false;
    int heldKey_ = 0; // the Space or Enter that pressed the control, until its release
    QTimer stepper_;
};
