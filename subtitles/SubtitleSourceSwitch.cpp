/*
 * Lets one subtitle source at a time reach the windows. What the engine writes for a file is
 * stored in every case and passed on only while source_ is File, so ChooseFile can bring it back
 * later. A movie track's text is passed on but not stored. Messages, the dialog and the engine's
 * band height go straight through.
 */
#include "subtitles/SubtitleSourceSwitch.h"

namespace {

constexpr int SubtitleBandHeight = 73;

} // namespace

void SubtitleSourceSwitch::ChooseFile()
{
    source_ = Source::File;
    // Asks the player state, not the stored copy, so a name or texts left from a file no longer
    // loaded stay off the windows.
    const bool loaded = !state_.SubtitleFileName.empty();
    windows_.SetFileNameLabel(loaded ? fileName_ : QStringLiteral("-"));
    if (loaded)
        ShowFileTexts();
    else
        windows_.SetSubtitleText({}, fileFormat_);
}

void SubtitleSourceSwitch::ShowFileTexts()
{
    // The views borrow the strings in fileTexts_, which the engine's next SetSubtitleText
    // replaces.
    const std::vector<std::string_view> views(fileTexts_.begin(), fileTexts_.end());
    windows_.SetSubtitleText(views, fileFormat_);
}

bool SubtitleSourceSwitch::ChooseMovieTrack(const QString& name)
{
    source_ = Source::MovieTrack;
    windows_.SetFileNameLabel(name);
    windows_.SetSubtitleText({}, SubtitleFormat::SubStation);
    if (state_.SubtitlesLoaded)
        return false;
    // From now on the layouts size the band as they do for a subtitle file.
    state_.SubtitlesLoaded = true;
    windows_.SetBandHeight(SubtitleBandHeight);
    return true;
}

void SubtitleSourceSwitch::ShowTrackText(const std::string& bytes)
{
    // Text arriving after the file was chosen again is dropped.
    if (source_ != Source::MovieTrack)
        return;
    if (bytes.empty())
        windows_.SetSubtitleText({}, SubtitleFormat::SubStation);
    else
        windows_.SetSubtitleText({std::string_view(bytes)}, SubtitleFormat::SubStation);
}

void SubtitleSourceSwitch::SetBandHeight(int pixels)
{
    windows_.SetBandHeight(pixels);
}

void SubtitleSourceSwitch::SetSubtitleText(const std::vector<std::string_view>& texts, SubtitleFormat format)
{
    // Stored before the source is looked at, and as strings, because the views' bytes belong to
    // the caller.
    fileTexts_.assign(texts.begin(), texts.end());
    fileFormat_ = format;
    if (source_ == Source::File)
        windows_.SetSubtitleText(texts, format);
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

void SubtitleSourceSwitch::ShowMessageLater(const QString& text)
{
    windows_.ShowMessageLater(text);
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
        fileTexts_.clear();
    windows_.FollowingStarted();
}
