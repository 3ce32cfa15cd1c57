#include "subtitles/SubtitleFitting.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "core/ErrorBox.h"
#include "core/FilePaths.h"
#include "core/OpenDialog.h"
#include "core/PlayerState.h"
#include "core/Translations.h"
#include "core/UserPrompts.h"
#include "core/WholeFileSave.h"
#include "subtitles/SubtitleEngine.h"
#include "subtitles/SubtitleRetiming.h"
#include "subtitles/TextEncoding.h"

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

// The fitted text as it is saved: in the encoding the file was read in when every character has a
// place there, otherwise in UTF-8. A UTF-16 file starts with its byte-order mark again.
struct SavedText
{
    std::string Bytes;
    bool Kept = true; // in the encoding the file was read in
};

SavedText InEncoding(const std::string& utf8, const std::string& encoding)
{
    if (encoding.empty() || encoding == "UTF-8")
        return {utf8, true};
    const bool marked = encoding.rfind("UTF-16", 0) == 0;
    if (std::optional<std::string> encoded = EncodeText(marked ? "\xEF\xBB\xBF" + utf8 : utf8, encoding))
        return {std::move(*encoded), true};
    return {utf8, false};
}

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
    fitFor_ = {request.Movie, request.Subtitles};
    emit StatusChanged(tr("fitting to speech... %1%").arg(0));
}

void SubtitleFitting::Finish(const SpeechFitter::Outcome& outcome)
{
    ShowSubtitleName();
    // The next movie of a list may have been chosen while the fit ran, and is opening still (the
    // fit is stopped only once it plays): what was found belongs to the movie and file before.
    if (state_.MovieFileName != fitFor_.first || !state_.SubtitlesLoaded ||
        state_.SubtitleFileName != fitFor_.second) {
        emit Ended();
        return;
    }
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
    // The dialog does not ask about a file that is there: asked here, a link is named with the
    // file it leads to, which is the one written, and a link that leads nowhere is asked about too.
    const SaveTarget target = SaveTarget::Of(chosen);
    const QString name = QFileInfo(chosen).fileName();
    if (target.Link) {
        const QString question =
            target.Exists ? tr("%1 is a link to %2, which already exists. Replace it?")
                          : tr("%1 is a link to %2, which does not exist. Write the subtitles there?");
        if (!prompts_.Ask(question.arg(name, target.ShownPath)))
            return;
    } else if (target.Exists && !prompts_.Ask(tr("%1 already exists. Replace it?").arg(name))) {
        return;
    }
    RunHandler(prompts_, [&] {
        std::string readIn;
        const std::string text = RetimeSubtitleFile(state.SubtitleFileName, subtitles_.TextEncoding(),
                                                    {fps, subtitles_.Stretch(), seams_.Delay()}, &readIn);
        const SavedText saved = InEncoding(text, readIn);
        const bool overFollowed = QFileInfo(target.Path).canonicalFilePath() ==
                                  QFileInfo(DisplayName(state.SubtitleFileName)).canonicalFilePath();
        if (const QString failure = SaveWholeFile(target.Path, saved.Bytes); !failure.isEmpty()) {
            prompts_.ShowError(ErrorBoxText(tr("%1 cannot be written: %2").arg(name, failure)));
            return;
        }
        if (!saved.Kept)
            emit Said(tr("%1 is saved in UTF-8: some of its characters have no place in %2.")
                          .arg(name, QString::fromStdString(readIn)));
        // Written over the file that plays, its own timing is now the fitted one, delay and all:
        // kept on, the fit would move it a second time, so it goes, and the delay with it.
        if (overFollowed) {
            delayBefore_ = 0;
            Undo();
        }
    });
}
