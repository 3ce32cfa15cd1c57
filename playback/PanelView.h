#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

struct TOpenDialog;

// The control panel as the rest of the program sees it: its information area, its two file
// dialogs and its place on the screen. The control panel implements it; tests may replace it.
// All calls come from the UI thread.
class PanelView
{
public:
    virtual ~PanelView() = default;

    // The information area's values. A size that is not valid means the movie has no picture.
    virtual void ShowMovieName(const QString& name) = 0;
    virtual void ShowMovieSize(QSize size) = 0;
    virtual void ShowLength(int32_t frames) = 0;
    virtual void ShowSubtitleName(const QString& name) = 0;
    // Puts "-" back into the movie's values: name, size, length, subtitle file and position.
    virtual void ClearMovieInfo() = 0;

    // The open-file dialogs; their settings last for the whole run.
    virtual TOpenDialog& MovieDialog() = 0;
    virtual TOpenDialog& SubtitleDialog() = 0;

    // Lights the transport button that matches what the movie engine does now: Play while it
    // plays, Pause while it is paused, neither otherwise.
    virtual void ShowTransportState() = 0;

    // Makes the panel visible and brings it to the front, or hides it; its timers go on.
    virtual void BringBack() = 0;
    virtual void HideAway() = 0;
};
