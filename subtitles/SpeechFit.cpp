#include "subtitles/SpeechFit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Speech is looked at in bins of 10 ms (a quarter of a frame at 25 a second); shifts are first
// tried 100 ms apart, then the best one 10 ms apart.
constexpr int64_t BinMs = 10;
constexpr int64_t CoarseStepBins = 10;
// The best place must lie this far above where the cues fall at random, and above the best place
// more than a second away: dialogue that merely lands on speech somewhere does not count.
constexpr double LeastLead = 0.2;
constexpr double LeastLeadOverRunnerUp = 0.05;
constexpr int64_t RunnerUpDistanceBins = 100;
// The fine search stretches the best ratio by up to 0.5% in steps of 0.05%, then ever finer.
constexpr int FineRateSteps = 10;
constexpr double FineRateStep = 0.0005;

// How much speech lies before each bin: a span's speech is the difference of two entries.
class SpeechCounts
{
public:
    explicit SpeechCounts(const std::vector<TimeSpan>& speech)
    {
        int64_t end = 0;
        for (const TimeSpan& span : speech)
            end = std::max(end, span.EndMs);
        std::vector<int32_t> marks(static_cast<size_t>(end / BinMs + 2), 0);
        for (const TimeSpan& span : speech) {
            const int64_t from = std::max<int64_t>(span.StartMs, 0) / BinMs;
            const int64_t to = std::max<int64_t>(span.EndMs, 0) / BinMs;
            if (to <= from)
                continue;
            ++marks[static_cast<size_t>(from)];
            --marks[static_cast<size_t>(to)];
        }
        counts_.assign(marks.size() + 1, 0);
        int32_t depth = 0;
        for (size_t bin = 0; bin < marks.size(); ++bin) {
            depth += marks[bin];
            counts_[bin + 1] = counts_[bin] + (depth > 0 ? 1 : 0);
        }
    }

    bool Empty() const { return counts_.back() == 0; }

    // The bins of speech in [from, to), bins outside the movie counting as silence.
    int64_t Between(int64_t from, int64_t to) const { return At(to) - At(from); }

private:
    int64_t At(int64_t bin) const
    {
        return counts_[static_cast<size_t>(
            std::clamp<int64_t>(bin, 0, static_cast<int64_t>(counts_.size()) - 1))];
    }

    std::vector<int64_t> counts_;
};

struct BinSpan
{
    int64_t from, to;
};

// The cues stretched by `rate`, in bins.
std::vector<BinSpan> Stretched(const std::vector<TimeSpan>& cues, double rate, int64_t& total)
{
    std::vector<BinSpan> spans;
    total = 0;
    for (const TimeSpan& cue : cues) {
        const auto from = static_cast<int64_t>(std::llround(static_cast<double>(cue.StartMs) * rate / BinMs));
        const auto to = static_cast<int64_t>(std::llround(static_cast<double>(cue.EndMs) * rate / BinMs));
        if (to <= from)
            continue;
        spans.push_back({from, to});
        total += to - from;
    }
    return spans;
}

struct Place
{
    double rate = 1;
    int64_t offsetBins = 0;
    double coverage = -1;
    double background = 0;
    double runnerUp = 0;
};

double Coverage(const SpeechCounts& speech, const std::vector<BinSpan>& spans, int64_t total, int64_t offset)
{
    int64_t spoken = 0;
    for (const BinSpan& span : spans)
        spoken += speech.Between(span.from + offset, span.to + offset);
    return total > 0 ? static_cast<double>(spoken) / static_cast<double>(total) : 0;
}

