#include "subtitles/FrameRateMismatch.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/FilePaths.h"
#include "core/PlayerState.h"
#include "core/Translations.h"
#include "core/UserPrompts.h"
#include "subtitles/CueSpans.h"
#include "subtitles/SubtitleEngine.h"
#include "subtitles/SubtitleFitting.h"

namespace {

constexpr double CommonRates[] = {23.976, 24, 25, 29.97, 30};
// Past the end by less than this share of the movie, a file belongs to a slightly longer cut.
constexpr double LeastOverrun = 0.01;
// Converted, the last line ends in this last share of the movie (credits come after it).
constexpr double LastShare = 0.1;
// The movie's length and the file's last frame are both rounded.
constexpr double Slack = 0.005;
// Frame-based files are small (a film's is some 100 KB); a larger file is not read whole here.
constexpr qint64 LargestFileLooked = 4 * 1024 * 1024;

} // namespace

FrameRateMismatch::FrameRateMismatch(const PlayerState& state, const SubtitleEngine& subtitles,
                                     SubtitleFitting& fitting, UserPrompts& prompts, Seams seams,
                                     QObject* parent)
    : QObject(parent), state_(state), subtitles_(subtitles), fitting_(fitting), prompts_(prompts),
      seams_(std::move(seams))
{}

std::optional<double> FrameRateMismatch::FileFrameRate(int64_t lastEndMs, int64_t movieMs, double movieFps)
{
    if (movieMs <= 0 || !(movieFps > 0))
        return std::nullopt;
    const double overrun = static_cast<double>(lastEndMs) / static_cast<double>(movieMs);
    if (overrun < 1 + LeastOverrun)
        return std::nullopt;
    for (const double rate : CommonRates) { // slowest first
        const double ratio = rate / movieFps;
        if (ratio > 1 + LeastOverrun && overrun <= ratio * (1 + Slack))
            return overrun >= ratio * (1 - LastShare) ? std::optional<double>(rate) : std::nullopt;
    }
    return std::nullopt;
}

void FrameRateMismatch::Check()
{
    const PlayerState& state = state_;
    if (state.MovieFileName.empty() || !state.SubtitlesLoaded || state.SubtitleFileName.empty() ||
        fitting_.Fitted() || fitting_.Running() || subtitles_.Format() != SubtitleFormat::FrameBased ||
        (state.MovieFileName == askedMovie_ && state.SubtitleFileName == askedSubtitles_) ||
        QFileInfo(DisplayName(state.SubtitleFileName)).size() > LargestFileLooked)
        return;
    const double fps = seams_.FrameRate();
    int64_t movieMs = 0;
    std::vector<TimeSpan> cues;
    try {
        movieMs = std::llround(seams_.Length() * 1000.0 / fps);
        cues = ReadCueSpans(state.SubtitleFileName, subtitles_.TextEncoding(), fps);
    } catch (const std::exception&) {
        return; // the engine has said what is wrong with the file, and the check is only a help
    }
    int64_t lastEndMs = 0;
    for (const TimeSpan& cue : cues)
        lastEndMs = std::max(lastEndMs, cue.EndMs);
    const std::optional<double> fileFps = FileFrameRate(lastEndMs, movieMs, fps);
    if (!fileFps)
        return;
    askedMovie_ = state.MovieFileName;
    askedSubtitles_ = state.SubtitleFileName;
    const QString question =
        tr("The subtitles run on %1 s past the end of the movie, as subtitles counted at %2 frames a "
           "second do on a movie of %3. Convert them to the movie's frame rate?")
            .arg(QString::number((lastEndMs - movieMs) / 1000))
            .arg(DecimalText(*fileFps), DecimalText(std::round(fps * 1000) / 1000));
    if (prompts_.Ask(question))
        fitting_.Apply(fps / *fileFps, seams_.Delay());
}
