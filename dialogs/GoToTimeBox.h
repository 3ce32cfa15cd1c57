#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The small box in which the user types a time to go to: 1:23:45, 83:45 or 5025 (seconds). It
// is not modal, so the movie plays on while the user types; a text that is no time is said in the
// box, which stays open and changes nothing. It opens beside the movie window, not over the
// picture the user wants to see land. It lives hidden from start-up to exit; its parent, the movie
// window, keeps it in front of itself.
class GoToTimeBox : public QDialog
{
    Q_OBJECT
public:
    explicit GoToTimeBox(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // the time, typed
    QLabel* Label1 = nullptr;   // what to type
    QLabel* Label2 = nullptr;   // why the text typed is no time; hidden while there is nothing to say

    // Opens the box, or brings it to the front, with `now` typed in and selected, so that typing
    // replaces it; placed beside `window` where the screen has room.
    void Ask(const QString& now, const QWidget& window);

signals:
    // A time was typed and confirmed: seconds from the movie's start.
    void TimeChosen(double seconds);

private:
    void TryTime();
};
