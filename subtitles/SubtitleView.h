#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "subtitles/SubtitleFormats.h"

// The windows the subtitle engine writes to and asks. The program implements it over its windows;
// tests implement it with plain fields. All calls come from the UI thread.
class SubtitleView
{
public:
    virtual ~SubtitleView() = default;

    // The subtitle band's height in pixels (the movie window's Panel1).
    virtual void SetBandHeight(int pixels) = 0;

    // What the subtitle label (the movie window's Label1) shows now: the texts of the subtitles
    // whose windows hold the current frame, in file order, stacked from the top; none clears it.
    // Each is the file's bytes, line breaks as CR LF, in the markup of the file's format;
    // ShowSubtitleMarkup turns them into what the label shows. Called when what is shown changes.
    virtual void SetSubtitleText(const std::vector<std::string_view>& texts, SubtitleFormat format) = 0;

    // The control panel's Label11: the subtitle file's name without its folder.
    virtual void SetFileNameLabel(const QString& name) = 0;

    // A plain modal message box with an OK button (UserPrompts::ShowMessage), shown now.
    virtual void ShowMessage(const QString& text) = 0;

    // The same box for something found while following a file, shown once the event being
    // handled is done: never from inside a load or a tick, so the movie window comes up and the
    // band and the movie go on while the box is open.
    virtual void ShowMessageLater(const QString& text) = 0;

    // Runs the control panel's SubtitleDialog modally and returns its file name afterwards: the
    // chosen path, or empty when the user cancelled (its name was cleared before).
    virtual QString RunSubtitleDialog() = 0;

    // The engine starts following a file from its first line (a load or a rewind): the band should
    // be brought up to the movie's frame by a tick soon, even while the movie stands still.
    virtual void FollowingStarted() {}
};
