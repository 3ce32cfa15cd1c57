#pragma once

#include "subtitles/SubtitleView.h"

struct Program;

// The subtitle engine's view of the real windows: the movie window's band and label, the control
// panel's subtitle file name and subtitle dialog, the options window's delay and the movie
// engine's position. Made by start-up for the whole run.
class WindowSubtitleView : public SubtitleView
{
public:
    explicit WindowSubtitleView(Program& program) : program_(program) {}

    int32_t MoviePosition() override;
    void SetBandHeight(int pixels) override;
    void SetSubtitleText(const std::string& bytes, SubtitleFormat format) override;
    double MovieFrameRate() override;
    void SetFileNameLabel(const QString& name) override;
    bool DelayEnabled() override;
    QString DelayText() override;
    void ShowMessage(const QString& text) override;
    QString RunSubtitleDialog() override;

private:
    Program& program_;
};
