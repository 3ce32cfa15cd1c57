#include "subtitles/SubtitleEngine.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <utility>

#include "core/FilePaths.h"
#include "subtitles/FrameArithmetic.h"
#include "subtitles/InOutError.h"
#include "subtitles/SubtitleParser.h"

namespace {

using Clock = SubtitleReader::Clock;

constexpr int SubtitleBandHeight = 73;
// A tick runs on the UI thread: it reads and passes over lines for at most this long, then tells
// its caller to go on soon. A load may take a little longer, once.
constexpr auto TickBudget = std::chrono::milliseconds(4);
constexpr auto LoadBudget = std::chrono::milliseconds(20);
// A stretched time stays within a million years, far inside what the frame arithmetic takes.
constexpr int64_t TimeLimitMs = int64_t{1} << 55;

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

const FollowedCue& SubtitleEngine::Earliest() const
{
    return onScreen_.Empty() ? hand_ : onScreen_.First();
}

int32_t SubtitleEngine::StartFrame() const
{
    return AddFrames(Earliest().Start, delay_);
}

int32_t SubtitleEngine::EndFrame() const
{
    return AddFrames(Earliest().End, delay_);
}

bool SubtitleEngine::IsTimeBased() const
{
    return track_.Format != SubtitleFormat::FrameBased;
}

// A line's frames in movie frames from what the file gives: a time-based cue shows from the
// frame at its start time up to, not including, the frame at its end time, like the frame-based
// "{start}{end}"; a frame-based line's frames are converted when the file names another frame
// rate than the movie's. A time-based file needs the movie's frame rate.
void SubtitleEngine::SetFrames(FollowedCue& cue) const
{
    if (IsTimeBased()) {
        cue.Start = AddFrames(FrameAtTime(Stretched(cue.SourceStart, TimeLimitMs), movieFps_), -1);
        cue.End = FrameAtTime(Stretched(cue.SourceEnd, TimeLimitMs), movieFps_);
        return;
    }
    const auto start = static_cast<int32_t>(cue.SourceStart);
    const auto end = static_cast<int32_t>(cue.SourceEnd);
    constexpr int64_t frameLimit = std::numeric_limits<int32_t>::max();
    const int32_t convertedStart = MovieFrameOfFileFrame(start, track_.FileFps, movieFps_);
    const int32_t convertedEnd = MovieFrameOfFileFrame(end, track_.FileFps, movieFps_);
    cue.Start = static_cast<int32_t>(Stretched(convertedStart, frameLimit));
    cue.End = static_cast<int32_t>(Stretched(convertedEnd, frameLimit));
}

// A time or a frame of the file's, stretched, kept within ±limit.
int64_t SubtitleEngine::Stretched(int64_t value, int64_t limit) const
{
    if (stretch_ == 1)
        return value;
    const auto bound = static_cast<double>(limit);
    return static_cast<int64_t>(std::clamp(std::round(static_cast<double>(value) * stretch_), -bound, bound));
}

// The frame-based line in hand, parsed once: its frames and its text. Raises ConvertError when a
// frame is not a number.
void SubtitleEngine::ParseLineInHand()
{
    track_.Parsed = true;
    track_.Usable = false;
    hand_.Text.clear();
    std::optional<ParsedSubtitleLine> parsed = ParseSubtitleLine(hand_.Line);
    if (!parsed)
        return;
    hand_.SourceStart = parsed->StartFrame;
    hand_.SourceEnd = parsed->EndFrame;
    SetFrames(hand_);
    hand_.Text = std::move(parsed->Text);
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

// The cue just read (none at the end of the file) as the line in hand.
void SubtitleEngine::ConvertCueInHand(std::optional<TimedCue> cue)
{
    track_.Parsed = true;
    track_.HasCue = cue.has_value();
    track_.Usable = track_.HasCue && movieFps_ > 0;
    hand_ = FollowedCue();
    if (!cue)
        return;
    hand_.Line = std::move(cue->TimingLine);
    hand_.Text = std::move(cue->Text);
    hand_.SourceStart = cue->StartMs;
    hand_.SourceEnd = cue->EndMs;
    if (track_.Usable)
        SetFrames(hand_);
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
        const SubtitleReader::LineStatus status = file_.ReadLine(hand_.Line, budget.Deadline());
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
            hand_.Text.clear();
            return true;
        }
        ParseLineInHandQuietly();
        return true;
    }
    std::optional<TimedCue> cue;
    for (;;) {
        if (track_.CuesFinished || file_.Eof()) {
            if (!track_.CuesFinished)
                cue = track_.Cues->Finish();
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
        } else if ((cue = track_.Cues->Feed(track_.LineRead))) {
            break;
        }
        if (budget.Spent())
            return false;
    }
    track_.LineUnfinished = false;
    ConvertCueInHand(std::move(cue));
    return true;
}

