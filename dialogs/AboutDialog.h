#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class UserPrompts;

// Where the about text sends a user: the developers' e-mail address and homepage, each empty when
// there is none, and the installed documentation's folder.
struct AboutContacts
{
    QString Email;
    QString Homepage;
    QString DocFolder;
};

// The about window: a fixed text over the cover picture. It lives hidden from start-up to exit;
// closing it hides it, and whatever the user typed into the text stays until the program ends.
class TForm3 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm3(UserPrompts& prompts, QWidget* parent = nullptr);

    // The addresses the build was given and the documentation's folder of this installation.
    static AboutContacts InstalledContacts();
    // The text as the window starts with it, one entry a line.
    static QStringList AboutLines(const AboutContacts& contacts = InstalledContacts());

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
