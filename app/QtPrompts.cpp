/*
 * Turns each prompt into a modal Qt dialog, and the way it was closed into a plain return value.
 * Messages, errors and questions share one box class that moves itself beside the movie as it is
 * shown; the file dialogs are set up by helpers and take no part in that placing. Each prompt
 * looks at the stop flag before it builds a dialog, and once the flag is set it returns its cancel
 * answer.
 */
#include "app/QtPrompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <utility>

#include "core/OpenDialog.h"

namespace {

const QString ApplicationTitle = QStringLiteral("Zarvio");

// A message box that opens beside the movie. Placed as it is shown, once it has sized itself to
// its text and before the window system maps it, so that it never shows over the picture first.
class PlacedBox : public QMessageBox
{
public:
    PlacedBox(Icon icon, const QString& text, StandardButtons buttons, QtPrompts::MovieFinder movie)
        : QMessageBox(icon, ApplicationTitle, text, buttons), movie_(std::move(movie))
    {
        // Left to itself, Qt guesses the format, and a file name with angle brackets in it could
        // be read as rich text.
        setTextFormat(Qt::PlainText);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (!movie_)
            return;
        if (const std::optional<MovieOnScreen> movie = movie_())
            move(PlaceBoxBeside(size().grownBy(movie->frameMargins), *movie)); // by its frame's corner
    }

private:
    QtPrompts::MovieFinder movie_;
};

void RunBox(QMessageBox::Icon icon, const QString& text, const QtPrompts::MovieFinder& movie)
{
    PlacedBox box(icon, text, QMessageBox::Ok, movie);
    box.exec();
}

} // namespace

void QtPrompts::ShowMessage(const QString& text)
{
    if (stopped_)
        return;
    RunBox(QMessageBox::NoIcon, text, movie_);
}

void QtPrompts::ShowError(const QString& text)
{
    if (stopped_)
        return;
    RunBox(QMessageBox::Critical, text, movie_);
}

QString QtPrompts::RunOpenDialog(TOpenDialog& dialog)
{
    if (stopped_)
        return {};
    QFileDialog files;
    SetUpFileDialog(files, dialog);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return {};
    // The list counts from 0 and FilterIndex from 1: the second filter gives 2, a name not in the
    // list 0. A cancel has returned before this.
    dialog.FilterIndex = static_cast<int>(files.nameFilters().indexOf(files.selectedNameFilter())) + 1;
    return files.selectedFiles().constFirst();
}

bool QtPrompts::Ask(const QString& question)
{
    if (stopped_)
        return false;
    PlacedBox box(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, movie_);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No, so both come back as false.
    return box.exec() == QMessageBox::Yes;
}

QString QtPrompts::RunSaveDialog(const QString& title, const QString& proposed, const QString& filter)
{
    if (stopped_)
        return {};
    QFileDialog files;
    SetUpSaveDialog(files, title, proposed, filter);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return {};
    return files.selectedFiles().constFirst();
}
