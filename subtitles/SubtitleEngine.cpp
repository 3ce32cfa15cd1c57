#include "subtitles/SubtitleEngine.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

#include "core/FilePaths.h"
#include "subtitles/ConvertFrameNumber.h"
#include "subtitles/InOutError.h"
#include "subtitles/SubtitleParser.h"

namespace {

using Clock = SubtitleReader::Clock;

constexpr int SubtitleBandHeight = 73;
// The tick runs every 10 ms on the UI thread: it reads and passes over lines for at most this
// long, then goes on at the next tick. A load may take a little longer, once.
constexpr auto TickBudget = std::chrono::milliseconds(4);
constexpr auto LoadBudget = std::chrono::milliseconds(20);

// The time a tick or a load may take. Reading the clock costs about as much as reading a short
// line, so it is read every few lines; a long line is bounded by the reader, which reads the
// clock after every system read.
class Budget
{
public:
    explicit Budget(Clock::duration allowed) : deadline_(Clock::now() + allowed) {}
    Clock::time_point Deadline() const { return deadline_; }
    bool Spent()
    {
        constexpr int StepsPerLook = 32;
        if (++steps_ % StepsPerLook != 0)
            return false;
        return Clock::now() >= deadline_;
    }

private:
    Clock::time_point deadline_;
    int steps_ = 0;
};

// No delay while the switch is off, the text is empty or the text is not a number: a half-typed
// delay must not produce a message every 10 ms.
int32_t SubtitleDelay(SubtitleView& view)
{
    if (!view.DelayEnabled())
        return 0;
    const QByteArray text = view.DelayText().toUtf8();
    if (text.isEmpty())
        return 0;
    try {
        return ConvertFrameNumber(std::string_view(text.constData(), static_cast<size_t>(text.size())));
    } catch (const ConvertError&) {
        return 0;
    }
}

// A delay that would carry a frame past the 32-bit range pins it at the range's end.
int32_t AddFrames(int32_t frame, int32_t delay)
{
    const int64_t sum = static_cast<int64_t>(frame) + delay;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IsTimeBased(const SubtitleTrack& track)
{
    return track.Format != SubtitleFormat::FrameBased;
}

// The frame-based line in hand, parsed once: its frames in movie frames (converted when the file
// names another frame rate) and its text. Raises ConvertError when a frame is not a number.
void ParseLineInHand(PlayerState& state)
{
    SubtitleTrack& track = state.Subtitles;
    track.Parsed = true;
    track.Usable = false;
    std::optional<ParsedSubtitleLine> parsed = ParseSubtitleLine(state.SubtitleLine);
    if (!parsed)
        return;
    state.SubtitleStartFrame = parsed->StartFrame;
    state.SubtitleEndFrame = parsed->EndFrame;
    state.SubtitleText = std::move(parsed->Text);
    if (track.FileFps > 0 && track.MovieFps > 0 && !SameFrameRate(track.FileFps, track.MovieFps)) {
        state.SubtitleStartFrame = ConvertFrameRate(state.SubtitleStartFrame, track.FileFps, track.MovieFps);
        state.SubtitleEndFrame = ConvertFrameRate(state.SubtitleEndFrame, track.FileFps, track.MovieFps);
    }
    track.Start = state.SubtitleStartFrame;
    track.End = state.SubtitleEndFrame;
    track.Usable = true;
}

// In the tick a frame text that is not a number makes the line one to pass over.
void ParseLineInHandQuietly(PlayerState& state)
{
    try {
        ParseLineInHand(state);
    } catch (const ConvertError&) {
        state.Subtitles.Usable = false;
    }
}

// The cue in hand as a frame window of the movie: shown from the frame at its start time up to,
// not including, the frame at its end time, like the frame-based "{start}{end}".
void ConvertCueInHand(PlayerState& state)
{
    SubtitleTrack& track = state.Subtitles;
    track.Parsed = true;
    track.Usable = track.Cue.has_value() && track.MovieFps > 0;
    if (!track.Cue) {
        state.SubtitleLine.clear();
        state.SubtitleText.clear();
        return;
    }
    state.SubtitleLine = track.Cue->TimingLine;
    state.SubtitleText = track.Cue->Text;
    if (!track.Usable)
        return;
    track.Start = AddFrames(FrameAtTime(track.Cue->StartMs, track.MovieFps), -1);
    track.End = FrameAtTime(track.Cue->EndMs, track.MovieFps);
    state.SubtitleStartFrame = track.Start;
    state.SubtitleEndFrame = track.End;
}

void NoteLongLine(SubtitleTrack& track)
{
    if (!track.LongLineReported)
        track.LongLineMessageDue = true;
}

// Takes the next line (frame-based) or cue (time-based) in hand and parses it. False when the
// deadline came first: the reading goes on at the next call.
bool TakeNext(PlayerState& state, Budget& budget)
{
    SubtitleTrack& track = state.Subtitles;
    SubtitleReader& file = state.SubtitleFile;
    track.Parsed = false;
    track.LineUnfinished = true;
    if (!IsTimeBased(track)) {
        const SubtitleReader::LineStatus status = file.ReadLine(state.SubtitleLine, budget.Deadline());
        if (status == SubtitleReader::LineStatus::Unfinished) {
            if (file.SkippingLongLine())
                NoteLongLine(track);
            return false;
        }
        track.LineUnfinished = false;
        if (status == SubtitleReader::LineStatus::TooLong) {
            NoteLongLine(track);
            track.Parsed = true;
            track.Usable = false; // passed over like any malformed line
            return true;
        }
        ParseLineInHandQuietly(state);
        return true;
    }
    for (;;) {
        if (track.CuesFinished || file.Eof()) {
            track.Cue = track.CuesFinished ? std::nullopt : track.Cues->Finish();
            track.CuesFinished = true;
            break;
        }
        const SubtitleReader::LineStatus status = file.ReadLine(track.LineRead, budget.Deadline());
        if (status == SubtitleReader::LineStatus::Unfinished) {
            if (file.SkippingLongLine())
                NoteLongLine(track);
            return false;
        }
        if (status == SubtitleReader::LineStatus::TooLong) {
            NoteLongLine(track);
        } else if (std::optional<TimedCue> cue = track.Cues->Feed(track.LineRead)) {
            track.Cue = std::move(cue);
            break;
        }
        if (budget.Spent())
            return false;
    }
    track.LineUnfinished = false;
    ConvertCueInHand(state);
    return true;
}

bool FinishedWithFile(PlayerState& state)
{
    const SubtitleTrack& track = state.Subtitles;
    if (track.LineUnfinished)
        return false;
    if (IsTimeBased(track))
        return track.CuesFinished && !track.Cue;
    return state.SubtitleFile.Eof() && state.SubtitleLine.empty();
}

QString SubtitleFileDisplayName(const PlayerState& state)
{
    return DisplayName(FileNamePart(state.SubtitleFileName));
}

// Shown once the engine's state is whole again: the box's event loop goes on running the ticks.
void ShowDueMessage(PlayerState& state, SubtitleView& view)
{
    SubtitleTrack& track = state.Subtitles;
    if (!track.LongLineMessageDue)
        return;
    track.LongLineMessageDue = false;
    track.LongLineReported = true;
    view.ShowMessage(SubtitleFileDisplayName(state) +
                     QStringLiteral(" has a line longer than 1 MiB, which Zarvio skips."));
}

// Shows, clears or passes over the line in hand, passing over every line that has expired, until
// the deadline.
void Follow(PlayerState& state, SubtitleView& view, Budget& budget)
{
    SubtitleTrack& track = state.Subtitles;
    if (track.LineUnfinished && !TakeNext(state, budget))
        return;
    // Read live at every tick; the frames in hand never include it, so it never accumulates.
    const int32_t delay = SubtitleDelay(view);
    bool cleared = false;
    for (;;) {
        if (FinishedWithFile(state))
            return;
        if (track.Usable) {
            state.SubtitleStartFrame = AddFrames(track.Start, delay);
            state.SubtitleEndFrame = AddFrames(track.End, delay);
            if (state.SubtitleStartFrame >= state.CurrentFrame)
                return;
            if (state.CurrentFrame < state.SubtitleEndFrame) {
                view.SetSubtitleText(state.SubtitleText, track.Format);
                return;
            }
        }
        if (!cleared) {
            view.SetSubtitleText(std::string(), track.Format);
            cleared = true;
        }
        if (!TakeNext(state, budget) || budget.Spent())
            return;
    }
}

// Loads the file; a rewind reloads the same file and says nothing it has said before.
void Load(PlayerState& state, SubtitleView& view, bool rewind)
{
    state.SubtitlesLoaded = true;
    view.SetBandHeight(SubtitleBandHeight);
    view.SetFileNameLabel(SubtitleFileDisplayName(state));
    state.SubtitleFile.Close();

    SubtitleTrack& track = state.Subtitles;
    const bool inTick = track.InTick;
    const bool reported = rewind && track.LongLineReported;
    track = SubtitleTrack();
    track.InTick = inTick;
    track.LongLineReported = reported;
    track.MovieFps = view.MovieFrameRate();
    {
        SubtitleReader head;
        head.Open(state.SubtitleFileName);
        track.Format = DetectSubtitleFormat(head.ReadHead(SubtitleHeadBytes));
    }
    if (track.Format == SubtitleFormat::Unknown) {
        // The file stays closed: the engine idles and the movie plays on.
        if (!rewind)
            view.ShowMessage(SubtitleFileDisplayName(state) +
                             QStringLiteral(" is not a subtitle file Zarvio can read."));
        return;
    }

    SubtitleReader& file = state.SubtitleFile;
    file.Open(state.SubtitleFileName);
    // A closed file is how the tick knows that the load failed.
    try {
        Budget budget(LoadBudget);
        if (IsTimeBased(track)) {
            track.Cues.emplace(track.Format);
            (void)TakeNext(state, budget);
        } else {
            state.SubtitleLine.clear();
            const SubtitleReader::LineStatus status = file.ReadLine(state.SubtitleLine, budget.Deadline());
            if (status == SubtitleReader::LineStatus::Complete) {
                ParseLineInHand(state); // the first line's conversion error reaches the caller
                const std::optional<double> rate = ParseFrameRateText(state.SubtitleText);
                if (track.Usable && rate && state.SubtitleStartFrame == state.SubtitleEndFrame &&
                    state.SubtitleStartFrame >= 0 && state.SubtitleStartFrame <= 1)
                    track.FileFps = *rate;
            } else {
                track.LineUnfinished = status == SubtitleReader::LineStatus::Unfinished;
                track.Parsed = !track.LineUnfinished;
                if (status == SubtitleReader::LineStatus::TooLong || file.SkippingLongLine())
                    NoteLongLine(track);
            }
        }
    } catch (...) {
        file.Close();
        throw;
    }
    ShowDueMessage(state, view);
}

} // namespace

void LoadSubtitles(PlayerState& state, SubtitleView& view)
{
    Load(state, view, false);
}

void CommandLineSubtitleStep(PlayerState& state, SubtitleView& view, const std::vector<std::string>& params)
{
    if (params.size() < 3)
        return;
    const std::string& path = params[2];
    if (IsExistingFile(path)) {
        state.SubtitleFileName = path;
        LoadSubtitles(state, view);
    } else {
        view.ShowMessage(DisplayName(path) + QStringLiteral(" does not exist as a subtitle file!"));
    }
}

void SubtitleDialogStep(PlayerState& state, SubtitleView& view)
{
    state.SubtitleFileName = QFile::encodeName(view.RunSubtitleDialog()).toStdString();
    if (!state.SubtitleFileName.empty())
        LoadSubtitles(state, view);
}

void RewindSubtitles(PlayerState& state, SubtitleView& view)
{
    state.SubtitleFile.Close();
    Load(state, view, true);
}

void SubtitleMovieChanged(PlayerState& state, SubtitleView& view)
{
    SubtitleTrack& track = state.Subtitles;
    track.MovieFps = view.MovieFrameRate();
    if (!state.SubtitlesLoaded || !state.SubtitleFile.IsOpen() || !track.Parsed)
        return;
    if (IsTimeBased(track))
        ConvertCueInHand(state);
    else if (track.FileFps > 0)
        ParseLineInHandQuietly(state);
}

void FollowSubtitles(PlayerState& state, SubtitleView& view)
{
    state.CurrentFrame = view.MoviePosition();
    if (!state.SubtitlesLoaded)
        return;
    SubtitleTrack& track = state.Subtitles;
    // Re-entered from the message box an earlier tick is showing: that tick is not done.
    if (track.InTick)
        return;
    // Not open after a failed load or a read error: idle until the next load, without a message.
    if (!state.SubtitleFile.IsOpen())
        return;
    // A time-based file has no frames until a movie gives its frame rate.
    if (IsTimeBased(track) && !(track.MovieFps > 0))
        return;
    struct InTickScope
    {
        explicit InTickScope(bool& flag) : flag_(flag) { flag_ = true; }
        ~InTickScope() { flag_ = false; }
        bool& flag_;
    } scope(track.InTick);
    try {
        Budget budget(TickBudget);
        Follow(state, view, budget);
    } catch (const InOutError&) {
        state.SubtitleFile.Close();
    }
    ShowDueMessage(state, view);
}
