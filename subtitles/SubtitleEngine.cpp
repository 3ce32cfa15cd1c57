#include "subtitles/SubtitleEngine.h"

#include <QLocale>
#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

#include "core/FilePaths.h"
#include "subtitles/InOutError.h"
#include "subtitles/SubtitleParser.h"

namespace {

using Clock = SubtitleReader::Clock;

constexpr int SubtitleBandHeight = 73;
// A tick runs on the UI thread: it reads and passes over lines for at most this long, then tells
// its caller to go on soon. A load may take a little longer, once.
constexpr auto TickBudget = std::chrono::milliseconds(4);
constexpr auto LoadBudget = std::chrono::milliseconds(20);

// A delay that would carry a frame past the 32-bit range pins it at the range's end.
int32_t AddFrames(int32_t frame, int32_t delay)
{
    const int64_t sum = static_cast<int64_t>(frame) + delay;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

// The time a tick or a load may take. Reading the clock costs about as much as reading a short
// line, so it is read every few lines; a long line is bounded by the reader, which reads the
// clock after every system read.
class SubtitleEngine::Budget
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

int32_t SubtitleEngine::StartFrame() const
{
    return AddFrames(track_.Start, delay_);
}

int32_t SubtitleEngine::EndFrame() const
{
    return AddFrames(track_.End, delay_);
}

bool SubtitleEngine::IsTimeBased() const
{
    return track_.Format != SubtitleFormat::FrameBased;
}

// The frame-based line in hand, parsed once: its frames in movie frames (converted when the file
// names another frame rate) and its text. Raises ConvertError when a frame is not a number.
void SubtitleEngine::ParseLineInHand()
{
    track_.Parsed = true;
    track_.Usable = false;
    text_.clear();
    std::optional<ParsedSubtitleLine> parsed = ParseSubtitleLine(line_);
    if (!parsed)
        return;
    if (track_.FileFps > 0 && movieFps_ > 0 && !SameFrameRate(track_.FileFps, movieFps_)) {
        parsed->StartFrame = ConvertFrameRate(parsed->StartFrame, track_.FileFps, movieFps_);
        parsed->EndFrame = ConvertFrameRate(parsed->EndFrame, track_.FileFps, movieFps_);
    }
    track_.Start = parsed->StartFrame;
    track_.End = parsed->EndFrame;
    text_ = std::move(parsed->Text);
    track_.Usable = true;
}

// In the tick a frame text that is not a number makes the line one to pass over.
void SubtitleEngine::ParseLineInHandQuietly()
{
    try {
        ParseLineInHand();
    } catch (const ConvertError&) {
        track_.Usable = false;
    }
}

// The cue in hand as a frame window of the movie: shown from the frame at its start time up to,
// not including, the frame at its end time, like the frame-based "{start}{end}".
void SubtitleEngine::ConvertCueInHand()
{
    track_.Parsed = true;
    track_.Usable = track_.Cue.has_value() && movieFps_ > 0;
    if (!track_.Cue) {
        line_.clear();
        text_.clear();
        return;
    }
    line_ = track_.Cue->TimingLine;
    text_ = track_.Cue->Text;
    if (!track_.Usable)
        return;
    track_.Start = AddFrames(FrameAtTime(track_.Cue->StartMs, movieFps_), -1);
    track_.End = FrameAtTime(track_.Cue->EndMs, movieFps_);
}

void SubtitleEngine::NoteLongLine()
{
    if (!track_.LongLineReported)
        track_.LongLineMessageDue = true;
}

// Takes the next line (frame-based) or cue (time-based) in hand and parses it. False when the
// deadline came first: the reading goes on at the next call.
bool SubtitleEngine::TakeNext(Budget& budget)
{
    track_.Parsed = false;
    track_.LineUnfinished = true;
    if (!IsTimeBased()) {
        const SubtitleReader::LineStatus status = file_.ReadLine(line_, budget.Deadline());
        if (status == SubtitleReader::LineStatus::Unfinished) {
            if (file_.SkippingLongLine())
                NoteLongLine();
            return false;
        }
        track_.LineUnfinished = false;
        if (status == SubtitleReader::LineStatus::TooLong) {
            NoteLongLine();
            track_.Parsed = true;
            track_.Usable = false; // passed over like any malformed line
            text_.clear();
            return true;
        }
        ParseLineInHandQuietly();
        return true;
    }
    for (;;) {
        if (track_.CuesFinished || file_.Eof()) {
            track_.Cue = track_.CuesFinished ? std::nullopt : track_.Cues->Finish();
            track_.CuesFinished = true;
            break;
        }
        const SubtitleReader::LineStatus status = file_.ReadLine(track_.LineRead, budget.Deadline());
        if (status == SubtitleReader::LineStatus::Unfinished) {
            if (file_.SkippingLongLine())
                NoteLongLine();
            return false;
        }
        if (status == SubtitleReader::LineStatus::TooLong) {
            NoteLongLine();
        } else if (std::optional<TimedCue> cue = track_.Cues->Feed(track_.LineRead)) {
            track_.Cue = std::move(cue);
            break;
        }
        if (budget.Spent())
            return false;
    }
    track_.LineUnfinished = false;
    ConvertCueInHand();
    return true;
}

bool SubtitleEngine::FinishedWithFile()
{
    if (track_.LineUnfinished)
        return false;
    if (IsTimeBased())
        return track_.CuesFinished && !track_.Cue;
    return file_.Eof() && line_.empty();
}

QString SubtitleEngine::FileDisplayName() const
{
    return DisplayName(FileNamePart(path_));
}

// Shown once the engine's state is whole again: the box's event loop may run ticks.
void SubtitleEngine::ShowDueMessage()
{
    if (!track_.LongLineMessageDue)
        return;
    track_.LongLineMessageDue = false;
    track_.LongLineReported = true;
    view_.ShowMessage(FileDisplayName() +
                      QStringLiteral(" has a line longer than 1 MiB, which Zarvio skips."));
}

// Shows, clears or passes over the line in hand, passing over every line that has expired, until
// the deadline. True when the deadline came first.
bool SubtitleEngine::Follow(Budget& budget)
{
    if (track_.LineUnfinished && !TakeNext(budget))
        return true;
    bool cleared = false;
    for (;;) {
        if (FinishedWithFile())
            return false;
        if (track_.Usable) {
            // The frames in hand never include the delay, so a new delay replaces the old one.
            if (StartFrame() >= currentFrame_)
                return false;
            if (currentFrame_ < EndFrame()) {
                view_.SetSubtitleText(text_, track_.Format);
                return false;
            }
        }
        if (!cleared) {
            view_.SetSubtitleText(std::string(), track_.Format);
            cleared = true;
        }
        if (!TakeNext(budget) || budget.Spent())
            return true;
    }
}

// Loads the file of the last load; a rewind says nothing it has said before.
void SubtitleEngine::LoadFile(bool rewind)
{
    view_.FollowingStarted();
    state_.SubtitlesLoaded = true;
    view_.SetBandHeight(SubtitleBandHeight);
    view_.SetFileNameLabel(FileDisplayName());
    file_.Close();
    line_.clear();
    text_.clear();

    const bool inTick = track_.InTick;
    const bool reported = rewind && track_.LongLineReported;
    track_ = SubtitleTrack();
    track_.InTick = inTick;
    track_.LongLineReported = reported;
    const TextEncodingChoice encoding{encoding_, QLocale::system().name().toStdString()};
    {
        SubtitleReader head;
        head.Open(path_, encoding);
        const std::string headText = head.ReadHead(SubtitleHeadBytes);
        track_.Format = DetectSubtitleFormat(headText);
        if (track_.Format == SubtitleFormat::FrameBased)
            track_.FileFps = FindFrameRateLine(headText).value_or(0);
    }
    if (track_.Format == SubtitleFormat::Unknown) {
        // The file stays closed: the engine idles and the movie plays on.
        if (!rewind)
            view_.ShowMessage(FileDisplayName() + QStringLiteral(" is not a subtitle file Zarvio can read."));
        return;
    }

    file_.Open(path_, encoding);
    // A closed file is how the tick knows that the load failed.
    try {
        Budget budget(LoadBudget);
        if (IsTimeBased()) {
            track_.Cues.emplace(track_.Format);
            (void)TakeNext(budget);
        } else {
            const SubtitleReader::LineStatus status = file_.ReadLine(line_, budget.Deadline());
            if (status == SubtitleReader::LineStatus::Complete) {
                ParseLineInHand(); // the first line's conversion error reaches the caller
            } else {
                track_.LineUnfinished = status == SubtitleReader::LineStatus::Unfinished;
                track_.Parsed = !track_.LineUnfinished;
                if (status == SubtitleReader::LineStatus::TooLong || file_.SkippingLongLine())
                    NoteLongLine();
            }
        }
    } catch (...) {
        file_.Close();
        throw;
    }
    ShowDueMessage();
}

void SubtitleEngine::Load(const std::string& path)
{
    state_.SubtitleFileName = path;
    path_ = path;
    LoadFile(false);
}

void SubtitleEngine::CommandLineStep(const std::vector<std::string>& params)
{
    if (params.size() < 3)
        return;
    const std::string& path = params[2];
    struct stat info
    {};
    if (IsExistingFile(path))
        Load(path);
    else if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        view_.ShowMessage(DisplayName(path) + QStringLiteral(" is not a regular file."));
    else
        view_.ShowMessage(DisplayName(path) + QStringLiteral(" does not exist as a subtitle file!"));
}

void SubtitleEngine::DialogStep()
{
    const std::string path = QFile::encodeName(view_.RunSubtitleDialog()).toStdString();
    if (path.empty())
        state_.SubtitleFileName.clear();
    else
        Load(path);
}

void SubtitleEngine::SetTextEncoding(const std::string& name)
{
    encoding_ = name;
    if (state_.SubtitlesLoaded && !path_.empty())
        LoadFile(true);
}

void SubtitleEngine::Rewind()
{
    LoadFile(true);
}

void SubtitleEngine::MovieChanged(double framesPerSecond)
{
    movieFps_ = framesPerSecond;
    if (!state_.SubtitlesLoaded || !file_.IsOpen() || !track_.Parsed)
        return;
    if (IsTimeBased())
        ConvertCueInHand();
    else if (track_.FileFps > 0)
        ParseLineInHandQuietly();
}

void SubtitleEngine::SetDelay(int32_t frames)
{
    delay_ = frames;
}

bool SubtitleEngine::Tick(int32_t frame)
{
    currentFrame_ = frame;
    if (!state_.SubtitlesLoaded)
        return false;
    // Re-entered from the message box an earlier tick is showing: that tick is not done, and it
    // looks at the frame again when the box closes.
    if (track_.InTick)
        return false;
    // Not open after a failed load or a read error: idle until the next load, without a message.
    if (!file_.IsOpen())
        return false;
    // A time-based file has no frames until a movie gives its frame rate.
    if (IsTimeBased() && !(movieFps_ > 0))
        return false;
    struct InTickScope
    {
        explicit InTickScope(bool& flag) : flag_(flag) { flag_ = true; }
        ~InTickScope() { flag_ = false; }
        bool& flag_;
    } scope(track_.InTick);
    bool workLeft = false;
    try {
        Budget budget(TickBudget);
        workLeft = Follow(budget);
    } catch (const InOutError&) {
        file_.Close();
    }
    ShowDueMessage();
    return workLeft || currentFrame_ != frame;
}
