#pragma once

#include <QWidget>

#include "app/OpenDialog.h"

class QLabel;
class QTimer;
class TMediaPlayer;
class TDisplaySwitcher;
struct Program;

// The control panel: the program's main window, small and borderless. Closing it ends the program.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(Program& program, QWidget* parent = nullptr);
    ~TForm1() override;

    TMediaPlayer* MediaPlayer1 = nullptr;
    TDisplaySwitcher* DisplaySwitcher1 = nullptr;
    TOpenDialog MovieDialog;
    TOpenDialog SubtitleDialog;

    // The information area: captions and the value labels the movie operations fill.
    QLabel* Label1 = nullptr; // movie file name
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr; // length
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr; // native size
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr; // position
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr; // subtitle file name

    QTimer* Timer1 = nullptr; // 10 ms, position slider
    QTimer* Timer2 = nullptr; // 10 ms, subtitle engine
    QTimer* Timer3 = nullptr; // 2000 ms, one-shot auto-hide

    void FormCreate();
    void FormShow();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();

signals:
    // The main window has closed: the program ends.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* MakeInfoLabel(const char* name, const QString& text, QRect geometry);

    Program& program_;
};
