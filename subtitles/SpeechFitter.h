#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "subtitles/SpeechFit.h"
#include "subtitles/SubtitleReader.h"

// Fits a subtitle file to a movie's speech on a worker thread of low priority, so that the movie
// plays on: finds the speech (FindMovieSpeech), reads the cues (ReadCueSpans) and fits them
// (FitCuesToSpeech). Progress and the outcome come as signals on the thread that owns the object.
class SpeechFitter : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        std::string Movie; // paths as the file system has them
        std::string Subtitles;
        TextEncodingChoice Encoding; // the subtitle file's, as the engine reads it
        double MovieFps = 0;
    };

    struct Outcome
    {
        SpeechFit Fit;
        bool NoSpeech = false; // the sound was read, and nobody speaks in it
        bool NoCues = false;   // the subtitle file has no cue to fit
        QString Failure;       // the movie or the file could not be read: why
    };

    explicit SpeechFitter(QObject* parent = nullptr);
    ~SpeechFitter() override;
    SpeechFitter(const SpeechFitter&) = delete;
    SpeechFitter& operator=(const SpeechFitter&) = delete;

    // Starts a fit; one that runs is cancelled first.
    void Start(const Request& request);
    // Stops the fit that runs, if any: it ends without Finished.
    void Cancel();
    bool Running() const { return running_; }

signals:
    // The share of the work done, in whole percents, each told once.
    void Progressed(int percent);
    void Finished(const SpeechFitter::Outcome& outcome);

private:
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    uint64_t generation_ = 0; // counts fits started, so a late report of a cancelled one is dropped
    bool running_ = false;
};
