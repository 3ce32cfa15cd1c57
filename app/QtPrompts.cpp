#include "app/QtPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

#include "app/OpenDialog.h"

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
    RunBox(QMessageBox::NoIcon, text);
}

void QtPrompts::ShowError(const QString& text)
{
    RunBox(QMessageBox::Critical, text);
}

QString QtPrompts::RunOpenDialog(TOpenDialog& dialog)
{
    QFileDialog files(nullptr, dialog.Title);
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setFileMode(QFileDialog::AnyFile); // a typed name is taken without testing it
    const QStringList filters = QtNameFilters(dialog.Filter);
    files.setNameFilters(filters);
    if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
        files.selectNameFilter(filters[dialog.FilterIndex - 1]);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return {};
    dialog.FilterIndex = static_cast<int>(filters.indexOf(files.selectedNameFilter())) + 1;
    return files.selectedFiles().constFirst();
}
