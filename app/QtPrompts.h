#pragma once

#include <functional>
#include <optional>

#include "core/BoxPlacement.h"
#include "core/UserPrompts.h"

// The real prompts: Qt's message boxes, and the desktop's own file dialogs where it offers them
// (Qt's own elsewhere, as on a bare X server). Modal loops keep dispatching the timers, as the
// player needs.
class QtPrompts : public UserPrompts
{
public:
    // Where the movie is on the screen when a box opens, if it shows.
    using MovieFinder = std::function<std::optional<MovieOnScreen>()>;

    // The message, error and question boxes open beside the movie that `movie` finds rather than
    // over its picture (PlaceBoxBeside); while it finds none, or before this is called, they open
    // where the window system puts them.
    void PlaceBoxesBeside(MovieFinder movie) { movie_ = std::move(movie); }

    // The program is ending (a termination signal): from now on every prompt answers at once as
    // the user's cancel would, showing nothing (no file, No), so that the code after a box that
    // was closed under it cannot wait on another.
    void StopAsking() { stopped_ = true; }

    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    QString RunOpenDialog(TOpenDialog& dialog) override;
    bool Ask(const QString& question) override;
    QString RunSaveDialog(const QString& title, const QString& proposed, const QString& filter) override;

private:
    bool stopped_ = false;
    MovieFinder movie_;
};
