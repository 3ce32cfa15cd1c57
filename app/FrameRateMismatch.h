#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>

struct Program;
class SubtitleFitting;

// A frame-based subtitle file whose frames were counted at another frame rate than the movie's
// drifts, more the later: one counted at a faster rate runs on past the movie's end. When a file's
// last line ends after the movie by about what a faster common rate makes of it, the player says
// so, once for a movie and its file, and offers to convert the file's frames to the movie's rate:
// a stretch that Y undoes and that can be saved, as a fit's.
class FrameRateMismatch : public QObject
{
    Q_OBJECT

public:
    FrameRateMismatch(Program& program, SubtitleFitting& fitting, QObject* parent = nullptr);

    // Looks at the movie and subtitle file open now; asks when they do not match.
    void Check();

    // The frame rate a file's frames were counted at, when its last line ending at `lastEndMs` on
    // a movie of `movieMs` at `movieFps` frames a second tells of one: the slowest common rate
    // above the movie's that brings the last line into the movie's last tenth. None when the line
    // ends before the movie does, or only a little after (less than 1% of its length).
    static std::optional<double> FileFrameRate(int64_t lastEndMs, int64_t movieMs, double movieFps);

private:
    Program& program_;
    SubtitleFitting& fitting_;
    std::string askedMovie_; // the movie and file asked about last
    std::string askedSubtitles_;
};
