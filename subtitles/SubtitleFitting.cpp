#include "subtitles/SubtitleFitting.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/ErrorBox.h"
#include "core/FilePaths.h"
#include "core/OpenDialog.h"
#include "core/PlayerState.h"
#include "core/Translations.h"
#include "core/UserPrompts.h"
#include "subtitles/SubtitleEngine.h"
#include "subtitles/SubtitleRetiming.h"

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

SubtitleFitting::SubtitleFitting(const PlayerState& state, SubtitleEngine& subtitles, UserPrompts& prompts,
                                 Seams seams, QObject* parent)
    : QObject(parent), state_(state), subtitles_(subtitles), prompts_(prompts), seams_(std::move(seams))
{
    connect(&fitter_, &SpeechFitter::Progressed, this,
            [this](int percent) { emit StatusChanged(tr("fitting to speech... %1%").arg(percent)); });
    connect(&fitter_, &SpeechFitter::Finished, this, &SubtitleFitting::Finish);
}

QString SubtitleFitting::FitText(const SpeechFit& fit, bool frameBased)
{
    const QString seconds = DecimalText(std::abs(static_cast<double>(fit.OffsetMs)) / 1000.0, 2);
    QString text = std::abs(fit.OffsetMs) < 5 ? tr("Subtitles on time")
                   : fit.OffsetMs > 0         ? tr("Subtitles %1 s later").arg(seconds)
                                              : tr("Subtitles %1 s earlier").arg(seconds);
    if (std::abs(fit.Rate - 1) <= NoStretch)
        return text;
    for (const NamedRates& rates : KnownRates)
        if (std::abs(fit.Rate - rates.from / rates.to) <= KnownStretch)
            return text + QStringLiteral(", %1 -> %2 fps")
                              .arg(DecimalText(frameBased ? rates.to : rates.from),
                                   DecimalText(frameBased ? rates.from : rates.to));
    return text + tr(", timing stretched by %1%").arg(DecimalText((fit.Rate - 1) * 100, 2));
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
        emit Said(tr("The subtitles keep their own timing again."));
        return;
    }
    Start();
}

void SubtitleFitting::Forget()
{
    if (fitter_.Running())
        fitter_.Cancel();
    if (fitted_)
        Undo();
}

void SubtitleFitting::Start()
{
    const PlayerState& state = state_;
    const double fps = seams_.FrameRate();
    if (state.MovieFileName.empty() || !state.SubtitlesLoaded || state.SubtitleFileName.empty() ||
        !(fps > 0)) {
        prompts_.ShowMessage(tr("There are no subtitles to fit: open a movie and its subtitle file first."));
        return;
    }
    SpeechFitter::Request request;
    request.Movie = state.MovieFileName;
    request.Subtitles = state.SubtitleFileName;
    request.Encoding = subtitles_.TextEncoding();
    request.MovieFps = fps;
    fitter_.Start(request);
    emit StatusChanged(tr("fitting to speech... %1%").arg(0));
}

void SubtitleFitting::Finish(const SpeechFitter::Outcome& outcome)
{
    ShowSubtitleName();
    const QString file = DisplayName(FileNamePart(state_.SubtitleFileName));
    QString said;
    bool kept = false; // the fit could not run: said in a box, which waits for the user
    if (!outcome.Failure.isEmpty()) {
        said = tr("The subtitles cannot be fitted: %1").arg(outcome.Failure);
        kept = true;
    } else if (outcome.NoCues) {
        said = tr("%1 has no subtitles to fit.").arg(file);
        kept = true;
    } else if (outcome.NoSpeech) {
        said = tr("Zarvio hears nobody speak in this movie: the subtitles keep their timing.");
    } else if (!outcome.Fit.Fits) {
        said = tr("%1 does not fit this movie's speech: its timing stays as it is.").arg(file);
    } else {
        const SpeechFit& fit = outcome.Fit;
        // The shift becomes the delay the options window shows; the stretch goes to the engine.
        const double fps = seams_.FrameRate();
        Apply(fit.Rate, static_cast<int32_t>(std::llround(static_cast<double>(fit.OffsetMs) * fps / 1000.0)));
        said = FitText(fit, subtitles_.Format() == SubtitleFormat::FrameBased);
    }
    emit Ended();
    if (!kept) {
        emit Said(said);
        return;
    }
    // The worker's result arrives by a queued call, and a box opened in one would hold back every
    // other queued call, the engine's events among them, until it closed: opened from a timer.
    QTimer::singleShot(0, this, [this, said] { prompts_.ShowMessage(said); });
}

