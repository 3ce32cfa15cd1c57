#include "playback/EmbeddedSubtitles.h"

#include "playback/EngineCore.h"

#include <QCoreApplication>
#include <utility>

namespace {

// Should the seek that goes with a track choice never be announced, the track is chosen anyway.
constexpr int PendingChoiceMs = 5000;

} // namespace

EmbeddedSubtitles::EmbeddedSubtitles(EngineCore& core, std::function<bool()> open,
                                     std::function<std::optional<double>()> standsAt, QObject* parent)
    : QObject(parent), core_(core), open_(std::move(open)), standsAt_(std::move(standsAt))
{
    pendingTimeout_.setSingleShot(true);
    connect(&pendingTimeout_, &QTimer::timeout, this, &EmbeddedSubtitles::ChoosePending);
    // The reader has the seek now: a track waiting for it is chosen at once, so that the read the
    // new track makes serves the seek too.
    connect(&core_, &EngineCore::SeekStarted, this, [this] {
        if (pending_)
            ChoosePending();
    });
}

void EmbeddedSubtitles::Watch()
{
    // The engine tells the plain text (and a new cue's start) as they change; the text with its
    // markup is then fetched without waiting.
    core_.Observe("sub-text", EngineCore::Format::String, [this](const QVariant&) { Fetch(); });
    core_.Observe("sub-start", EngineCore::Format::Double, [this](const QVariant&) { Fetch(); });
}

void EmbeddedSubtitles::Choose(int64_t id)
{
    const QByteArray value = id > 0 ? QByteArray::number(static_cast<qlonglong>(id)) : QByteArray("no");
    // Whatever the track chosen before said is no longer shown, nor any reply still on its way.
    ++choices_;
    Tell(QString());
    if (standsAt_()) {
        ChooseStanding(value); // its text is fetched once the track is set
        return;
    }
    core_.SetProperty("sid", value);
    Fetch();
}

void EmbeddedSubtitles::SetDelay(double seconds)
{
    core_.SetProperty("sub-delay", QByteArray::number(seconds, 'f', 6));
    RefreshStanding();
    Fetch();
}

void EmbeddedSubtitles::Reset()
{
    text_.clear();
    choices_ = 0;
    pending_.reset();
    pendingTimeout_.stop();
}

void EmbeddedSubtitles::Fetch()
{
    if (!open_())
        return;
    const int rc =
        core_.Fetch("sub-text-ass", EngineCore::Format::String, [this, at = choices_](const QVariant& text) {
            // No chosen track, or none that has text, reads as no value: no text.
            if (at == choices_)
                Tell(text.isValid() ? text.toString() : QString());
        });
    if (rc < 0)
        core_.ReportFailure(QCoreApplication::translate(
                                "TMediaPlayer", "The movie engine refused to tell the subtitle text: %1")
                                .arg(EngineCore::ErrorText(rc)));
}

void EmbeddedSubtitles::Tell(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    emit TextChanged(text);
}

// The engine reads a newly chosen subtitle track, or applies a new delay, only as the movie moves
// on: a movie that stands is sought to where it stands, so its subtitle shows now.
void EmbeddedSubtitles::RefreshStanding()
{
    const std::optional<double> here = standsAt_();
    if (!here)
        return;
    // Absolute, as every seek of the player: a relative one may enter the stream between keyframes.
    core_.Command({"seek", QByteArray::number(*here, 'f', 6).constData(), "absolute+exact"});
}

// A newly chosen track of a file makes the engine read the file again from a little before where
// it is. A seek that reaches the engine's reader before that read has caught up loses the
// picture's first packet, its keyframe, and the picture decodes from garbage until the next
// keyframe. So a standing movie is sought first, and the track is chosen once the reader has that
// seek: the new read then serves both.
// FIXME: the track is chosen when the seek is announced, so a UI thread busy at that moment for
// longer than the engine's read takes leaves the new track's cue unshown until the movie moves.
void EmbeddedSubtitles::ChooseStanding(const QByteArray& value)
{
    pending_ = value;
    RefreshStanding();
    pendingTimeout_.start(PendingChoiceMs);
}

void EmbeddedSubtitles::ChoosePending()
{
    pendingTimeout_.stop();
    if (!pending_ || !core_.Exists())
        return;
    core_.SetProperty("sid", *std::exchange(pending_, std::nullopt));
    Fetch();
}
