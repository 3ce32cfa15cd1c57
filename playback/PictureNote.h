#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class QTimer;

// A short line over the top-left corner of the picture for about two seconds: white text on a
// translucent dark box, which reads on a bright picture as on a dark one. Its size follows the
// picture it lies on, so that it reads alike in a small window and fullscreen, and a text too long
// for the picture's width is cut with an ellipsis at its end (the left end of a right-to-left
// text). It never takes the mouse: clicks on it belong to the window below. UI thread.
class PictureNote : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ShownMs = 2000;

    explicit PictureNote(QWidget* window);

    // Shows `text` for ShownMs from now, in place of the note shown.
    void Say(const QString& text);
    // Where in the window it may go: the part of the picture that shows above the band.
    void SetArea(const QRect& area);
    QString Text() const; // what it was told; empty while no note is shown

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Lay();

    QString text_;
    QString shown_; // as it fits the area
    QRect area_;
    QTimer* end_ = nullptr;
};
