#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "core/OpenDialog.h"
#include "core/UserPrompts.h"

// Answers the program's modal prompts from a script and records what they showed, so tests never
// run a modal loop. A file dialog with no scripted answer is cancelled.
class ScriptedPrompts : public UserPrompts
{
public:
    QStringList Messages;      // plain message boxes, in order
    QStringList Errors;        // error boxes, in order, as shown (full stop included)
    QStringList DialogTitles;  // titles of the file dialogs that were run
    QStringList Preselected;   // the name each dialog showed selected when it opened ("" for none)
    std::deque<QString> Files; // the next answers of the file dialogs; "" cancels
    QStringList Questions;     // the questions asked, in order
    std::deque<bool> Answers;  // the next answers to them; none left answers No
    QStringList Proposed;      // the path each save dialog opened on

    void ShowMessage(const QString& text) override { Messages << text; }
    void ShowError(const QString& text) override { Errors << text; }
    QString RunOpenDialog(TOpenDialog& dialog) override
    {
        DialogTitles << dialog.Title;
        Preselected << dialog.FileName;
        return NextFile();
    }
    bool Ask(const QString& question) override
    {
        Questions << question;
        if (Answers.empty())
            return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    QString RunSaveDialog(const QString& title, const QString& proposed, const QString&) override
    {
        DialogTitles << title;
        Proposed << proposed;
        return NextFile();
    }

private:
    QString NextFile()
    {
        if (Files.empty())
            return {};
        QString answer = Files.front();
        Files.pop_front();
        return answer;
    }
};
