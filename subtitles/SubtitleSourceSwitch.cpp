#include "subtitles/SubtitleSourceSwitch.h"

namespace {

constexpr int SubtitleBandHeight = 73;

} // namespace

void SubtitleSourceSwitch::ChooseFile()
{
    source_ = Source::File;
    const bool loaded = !state_.SubtitleFileName.empty();
    windows_.SetFileNameLabel(loaded ? fileName_ : QStringLiteral("-"));
    windows_.SetSubtitleText(loaded ? fileText_ : std::string(), fileFormat_);
}

bool SubtitleSourceSwitch::ChooseMovieTrack(const QString& name)
{
    source_ = Source::MovieTrack;
    windows_.SetFileNameLabel(name);
    windows_.SetSubtitleText(std::string(), SubtitleFormat::SubStation);
    if (state_.SubtitlesLoaded)
        return false;
    // From now on the layouts size the band as they do for a subtitle file.
    state_.SubtitlesLoaded = true;
    windows_.SetBandHeight(SubtitleBandHeight);
    return true;
}

void SubtitleSourceSwitch::ShowTrackText(const std::string& bytes)
{
    if (source_ == Source::MovieTrack)
        windows_.SetSubtitleText(bytes, SubtitleFormat::SubStation);
}

void SubtitleSourceSwitch::SetBandHeight(int pixels)
{
    windows_.SetBandHeight(pixels);
}

void SubtitleSourceSwitch::SetSubtitleText(const std::string& bytes, SubtitleFormat format)
{
    fileText_ = bytes;
    fileFormat_ = format;
    if (source_ == Source::File)
        windows_.SetSubtitleText(bytes, format);
}

void SubtitleSourceSwitch::SetFileNameLabel(const QString& name)
{
    fileName_ = name;
    if (source_ == Source::File)
        windows_.SetFileNameLabel(name);
}

void SubtitleSourceSwitch::ShowMessage(const QString& text)
{
    windows_.ShowMessage(text);
}

QString SubtitleSourceSwitch::RunSubtitleDialog()
{
    return windows_.RunSubtitleDialog();
}

void SubtitleSourceSwitch::FollowingStarted()
{
    // A file followed from its start in the background has said nothing yet: choosing it must not
    // bring back what an earlier file said.
    if (source_ != Source::File)
        fileText_.clear();
    windows_.FollowingStarted();
}
