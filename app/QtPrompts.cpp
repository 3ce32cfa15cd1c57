#include "app/QtPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

#include "core/OpenDialog.h"

namespace {

const QString ApplicationTitle = QStringLiteral("Zarvio");

void RunBox(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, ApplicationTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void QtPrompts::ShowMessage(const QString& text)
{
    if (stopped_)
        return;
    RunBox(QMessageBox::NoIcon, text);
}

void QtPrompts::ShowError(const QString& text)
{
    if (stopped_)
        return;
    RunBox(QMessageBox::Critical, text);
}

QString QtPrompts::RunOpenDialog(TOpenDialog& dialog)
{
    if (stopped_)
        return {};
    QFileDialog files;
    SetUpFileDialog(files, dialog);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return {};
    dialog.FilterIndex = static_cast<int>(files.nameFilters().indexOf(files.selectedNameFilter())) + 1;
    return files.selectedFiles().constFirst();
}

bool QtPrompts::Ask(const QString& question)
{
    if (stopped_)
        return false;
    QMessageBox box(QMessageBox::Question, ApplicationTitle, question, QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QString QtPrompts::RunSaveDialog(const QString& title, const QString& proposed, const QString& filter)
{
    if (stopped_)
        return {};
    QFileDialog files;
    files.setWindowTitle(title);
    files.setOption(QFileDialog::DontUseNativeDialog); // as the open dialogs
    files.setAcceptMode(QFileDialog::AcceptSave);      // asks before it replaces a file
    files.setNameFilters(QtNameFilters(filter));
    files.selectFile(proposed);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return {};
    return files.selectedFiles().constFirst();
}
