#include "subtitles/SubtitleEngine.h"

#include <algorithm>
#include <limits>

#include "app/FilePaths.h"
#include "subtitles/ConvertFrameNumber.h"
#include "subtitles/InOutError.h"
#include "subtitles/SubtitleParser.h"

namespace {

constexpr int SubtitleBandHeight = 73;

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

// Parses the line in hand with the delay applied. False when the line cannot take part: a frame
// step found no "}" or a frame text is not a number.
bool ParseWithDelay(PlayerState& state, SubtitleView& view)
{
    try {
        if (!ParseStartFrame(state) || !ParseEndFrame(state))
            return false;
    } catch (const ConvertError&) {
        return false;
    }
    // Parsed afresh on every tick, so the delay never accumulates.
    const int32_t delay = SubtitleDelay(view);
    state.SubtitleStartFrame = AddFrames(state.SubtitleStartFrame, delay);
    state.SubtitleEndFrame = AddFrames(state.SubtitleEndFrame, delay);
    ParseSubtitleText(state);
    return true;
}

} // namespace

void LoadSubtitles(PlayerState& state, SubtitleView& view)
{
    state.SubtitlesLoaded = true;
    view.SetBandHeight(SubtitleBandHeight);
    view.SetFileNameLabel(DisplayName(FileNamePart(state.SubtitleFileName)));
    state.SubtitleFile.Close();
    state.SubtitleFile.Open(state.SubtitleFileName);
    // A closed file is how the tick knows that the load failed.
    try {
        state.SubtitleLine = state.SubtitleFile.ReadLine();
        (void)ParseSubtitleLine(state);
    } catch (...) {
        state.SubtitleFile.Close();
        throw;
    }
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
    LoadSubtitles(state, view);
}

void FollowSubtitles(PlayerState& state, SubtitleView& view)
{
    state.CurrentFrame = view.MoviePosition();
    if (!state.SubtitlesLoaded)
        return;
    SubtitleReader& file = state.SubtitleFile;
    // Not open after a failed load or a read error: idle until the next load, without a message.
    if (!file.IsOpen())
        return;
    try {
        if (file.Eof() && state.SubtitleLine.empty())
            return; // finished with the file
        if (ParseWithDelay(state, view)) {
            if (state.SubtitleStartFrame >= state.CurrentFrame)
                return;
            if (state.CurrentFrame < state.SubtitleEndFrame) {
                view.SetSubtitleText(state.SubtitleText);
                return;
            }
        }
        view.SetSubtitleText(std::string());
        state.SubtitleLine = file.ReadLine();
    } catch (const InOutError&) {
        file.Close();
    }
}