bool SubtitleEngine::FinishedWithFile()
{
    if (track_.LineUnfinished)
        return false;
    if (IsTimeBased())
        return track_.CuesFinished && !track_.HasCue;
    return file_.Eof() && hand_.Line.empty();
}

QString SubtitleEngine::FileDisplayName() const
{
    return DisplayName(FileNamePart(path_));
}

void SubtitleEngine::ShowMessageLater(const QString& text)
{
    view_.ShowMessageLater(text);
}

void SubtitleEngine::ShowDueMessage()
{
    if (!track_.LongLineMessageDue)
        return;
    track_.LongLineMessageDue = false;
    track_.LongLineReported = true;
    ShowMessageLater(
        QCoreApplication::translate("SubtitleEngine", "%1 has a line longer than 1 MiB, which Zarvio skips.")
            .arg(FileDisplayName()));
}

// Takes in every line that has begun (in file order, a line comes in hand once the ones before
// it have begun), keeping those whose windows have not passed, until the deadline; then shows
// what belongs to the frame. True when the deadline came first.
bool SubtitleEngine::Follow(Budget& budget)
{
    bool passedOver = onScreen_.RemovePassed(currentFrame_, delay_);
    bool workLeft = false;
    for (;;) {
        if (track_.LineUnfinished && !TakeNext(budget)) {
            workLeft = true;
            break;
        }
        if (FinishedWithFile())
            break;
        if (track_.Usable) {
            // The frames in hand never include the delay, so a new delay replaces the old one.
            if (AddFrames(hand_.Start, delay_) >= currentFrame_)
                break;
            if (currentFrame_ < AddFrames(hand_.End, delay_)) {
                FollowedCue next;
                next.Start = hand_.Start; // for a next line that does not parse
                next.End = hand_.End;
                onScreen_.Add(std::exchange(hand_, std::move(next)));
            }
        }
        passedOver = true;
        if (!TakeNext(budget) || budget.Spent()) {
            workLeft = true;
            break;
        }
    }
    ShowCurrent(passedOver);
    return workLeft;
}

// Writes the label when what it should show changed. Lines only come and go in Follow; those that
// stay can change only with the delay, a frame going back, another movie's frame rate, or while some that
// have begun are not shown (held back by a larger delay, or beyond what the band shows).
void SubtitleEngine::ShowCurrent(bool passedOver)
{
    const bool look = passedOver || reframed_ || delay_ != shownDelay_ || currentFrame_ < shownFrame_ ||
                      onScreen_.Size() != shown_.size();
    reframed_ = false;
    shownDelay_ = delay_;
    shownFrame_ = currentFrame_;
    if (!look)
        return;
    std::vector<uint64_t> now = onScreen_.ShownAt(currentFrame_, delay_);
    if (now == shown_ && !passedOver)
        return;
    shown_ = std::move(now);
    std::vector<std::string_view> texts;
    texts.reserve(shown_.size());
    for (const uint64_t order : shown_)
        texts.emplace_back(onScreen_.Cue(order).Text);
    view_.SetSubtitleText(texts, track_.Format);
}

