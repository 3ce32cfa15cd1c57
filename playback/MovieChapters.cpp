#include "playback/MovieChapters.h"

#include <algorithm>
#include <cmath>

#include "playback/ClockText.h"
#include "playback/MovieOperations.h"

MovieChapters::MovieChapters(TMediaPlayer& player, MovieOperations& movies, QObject* parent)
    : QObject(parent), player_(player), movies_(movies)
{
    connect(&player_, &TMediaPlayer::PositionChanged, this, &MovieChapters::PositionMoved);
}

void MovieChapters::MovieMeasured()
{
    chapters_ = player_.Chapters();
    starts_.clear();
    const double fps = player_.FrameRate();
    for (const MovieChapter& chapter : chapters_)
        starts_ << static_cast<int32_t>(std::lround(chapter.Seconds * fps));
    current_ = ChapterAt(player_.Position());
    Tell();
    emit StartsMarked(starts_);
}

void MovieChapters::MovieClosed()
{
    chapters_.clear();
    starts_.clear();
    current_ = -1;
    Tell();
    emit StartsMarked(starts_);
}

int MovieChapters::ChapterAt(int32_t position) const
{
    return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin()) - 1;
}

// Followed only in frames: before the movie is measured its positions are milliseconds.
void MovieChapters::PositionMoved(int32_t position)
{
    if (starts_.isEmpty() || player_.GetTimeFormat() != TMediaPlayer::TimeFormat::Frames)
        return;
    const int at = ChapterAt(position);
    if (at != current_) {
        current_ = at;
        Tell();
    }
}

// Counted from where the movie is going, not where it stands: while a jump is on its way, the next
// press goes on from there.
bool MovieChapters::Step(int step)
{
    if (starts_.isEmpty() || !player_.IsOpen() || player_.GetTimeFormat() != TMediaPlayer::TimeFormat::Frames)
        return false;
    const int32_t position = player_.Position();
    const int at = ChapterAt(position);
    if (step > 0) {
        if (at + 1 >= starts_.size())
            return false;
        GoTo(at + 1);
        return true;
    }
    if (at < 0)
        return false;
    const auto within = static_cast<int32_t>(std::lround(BackToPreviousSeconds * player_.FrameRate()));
    if (position - starts_[at] >= within) {
        GoTo(at);
        return true;
    }
    if (at == 0)
        return false;
    GoTo(at - 1);
    return true;
}

void MovieChapters::Choose(int index)
{
    if (index < 0 || index >= starts_.size() || !player_.IsOpen() ||
        player_.GetTimeFormat() != TMediaPlayer::TimeFormat::Frames)
        return; // the next movie is not measured yet: these starts are the last one's
    GoTo(index);
}

void MovieChapters::GoTo(int index)
{
    movies_.GoToFrame(starts_[index]);
    current_ = index;
    Tell();
    const QString& title = chapters_[index].Title;
    emit Noted(title.isEmpty() ? tr("Chapter %1/%2").arg(index + 1).arg(starts_.size())
                               : tr("Chapter %1/%2: %3").arg(index + 1).arg(starts_.size()).arg(title));
}

QString MovieChapters::Name(int index) const
{
    const QString& title = chapters_[index].Title;
    return title.isEmpty() ? tr("Chapter %1").arg(index + 1) : title;
}

void MovieChapters::Tell()
{
    // A movie of an hour or more shows every start with its hours, so that they line up.
    const bool hours =
        player_.IsOpen() && player_.FrameRate() > 0 && player_.Length() / player_.FrameRate() >= 3600;
    QStringList names; // a menu takes "&" for the mark of a shortcut letter: doubled, it shows
    for (int i = 0; i < chapters_.size(); ++i)
        names << QString(Name(i)).replace(QLatin1Char('&'), QLatin1String("&&")) + QLatin1Char('\t') +
                     ClockText(chapters_[i].Seconds, hours);
    emit Listed(names, current_);
}
