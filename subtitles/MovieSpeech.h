#pragma once

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "subtitles/SpeechFit.h"

// Where people speak in a movie: its sound track decoded (FFmpeg's libraries) to mono at 16 kHz
// and each 10 ms judged by WebRTC's voice activity detector, the voiced stretches joined across
// short pauses. Meant for a worker thread: it takes about as long as decoding the sound.

class MovieSpeechError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct MovieSpeechProgress
{
    // Called now and then with the share of the movie done (0 to 1).
    std::function<void(double)> Done;
    // Set from any thread to stop early; the speech found so far is returned. An open or a read
    // that waits on the file (a FIFO, a network disk that stopped answering) gives up too, where the
    // libraries look at it while they wait; a system call that blocks outright ends only by itself.
    const std::atomic<bool>* Cancel = nullptr;
};

// The speech of the movie at `path` (bytes as the file system has them), in its time. The path is
// a local file's, relative to the working folder or absolute, never a URL; only that file and
// local files it names are read. Throws MovieSpeechError when the file cannot be read or has no
// sound track, when its sound has nothing in it or nothing that decodes, and when nobody speaks in
// a sound that ends long before the movie's length (a file cut short): "nobody speaks" would say
// what it does not know.
std::vector<TimeSpan> FindMovieSpeech(const std::string& path, const MovieSpeechProgress& progress = {});

// Joins 10 ms judgements into spans of speech: voiced stretches closer than `joinMs` become one,
// and what stays shorter than `leastMs` is dropped as a click or a breath. The detector takes a
// steady tone (a held note, a hum) for a voice; speech rises and falls with its syllables, so a
// span whose loudness hardly moves (between its quietest and loudest tenth, so that the edges
// where a tone starts or stops do not count) is dropped too.
class SpeechSpans
{
public:
    static constexpr int64_t FrameMs = 10;
    // The spread of a span's loudness below which it is a steady sound.
    static constexpr double LeastLoudnessSpreadDb = 6;

    explicit SpeechSpans(int64_t joinMs = 300, int64_t leastMs = 200) : joinMs_(joinMs), leastMs_(leastMs) {}

    // The judgement of the 10 ms starting at `atMs` and its loudness in dB; calls come in time
    // order.
    void Add(int64_t atMs, bool voiced, double loudnessDb);
    // The spans found, the last one closed.
    std::vector<TimeSpan> Finish();

private:
    void Close();

    int64_t joinMs_, leastMs_;
    bool open_ = false;
    TimeSpan current_;
    std::vector<double> loudness_; // of the open span's voiced frames
    std::vector<TimeSpan> spans_;
};
