#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct PlayerState;
class SubtitleEngine;
class SubtitleFitting;
class UserPrompts;

// A frame-based subtitle file whose frames were counted at another frame rate than the movie's
// drifts, more the later: one counted at a faster rate runs on past the movie's end. When a file's
// last line ends after the movie by about what a faster common rate makes of it, the player says
// so, once for a movie and its file, and offers to convert the file's frames to the movie's rate:
// a stretch that Y undoes and that can be saved, as a fit's.
class FrameRateMismatch : public QObject
{
    Q_OBJECT

public:
    // What the check reads of the movie and of the delay's owner, handed in by start-up.
    struct Seams
    {
        std::function<double()> FrameRate; // the open movie's frames a second
        std::function<int32_t()> Length;   // its length in frames
        std::function<int32_t()> Delay;    // the subtitle delay that applies, in frames
    };

    FrameRateMismatch(const PlayerState& state, const SubtitleEngine& subtitles, SubtitleFitting& fitting,
                      UserPrompts& prompts, Seams seams, QObject* parent = nullptr);

    // Looks at the movie and subtitle file open now; asks when they do not match.
    void Check();

    // The frame rate a file's frames were counted at, when its last line ending at `lastEndMs` on
    // a movie of `movieMs` at `movieFps` frames a second tells of one: the slowest common rate
    // above the movie's that brings the last line into the movie's last tenth. None when the line
    // ends before the movie does, or only a little after (less than 1% of its length).
    static std::optional<double> FileFrameRate(int64_t lastEndMs, int64_t movieMs, double movieFps);

private:
    const PlayerState& state_;
    const SubtitleEngine& subtitles_;
    SubtitleFitting& fitting_;
    UserPrompts& prompts_;
    Seams seams_;
    std::string askedMovie_; // the movie and file asked about last
    std::string askedSubtitles_;
};
