#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "subtitles/SubtitleFormats.h"

// Everything outside PlayerState that the subtitle engine touches. The program implements it over
// its windows; tests implement it with plain fields, driving the engine with movie positions
// without a movie. All calls come from the UI thread.
class SubtitleView
{
public:
    virtual ~SubtitleView() = default;

    // The media player's Position (frames once a movie is open). Asked on every 10 ms tick, also
    // when no movie is open, so it must not raise: without a device, return what the player
    // reports for that case.
    virtual int32_t MoviePosition() = 0;

    // The subtitle band's height in pixels (the movie window's Panel1).
    virtual void SetBandHeight(int pixels) = 0;

    // The subtitle label's text (the movie window's Label1) as the file's bytes, line breaks as
    // CR LF, in the markup of the file's format; ShowSubtitleMarkup turns them into what the label
    // shows. The same text is set again on every tick while a subtitle is showing, so an
    // implementation should do nothing when the bytes equal the ones it set last.
    virtual void SetSubtitleText(const std::string& bytes, SubtitleFormat format) = 0;

    // The open movie's frames per second, which turn the times of time-based subtitle files into
    // frames; 0 when no movie is open.
    virtual double MovieFrameRate() = 0;

    // The control panel's Label11: the subtitle file's name without its folder.
    virtual void SetFileNameLabel(const QString& name) = 0;

    // The options dialog's delay switch (Form4's CheckBox2) and delay text (Form4's Edit1), read
    // live at every tick that evaluates a line.
    virtual bool DelayEnabled() = 0;
    virtual QString DelayText() = 0;

    // A plain modal message box with an OK button (UserPrompts::ShowMessage).
    virtual void ShowMessage(const QString& text) = 0;

    // Runs the control panel's SubtitleDialog modally and returns its file name afterwards: the
    // chosen path, or empty when the user cancelled (its name was cleared before).
    virtual QString RunSubtitleDialog() = 0;
};
