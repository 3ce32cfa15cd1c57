// What reaches the band and the panel's subtitle name when a subtitle file and the movie's own
// track take turns.
#include <gtest/gtest.h>

#include "subtitles/SubtitleSourceSwitch.h"

namespace {

// The windows as the switch leaves them.
class ShownView : public SubtitleView
{
public:
    std::string Text = "untouched";
    SubtitleFormat Format = SubtitleFormat::Unknown;
    QString Name = QStringLiteral("untouched");
    int Band = -1;

    void SetBandHeight(int pixels) override { Band = pixels; }
    // The texts shown together, joined by "|".
    void SetSubtitleText(const std::vector<std::string_view>& texts, SubtitleFormat format) override
    {
        Text.clear();
        for (const std::string_view text : texts)
            Text.append(Text.empty() ? "" : "|").append(text);
        Format = format;
    }
    void SetFileNameLabel(const QString& name) override { Name = name; }
    void ShowMessage(const QString&) override {}
    void ShowMessageLater(const QString&) override {}
    QString RunSubtitleDialog() override { return {}; }
};

TEST(SubtitleSourceSwitch, OnlyTheChosenSourceReachesTheWindowsAndTheFileComesBackAsItIsNow)
{
    PlayerState state;
    ShownView windows;
    SubtitleSourceSwitch sources(state, windows);
    state.SubtitleFileName = "/movies/film.srt";
    state.SubtitlesLoaded = true;
    sources.SetBandHeight(73);
    sources.SetFileNameLabel("film.srt");
    sources.SetSubtitleText({"first"}, SubtitleFormat::SubRip);
    EXPECT_EQ(windows.Text, "first");
    EXPECT_EQ(windows.Name, "film.srt");

    EXPECT_FALSE(sources.ChooseMovieTrack("English (in movie)")) << "the file's band stays";
    EXPECT_EQ(windows.Name, "English (in movie)");
    EXPECT_EQ(windows.Text, "") << "nothing until the track's text comes";
    sources.ShowTrackText("{\\i1}track{\\i0}");
    EXPECT_EQ(windows.Text, "{\\i1}track{\\i0}");
    EXPECT_EQ(windows.Format, SubtitleFormat::SubStation);

    // The file followed on behind, and started again after a backward seek: neither shows.
    sources.SetSubtitleText({"second", "together"}, SubtitleFormat::SubRip);
    sources.SetFileNameLabel("film.srt");
    EXPECT_EQ(windows.Text, "{\\i1}track{\\i0}");
    EXPECT_EQ(windows.Name, "English (in movie)");

    sources.ChooseFile();
    EXPECT_EQ(windows.Text, "second|together");
    EXPECT_EQ(windows.Format, SubtitleFormat::SubRip);
    EXPECT_EQ(windows.Name, "film.srt");
    sources.ShowTrackText("late");
    EXPECT_EQ(windows.Text, "second|together") << "the track's text no longer shows";
    EXPECT_EQ(windows.Band, 73);
}

TEST(SubtitleSourceSwitch, AMovieTrackGivesAMovieWithoutSubtitlesItsBand)
{
    PlayerState state;
    ShownView windows;
    SubtitleSourceSwitch sources(state, windows);
    sources.SetSubtitleText({"an earlier file's"}, SubtitleFormat::FrameBased);
    EXPECT_TRUE(sources.ChooseMovieTrack("German (in movie)"));
    EXPECT_TRUE(state.SubtitlesLoaded);
    EXPECT_EQ(windows.Band, 73);
    EXPECT_FALSE(sources.ChooseMovieTrack("English (in movie)")) << "only once";

    // A file loaded meanwhile has said nothing yet when it is chosen.
    state.SubtitleFileName = "/movies/new.sub";
    sources.FollowingStarted();
    sources.ChooseFile();
    EXPECT_EQ(windows.Text, "");

    state.SubtitleFileName.clear(); // and without a file: no name, no text
    sources.ChooseMovieTrack("German (in movie)");
    sources.ChooseFile();
    EXPECT_EQ(windows.Name, "-");
    EXPECT_EQ(windows.Text, "");
}

} // namespace
