#include "app/FrameRateMismatch.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "app/Program.h"
#include "app/SubtitleFitting.h"
#include "core/FilePaths.h"
#include "core/UserPrompts.h"
#include "playback/MediaPlayer.h"
#include "playback/PlaybackSettings.h"
#include "subtitles/CueSpans.h"
#include "subtitles/SubtitleEngine.h"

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

FrameRateMismatch::FrameRateMismatch(Program& program, SubtitleFitting& fitting, QObject* parent)
    : QObject(parent), program_(program), fitting_(fitting)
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
    const PlayerState& state = program_.State;
    if (state.MovieFileName.empty() || !state.SubtitlesLoaded || state.SubtitleFileName.empty() ||
        fitting_.Fitted() || fitting_.Running() ||
        program_.Subtitles->Format() != SubtitleFormat::FrameBased ||
        (state.MovieFileName == askedMovie_ && state.SubtitleFileName == askedSubtitles_) ||
        QFileInfo(DisplayName(state.SubtitleFileName)).size() > LargestFileLooked)
        return;
    const double fps = program_.MediaPlayer1->FrameRate();
    int64_t movieMs = 0;
    std::vector<TimeSpan> cues;
    try {
        movieMs = std::llround(program_.MediaPlayer1->Length() * 1000.0 / fps);
        cues = ReadCueSpans(state.SubtitleFileName, program_.Subtitles->TextEncoding(), fps);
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
            .arg(QString::number(*fileFps), QString::number(std::round(fps * 1000) / 1000));
    if (program_.Prompts->Ask(question))
        fitting_.Apply(fps / *fileFps, program_.Settings->Delay());
}
