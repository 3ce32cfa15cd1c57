#pragma once

#include "subtitles/SubtitleView.h"

struct Program;

// The subtitle engine's view of the real windows: the movie window's band and label, the control
// panel's subtitle file name and subtitle dialog, and the message box. Made by start-up for the
// whole run.
class WindowSubtitleView : public SubtitleView
{
public:
    explicit WindowSubtitleView(Program& program) : program_(program) {}

    void SetBandHeight(int pixels) override;
    void SetSubtitleText(const std::vector<std::string_view>& texts, SubtitleFormat format) override;
    void SetFileNameLabel(const QString& name) override;
    void ShowMessage(const QString& text) override;
    void ShowMessageLater(const QString& text) override;
    QString RunSubtitleDialog() override;
    void FollowingStarted() override;

private:
    Program& program_;
    int followLevel_ = 0; // the event loop's nesting when the file was loaded or rewound
};
