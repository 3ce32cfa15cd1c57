/*
 * Runs a speech fit in the background and turns its outcome into a subtitle delay and a stretch
 * that can both be taken back. Toggle starts a fit, cancels a running one or undoes an applied
 * one; the fitter's signals then drive the progress text and Finish, which applies the result. The
 * delay from before is saved as the fit is applied and has a meaning only while fitted_ is set.
 * Applying and undoing both end by telling the playback clock that the subtitles changed.
 */
#include "app/SubtitleFitting.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

#include "app/PlaybackClock.h"
#include "app/Program.h"
#include "core/ErrorBox.h"
#include "core/FilePaths.h"
#include "core/UserPrompts.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "playback/MediaPlayer.h"
#include "subtitles/SubtitleEngine.h"

namespace {

// The frame rates subtitle files are made across, as a fit's stretch names them: a file made for
// `from` frames a second, shown on a movie of `to`, is stretched by from / to.
struct NamedRates
{
    double from, to;
};
constexpr NamedRates KnownRates[] = {{23.976, 25}, {25, 23.976}, {24, 25},
                                     {25, 24},     {29.97, 25},  {25, 29.97}};
// Closer to 1 than this, a stretch is no stretch; closer to a known ratio, it is that one.
constexpr double NoStretch = 0.0005;
constexpr double KnownStretch = 0.001;

} // namespace

SubtitleFitting::SubtitleFitting(Program& program, QObject* parent) : QObject(parent), program_(program)
{
    // Progress takes the place of the file's name in the panel's row; Finish and a cancel through
    // Toggle put the name back.
    connect(&fitter_, &SpeechFitter::Progressed, this, [this](int percent) {
        program_.Form1->ShowSubtitleName(tr("fitting to speech... %1%").arg(percent));
    });
    connect(&fitter_, &SpeechFitter::Finished, this, &SubtitleFitting::Finish);
}

QString SubtitleFitting::FitText(const SpeechFit& fit)
{
    const QString seconds = QString::number(std::abs(static_cast<double>(fit.OffsetMs)) / 1000.0, 'f', 2);
    // With two decimals, a shift under 5 ms would read as 0.00 s, so it is said as on time. The
    // sign goes into the words: 2400 gives "2.40 s later", -2400 "2.40 s earlier".
    QString text = std::abs(fit.OffsetMs) < 5 ? tr("Subtitles on time")
                   : fit.OffsetMs > 0         ? tr("Subtitles %1 s later").arg(seconds)
                                              : tr("Subtitles %1 s earlier").arg(seconds);
    // At 0.0005 the drift is 1.8 s in an hour. This leaves out the words alone: Finish still hands
    // the engine the measured rate.
    if (std::abs(fit.Rate - 1) <= NoStretch)
        return text;
    for (const NamedRates& rates : KnownRates)
        if (std::abs(fit.Rate - rates.from / rates.to) <= KnownStretch)
            return text + QStringLiteral(", %1 -> %2 fps")
                              .arg(QString::number(rates.from), QString::number(rates.to));
    // A rate of 1.02 reads as 2.00%, one of 0.98 as -2.00%.
    return text + tr(", timing stretched by %1%").arg(QString::number((fit.Rate - 1) * 100, 'f', 2));
}

void SubtitleFitting::Toggle()
{
    if (fitter_.Running()) {
        fitter_.Cancel();
        ShowSubtitleName();
        emit Ended();
        return;
    }
    if (fitted_) {
        Undo();
        program_.Prompts->ShowMessage(tr("The subtitles keep their own timing again."));
        return;
    }
    Start();
}

// Unlike Toggle, this shows no message and does not emit Ended. With no fit running or applied it
// does nothing.
void SubtitleFitting::Forget()
{
    if (fitter_.Running())
        fitter_.Cancel();
    if (fitted_)
        Undo();
}

