#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "subtitles/SpeechFitter.h"

struct PlayerState;
class SubtitleEngine;
class UserPrompts;

// Fitting the subtitle file to the movie's speech, asked for with Y, from the movie window's menu
// or from the options window. The fit runs beside the movie, its progress shows in the panel's
// subtitle row, and its result becomes the subtitle delay (the options window shows it) and a
// stretch of the file's timing, said in words ("Subtitles 2.40 s later, 23.976 -> 25 fps"). Asked
// again, a fit that runs stops and a fit that was applied is undone: the file's own timing and the
// delay from before come back. A new movie or subtitle file undoes it too, without a word. A
// fitted file can be saved with its new timing.
//
// It knows no window and no engine: what it reads of the movie and of the delay's owner comes
// through the getters start-up hands in, and what the panel shows comes out as StatusChanged.
// UI thread only; the fit's worker reports back to it by queued calls.
class SubtitleFitting : public QObject
{
    Q_OBJECT

public:
    // What the fit reads and moves besides the subtitle engine.
    struct Seams
    {
        std::function<double()> FrameRate;     // the open movie's frames a second
        std::function<int32_t()> Delay;        // the subtitle delay that applies, in frames
        std::function<void(int32_t)> SetDelay; // makes that delay so many frames
    };

    SubtitleFitting(const PlayerState& state, SubtitleEngine& subtitles, UserPrompts& prompts, Seams seams,
                    QObject* parent = nullptr);

    void Toggle();
    void Forget();
    bool Fitted() const { return fitted_; }
    bool Running() const { return fitter_.Running(); }

    // Gives the subtitles a timing found otherwise (a conversion of frame rates the user agreed
    // to): the stretch and the delay in frames, undone as a fit is.
    void Apply(double stretch, int32_t delayFrames);

    // "Save fitted subtitles as...": asks where, beside the movie by default, and writes the file
    // in its own format with the timing it plays with now, delay included.
    void SaveFitted();

    // What a fit is said as; for the tests too. A frame-based file's frames were counted at
    // another rate, a time-based file's times belong to a release that runs at another speed:
    // the same stretch names the rates the other way round.
    static QString FitText(const SpeechFit& fit, bool frameBased);

signals:
    // A fit ended, applied or not, and what was said of it is on its way to the user.
    void Ended();
    // What a fit found, or that it was undone: start-up shows it in a note on the picture.
    void Said(const QString& text);
    // The subtitles came to have a timing of a fit, or lost it.
    void FittedChanged(bool fitted);
    // What the panel's subtitle row shows: the fit's progress, then the file's name again.
    void StatusChanged(const QString& text);
    // The subtitles' timing or delay changed: the band shows what is current now.
    void TimingChanged();

private:
    void Start();
    void Undo();
    QString ProposedSaveName() const;
    void Finish(const SpeechFitter::Outcome& outcome);
    void ShowSubtitleName();

    const PlayerState& state_;
    SubtitleEngine& subtitles_;
    UserPrompts& prompts_;
    Seams seams_;
    SpeechFitter fitter_;
    std::pair<std::string, std::string> fitFor_; // the movie and the subtitle file the fit is for
    bool fitted_ = false;
    int32_t delayBefore_ = 0;
};
