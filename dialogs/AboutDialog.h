#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class UserPrompts;

// The about window: a fixed text over the cover picture. It lives hidden from start-up to exit;
// closing it hides it, and whatever the user typed into the text stays until the program ends.
class TForm3 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm3(UserPrompts& prompts, QWidget* parent = nullptr);

    // The text as the window starts with it, one entry a line.
    static QStringList AboutLines();

    QLabel* Image1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr; // "Ok"

    void Button1Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    UserPrompts& prompts_;
    bool placed_ = false;
};
