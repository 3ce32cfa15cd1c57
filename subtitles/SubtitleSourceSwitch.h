#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerState.h"
#include "subtitles/SubtitleView.h"

// Between the subtitle sources and the windows: the band and the control panel's subtitle name
// show the chosen source only. The subtitle engine writes through it as its view (a subtitle file);
// the movie's own subtitle track comes as the text the movie engine reads from it. What a source
// says while it is not chosen is kept, so choosing it again shows its current subtitle at once.
// UI thread only.
class SubtitleSourceSwitch : public SubtitleView
{
public:
    enum class Source { File, MovieTrack };

    // Both outlive the switch.
    SubtitleSourceSwitch(PlayerState& state, SubtitleView& windows) : state_(state), windows_(windows) {}

    Source Chosen() const { return source_; }

    // The subtitle file: its current text and its name come back; "-" and no text while no file is
    // loaded.
    void ChooseFile();
    // One of the movie's own tracks, named `name` on the panel. The band shows nothing until the
    // track's text comes. A movie that had no subtitles gets its band, 73 pixels high; true then,
    // so that a window sized without it can make room.
    bool ChooseMovieTrack(const QString& name);
    // Back to the subtitle file without showing anything: the windows were emptied already (the
    // movie closed).
    void Reset() { source_ = Source::File; }
    // The chosen movie track's text, in SubStation markup, lines apart by CR LF.
    void ShowTrackText(const std::string& bytes);

    // What the subtitle engine writes and asks.
    void SetBandHeight(int pixels) override;
    void SetSubtitleText(const std::vector<std::string_view>& texts, SubtitleFormat format) override;
    void SetFileNameLabel(const QString& name) override;
    void ShowMessage(const QString& text) override;
    void ShowMessageLater(const QString& text) override;
    QString RunSubtitleDialog() override;
    void FollowingStarted() override;

private:
    void ShowFileTexts();

    PlayerState& state_;
    SubtitleView& windows_;
    Source source_ = Source::File;
    std::vector<std::string> fileTexts_;
    SubtitleFormat fileFormat_ = SubtitleFormat::FrameBased;
    QString fileName_;
};