// Loads the file of the last load; a rewind says nothing it has said before.
void SubtitleEngine::LoadFile(bool rewind)
{
    view_.FollowingStarted();
    state_.SubtitlesLoaded = true;
    view_.SetBandHeight(SubtitleBandHeight);
    view_.SetFileNameLabel(FileDisplayName());
    file_.Close();
    hand_ = FollowedCue();
    onScreen_.Clear();
    shown_.clear(); // the label keeps its text until a line begins or passes

    const bool reported = rewind && track_.LongLineReported;
    track_ = SubtitleTrack();
    track_.LongLineReported = reported;
    const TextEncodingChoice encoding = TextEncoding();
    const SubtitleFileHead head = ReadSubtitleFileHead(path_, encoding);
    track_.Format = head.Format;
    track_.FileFps = head.FileFps;
    if (track_.Format == SubtitleFormat::Unknown) {
        // The file stays closed: the engine idles and the movie plays on.
        if (!rewind)
            ShowMessageLater(
                QCoreApplication::translate("SubtitleEngine", "%1 is not a subtitle file Zarvio can read.")
                    .arg(FileDisplayName()));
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
            const SubtitleReader::LineStatus status = file_.ReadLine(hand_.Line, budget.Deadline());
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

void SubtitleEngine::CommandLineStep(const std::optional<std::string>& named)
{
    if (!named)
        return;
    const std::string& path = *named;
    struct stat info
    {};
    if (IsExistingFile(path))
        Load(path);
    else if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        view_.ShowMessage(QCoreApplication::translate("SubtitleEngine", "%1 is not a regular file.")
                              .arg(DisplayName(path)));
    else
        view_.ShowMessage(
            QCoreApplication::translate("SubtitleEngine", "%1 does not exist as a subtitle file!")
                .arg(DisplayName(path)));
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
        LoadAgain();
}

void SubtitleEngine::Rewind()
{
    LoadAgain();
}

// The file was read before: when it cannot be now, something happened to it while it played,
// and the error says what rather than the reader's bare "File not found".
void SubtitleEngine::LoadAgain()
{
    try {
        LoadFile(true);
    } catch (const InOutError& error) {
        const auto said = [this](const char* text) {
            return QCoreApplication::translate("SubtitleEngine", text).arg(FileDisplayName());
        };
        QString text;
        struct stat info
        {};
        const bool there = ::stat(path_.c_str(), &info) == 0;
        if (!there && (error.ErrorCode() == ENOENT || error.ErrorCode() == ENOTDIR))
            text = said(QT_TRANSLATE_NOOP("SubtitleEngine", "%1 was deleted or moved away."));
        else if (there && S_ISDIR(info.st_mode))
            text = said(QT_TRANSLATE_NOOP("SubtitleEngine", "%1 was replaced by a folder."));
        else if (there && !S_ISREG(info.st_mode))
            text =
                said(QT_TRANSLATE_NOOP("SubtitleEngine", "%1 was replaced by something that is not a file."));
        else if (error.ErrorCode() == EACCES || error.ErrorCode() == EPERM)
            text = said(
                QT_TRANSLATE_NOOP("SubtitleEngine", "%1 can no longer be read: access to it is denied."));
        else
            text = said(QT_TRANSLATE_NOOP("SubtitleEngine", "%1 can no longer be read: %2"))
                       .arg(qt_error_string(error.ErrorCode()));
        throw InOutError(error.ErrorCode(), text.toStdString());
    }
}

void SubtitleEngine::MovieChanged(double framesPerSecond)
{
    movieFps_ = framesPerSecond;
    Reframe();
}

// The lines held and the one in hand get their frames anew. A time-based file has no frames
// without a movie: its lines wait for the next one.
void SubtitleEngine::Reframe()
{
    if (!state_.SubtitlesLoaded || !file_.IsOpen() || (IsTimeBased() && !(movieFps_ > 0)))
        return;
    onScreen_.Reframe([this](FollowedCue& cue) { SetFrames(cue); });
    reframed_ = true;
    if (!track_.Parsed)
        return;
    if (IsTimeBased())
        track_.Usable = track_.HasCue;
    if (track_.Usable)
        SetFrames(hand_);
}

TextEncodingChoice SubtitleEngine::TextEncoding() const
{
    return {encoding_, QLocale::system().name().toStdString()};
}

void SubtitleEngine::SetDelay(int32_t frames)
{
    delay_ = frames;
}

void SubtitleEngine::SetStretch(double factor)
{
    if (!(factor > 0) || !std::isfinite(factor) || factor == stretch_)
        return;
    stretch_ = factor;
    Reframe();
}

bool SubtitleEngine::Tick(int32_t frame)
{
    currentFrame_ = frame;
    if (!state_.SubtitlesLoaded)
        return false;
    // Not open after a failed load or a read error: idle until the next load, without a message.
    if (!file_.IsOpen())
        return false;
    // A time-based file has no frames until a movie gives its frame rate.
    if (IsTimeBased() && !(movieFps_ > 0))
        return false;
    bool workLeft = false;
    try {
        Budget budget(TickBudget);
        workLeft = Follow(budget);
    } catch (const InOutError&) {
        file_.Close();
    }
    ShowDueMessage();
    return workLeft;
}
