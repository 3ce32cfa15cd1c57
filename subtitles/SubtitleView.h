#pragma once

#include <QString>
#include <string>

#include "subtitles/SubtitleFormats.h"

// The windows the subtitle engine writes to and asks. The program implements it over its windows;
// tests implement it with plain fields. All calls come from the UI thread.
class SubtitleView
{
public:
    virtual ~SubtitleView() = default;

    // The subtitle band's height in pixels (the movie window's Panel1).
    virtual void SetBandHeight(int pixels) = 0;

    // The subtitle label's text (the movie window's Label1) as the file's bytes, line breaks as
    // CR LF, in the markup of the file's format; ShowSubtitleMarkup turns them into what the label
    // shows. The same text may be set again at every tick while a subtitle is showing, so an
    // implementation should do nothing when the bytes equal the ones it set last.
    virtual void SetSubtitleText(const std::string& bytes, SubtitleFormat format) = 0;

    // The control panel's Label11: the subtitle file's name without its folder.
    virtual void SetFileNameLabel(const QString& name) = 0;

    // A plain modal message box with an OK button (UserPrompts::ShowMessage).
    virtual void ShowMessage(const QString& text) = 0;

    // Runs the control panel's SubtitleDialog modally and returns its file name afterwards: the
    // chosen path, or empty when the user cancelled (its name was cleared before).
    virtual QString RunSubtitleDialog() = 0;

    // The engine starts following a file from its first line (a load or a rewind): the band should
    // be brought up to the movie's frame by a tick soon, even while the movie stands still.
    virtual void FollowingStarted() {}
};