void SubtitleFitting::Apply(double stretch, int32_t delayFrames)
{
    if (!fitted_)
        delayBefore_ = seams_.Delay();
    fitted_ = true;
    subtitles_.SetStretch(stretch);
    // The delay becomes the one found, whatever was typed before and not applied.
    seams_.SetDelay(delayFrames);
    RunHandler(prompts_, [this] { subtitles_.Rewind(); }); // lines passed may now be ahead
    emit TimingChanged();
    emit FittedChanged(true);
}

void SubtitleFitting::Undo()
{
    fitted_ = false;
    emit FittedChanged(false);
    subtitles_.SetStretch(1);
    seams_.SetDelay(delayBefore_);
    const PlayerState& state = state_;
    if (state.SubtitlesLoaded && !state.SubtitleFileName.empty())
        RunHandler(prompts_, [this] { subtitles_.Rewind(); });
    emit TimingChanged();
}

// The panel's subtitle row shows the file's name again.
void SubtitleFitting::ShowSubtitleName()
{
    const std::string& path = state_.SubtitleFileName;
    emit StatusChanged(path.empty() ? QStringLiteral("-") : DisplayName(FileNamePart(path)));
}

// Beside the movie, named as the movie with the subtitle file's extension, which the player finds
// by itself next time; when that file is there already, "<movie>.fitted.<extension>".
QString SubtitleFitting::ProposedSaveName() const
{
    const QFileInfo movie(DisplayName(state_.MovieFileName));
    QString suffix = QFileInfo(DisplayName(state_.SubtitleFileName)).suffix();
    if (suffix.isEmpty()) {
        switch (subtitles_.Format()) {
        case SubtitleFormat::SubRip:
            suffix = QStringLiteral("srt");
            break;
        case SubtitleFormat::WebVtt:
            suffix = QStringLiteral("vtt");
            break;
        case SubtitleFormat::SubStation:
            suffix = QStringLiteral("ass");
            break;
        case SubtitleFormat::FrameBased:
        case SubtitleFormat::SubViewer:
            suffix = QStringLiteral("sub");
            break;
        default:
            suffix = QStringLiteral("txt");
        }
    }
    const QDir folder = movie.absoluteDir();
    const QString beside = folder.filePath(movie.completeBaseName() + QLatin1Char('.') + suffix);
    if (!QFileInfo::exists(beside))
        return beside;
    return folder.filePath(movie.completeBaseName() + QStringLiteral(".fitted.") + suffix);
}

void SubtitleFitting::SaveFitted()
{
    const PlayerState& state = state_;
    const double fps = seams_.FrameRate();
    if (!fitted_ || state.SubtitleFileName.empty() || state.MovieFileName.empty() || !(fps > 0)) {
        prompts_.ShowMessage(tr("There are no fitted subtitles to save: fit the subtitles to the "
                                "movie's speech first."));
        return;
    }
    const QString proposed = ProposedSaveName();
    const QString chosen =
        prompts_.RunSaveDialog(tr("Save fitted subtitles as"), proposed,
                               tr("Subtitle files") + QStringLiteral("|*.") + QFileInfo(proposed).suffix() +
                                   QLatin1Char('|') + AllFilesFilter());
    if (chosen.isEmpty())
        return;
    RunHandler(prompts_, [&] {
        const std::string text = RetimeSubtitleFile(state.SubtitleFileName, subtitles_.TextEncoding(),
                                                    {fps, subtitles_.Stretch(), seams_.Delay()});
        // Written aside and put in place whole: a failure leaves a file that was there as it was.
        QSaveFile file(chosen);
        const bool overFollowed = QFileInfo(chosen).canonicalFilePath() ==
                                  QFileInfo(DisplayName(state.SubtitleFileName)).canonicalFilePath();
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
            !file.commit()) {
            prompts_.ShowError(ErrorBoxText(tr("%1 cannot be written: %2").arg(chosen, file.errorString())));
            return;
        }
        // Written over the file that plays, its own timing is now the fitted one, delay and all:
        // kept on, the fit would move it a second time, so it goes, and the delay with it.
        if (overFollowed) {
            delayBefore_ = 0;
            Undo();
        }
    });
}
