#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "subtitles/SpeechFitter.h"

struct Program;

// Fitting the subtitle file to the movie's speech, asked for with Y, from the movie window's menu
// or from the options window. The fit runs beside the movie, its progress shows in the panel's
// subtitle row, and its result becomes the subtitle delay (the options window shows it) and a
// stretch of the file's timing, said in words ("Subtitles 2.40 s later, 23.976 -> 25 fps"). Asked
// again, a fit that runs stops and a fit that was applied is undone: the file's own timing and the
// delay from before come back. A new movie or subtitle file undoes it too, without a word.
class SubtitleFitting : public QObject
{
    Q_OBJECT

public:
    explicit SubtitleFitting(Program& program, QObject* parent = nullptr);

    void Toggle();
    void Forget();
    bool Fitted() const { return fitted_; }
    bool Running() const { return fitter_.Running(); }

    // What a fit is said as; for the tests too.
    static QString FitText(const SpeechFit& fit);

signals:
    // A fit ended, applied or not, and what was said of it is on its way to the user.
    void Ended();

private:
    void Start();
    void Undo();
    void Finish(const SpeechFitter::Outcome& outcome);
    void ShowSubtitleName();

    Program& program_;
    SpeechFitter fitter_;
    bool fitted_ = false;
    int32_t delayBefore_ = 0;
};