void SubtitleFitting::Start()
{
    const PlayerState& state = program_.State;
    const double fps = program_.MediaPlayer1->FrameRate();
    // The frame rate is needed because Finish turns milliseconds into frames with it: at 0 every
    // shift would come out as 0 frames. Written as !(fps > 0), the test turns away NaN too.
    if (state.MovieFileName.empty() || !state.SubtitlesLoaded || state.SubtitleFileName.empty() ||
        !(fps > 0)) {
        program_.Prompts->ShowMessage(
            tr("There are no subtitles to fit: open a movie and its subtitle file first."));
        return;
    }
    SpeechFitter::Request request;
    request.Movie = state.MovieFileName;
    request.Subtitles = state.SubtitleFileName;
    request.Encoding = {program_.Subtitles->TextEncodingName(), QLocale::system().name().toStdString()};
    request.MovieFps = fps;
    fitter_.Start(request);
    program_.Form1->ShowSubtitleName(tr("fitting to speech... %1%").arg(0));
}

void SubtitleFitting::Finish(const SpeechFitter::Outcome& outcome)
{
    ShowSubtitleName();
    const QString file = DisplayName(FileNamePart(program_.State.SubtitleFileName));
    QString said;
    if (!outcome.Failure.isEmpty()) {
        said = tr("The subtitles cannot be fitted: %1").arg(outcome.Failure);
    } else if (outcome.NoSpeech) {
        said = tr("Zarvio hears nobody speak in this movie: the subtitles keep their timing.");
    } else if (outcome.NoCues) {
        said = tr("%1 has no subtitles to fit.").arg(file);
    } else if (!outcome.Fit.Fits) {
        said = tr("%1 does not fit this movie's speech: its timing stays as it is.").arg(file);
    } else {
        const SpeechFit& fit = outcome.Fit;
        // Must be read before ShiftDelay below changes it, or Undo would bring back the fitted
        // delay.
        delayBefore_ = program_.Form4->Delay();
        fitted_ = true;
        // The shift becomes the delay the options window shows; the stretch goes to the engine.
        program_.Subtitles->SetStretch(fit.Rate);
        const double fps = program_.MediaPlayer1->FrameRate();
        const auto frames =
            static_cast<int32_t>(std::llround(static_cast<double>(fit.OffsetMs) * fps / 1000.0));
        // ShiftDelay takes a difference, so the fit's delay replaces the one set before instead of
        // adding to it. At 25 fps, 2400 ms are 60 frames; with a delay of 10 the shift is 50.
        program_.Form4->ShiftDelay(frames - program_.Form4->Delay());
        RunHandler(*program_.Prompts,
                   [this] { program_.Subtitles->Rewind(); }); // lines passed may now be ahead
        program_.Clock->SubtitlesChanged();
        said = FitText(fit);
    }
    // Sent before the message, which can be a modal box: listeners would otherwise wait until the
    // user closes it.
    emit Ended();
    program_.Prompts->ShowMessage(said);
}

void SubtitleFitting::Undo()
{
    fitted_ = false;
    program_.Subtitles->SetStretch(1);
    // Goes back to the saved delay whatever was changed since the fit: saved 10, now 65, shifts by
    // -55.
    program_.Form4->ShiftDelay(delayBefore_ - program_.Form4->Delay());
    const PlayerState& state = program_.State;
    // Forget can come here when no subtitle file is loaded, and then there is nothing to rewind.
    if (state.SubtitlesLoaded && !state.SubtitleFileName.empty())
        RunHandler(*program_.Prompts, [this] { program_.Subtitles->Rewind(); });
    program_.Clock->SubtitlesChanged();
}

// The panel's subtitle row shows the file's name again.
void SubtitleFitting::ShowSubtitleName()
{
    const std::string& path = program_.State.SubtitleFileName;
    program_.Form1->ShowSubtitleName(path.empty() ? QStringLiteral("-") : DisplayName(FileNamePart(path)));
}