// The best shift for one ratio among shifts `step` bins apart within [low, high], with the
// background and the runner-up of that search.
Place BestShift(const SpeechCounts& speech, const std::vector<TimeSpan>& cues, double rate, int64_t low,
                int64_t high, int64_t step)
{
    int64_t total = 0;
    const std::vector<BinSpan> spans = Stretched(cues, rate, total);
    std::vector<std::pair<int64_t, double>> tried;
    Place best;
    best.rate = rate;
    double sum = 0;
    for (int64_t offset = low; offset <= high; offset += step) {
        const double coverage = Coverage(speech, spans, total, offset);
        tried.emplace_back(offset, coverage);
        sum += coverage;
        if (coverage > best.coverage) {
            best.coverage = coverage;
            best.offsetBins = offset;
        }
    }
    best.background = tried.empty() ? 0 : sum / static_cast<double>(tried.size());
    for (const auto& [offset, coverage] : tried)
        if (std::llabs(offset - best.offsetBins) > RunnerUpDistanceBins)
            best.runnerUp = std::max(best.runnerUp, coverage);
    return best;
}

} // namespace

const std::vector<double>& FrameRateRatios()
{
    static const std::vector<double> ratios = {
        1.0, 25 / 23.976, 23.976 / 25, 24.0 / 25, 25.0 / 24, 25 / 29.97, 29.97 / 25,
    };
    return ratios;
}

SpeechFit FitCuesToSpeech(const std::vector<TimeSpan>& speech, const std::vector<TimeSpan>& cues,
                          int64_t maxOffsetMs)
{
    SpeechFit fit;
    const SpeechCounts counts(speech);
    if (counts.Empty() || cues.empty())
        return fit;
    const int64_t reach = std::max<int64_t>(maxOffsetMs, 0) / BinMs;

    // Every ratio over the whole reach, 100 ms apart; the background and the runner-up are the
    // winning ratio's.
    Place best;
    for (double rate : FrameRateRatios()) {
        const Place place = BestShift(counts, cues, rate, -reach, reach, CoarseStepBins);
        if (place.coverage > best.coverage)
            best = place;
    }
    const Place coarse = best;
    // Around the winner: ratios a little either side, near its shift.
    const double found = best.rate;
    for (int step = -FineRateSteps; step <= FineRateSteps; ++step) {
        if (step == 0)
            continue;
        const double rate = found * (1 + step * FineRateStep);
        const Place place = BestShift(counts, cues, rate, coarse.offsetBins - 20 * CoarseStepBins,
                                      coarse.offsetBins + 20 * CoarseStepBins, CoarseStepBins);
        if (place.coverage > best.coverage)
            best = place;
    }
    // Then the shift to the bin.
    const Place fine = BestShift(counts, cues, best.rate, best.offsetBins - CoarseStepBins,
                                 best.offsetBins + CoarseStepBins, 1);
    if (fine.coverage >= best.coverage) {
        best.offsetBins = fine.offsetBins;
        best.coverage = fine.coverage;
    }
    // Then the ratio finer still, the step halved each time, until a step moves the last cue by
    // less than a bin: over a two-hour film, 0.05% is still 3.6 s at its end.
    int64_t lastMs = 0;
    for (const TimeSpan& cue : cues)
        lastMs = std::max(lastMs, cue.EndMs);
    for (double step = FineRateStep / 2; step * static_cast<double>(lastMs) > BinMs; step /= 2) {
        const Place around = best;
        const auto shiftBins =
            static_cast<int64_t>(step * static_cast<double>(lastMs) / BinMs) + CoarseStepBins;
        for (const double rate : {around.rate * (1 - step), around.rate * (1 + step)}) {
            const Place place = BestShift(counts, cues, rate, around.offsetBins - shiftBins,
                                          around.offsetBins + shiftBins, 1);
            if (place.coverage > best.coverage)
                best = place;
        }
    }

    fit.Rate = best.rate;
    fit.OffsetMs = best.offsetBins * BinMs;
    fit.Coverage = best.coverage;
    fit.Background = coarse.background;
    fit.Fits = best.coverage - coarse.background >= LeastLead &&
               best.coverage - coarse.runnerUp >= LeastLeadOverRunnerUp;
    return fit;
}
