/*
 * Builds the text shown for a file of sound alone and rewrites it as the position changes. Show
 * reads the tags and length once and keeps them in shown_; each PositionChanged then adds the
 * current time to them. An empty shown_ means that position changes write nothing, as after Hide
 * or once the player is NotReady.
 */
#include "playback/SoundOnlyView.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "playback/ClockText.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"

namespace {

// A time as people read it, to the nearest second: 3:05, or 1:02:03 from an hour on.
QString TimeText(int64_t milliseconds)
{
    // Adding 500 before the division rounds: 184500 ms reads 3:05, 184499 ms reads 3:04.
    return ClockText(static_cast<double>((std::max<int64_t>(milliseconds, 0) + 500) / 1000));
}

} // namespace

SoundOnlyView::SoundOnlyView(TMediaPlayer& player, TForm2& window, QObject* parent)
    : QObject(parent), player_(player), window_(window)
{
    connect(&player_, &TMediaPlayer::PositionChanged, this, [this](int32_t position) {
        if (shown_)
            ShowPlayed(position);
    });
    // A closed device, or the next open, ends the file shown: its tags are not the next one's.
    connect(&player_, &TMediaPlayer::ModeChanged, this, [this](TMediaPlayer::Mode mode) {
        if (mode == TMediaPlayer::Mode::NotReady)
            shown_.reset();
    });
}

void SoundOnlyView::Show(const QString& fileName)
{
    const MovieTags tags = player_.Tags();
    QStringList lines{tags.Title.isEmpty() ? fileName : tags.Title};
    for (const QString& tag : {tags.Artist, tags.Album})
        if (!tag.isEmpty())
            lines << tag;
    shown_ = Shown{lines.join(QLatin1Char('\n')), Milliseconds(player_.Length())};
    ShowPlayed(player_.Position());
}

void SoundOnlyView::Hide()
{
    shown_.reset();
    window_.ShowSoundOnly(QString());
}

// Positions not in milliseconds are taken as frames: 250 at 25 per second is 10000 ms. With no
// frame rate known the result is 0.
int64_t SoundOnlyView::Milliseconds(int32_t position) const
{
    if (player_.GetTimeFormat() == TMediaPlayer::TimeFormat::Milliseconds)
        return position;
    const double rate = player_.FrameRate();
    return rate > 0 ? std::llround(position * 1000.0 / rate) : 0;
}

// Call only while shown_ holds a value, as it is read here unchecked.
void SoundOnlyView::ShowPlayed(int32_t position)
{
    window_.ShowSoundOnly(shown_->lines + QLatin1Char('\n') + TimeText(Milliseconds(position)) +
                          QStringLiteral(" / ") + TimeText(shown_->lengthMs));
}
