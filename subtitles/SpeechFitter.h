#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "subtitles/SpeechFit.h"
#include "subtitles/SubtitleReader.h"

// Fits a subtitle file to a movie's speech on a worker thread of low priority, so that the movie
// plays on: finds the speech (FindMovieSpeech), reads the cues (ReadCueSpans) and fits them
// (FitCuesToSpeech). Progress and the outcome come as signals on the thread that owns the object.
// Nothing on that thread waits for the worker: a cancelled worker (one stuck opening a FIFO or a
// network disk that stopped answering, too) is let go to end by itself, owning what it uses, and
// says nothing more. The fitter may be destroyed, or start another fit, while it winds down.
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
    // Stops the fit that runs, if any, at once: it ends without Finished or Progressed.
    void Cancel();
    bool Running() const { return running_; }

signals:
    // The share of the work done, in whole percents, each told once.
    void Progressed(int percent);
    void Finished(const SpeechFitter::Outcome& outcome);

private:
    struct Run;

    std::shared_ptr<Run> run_; // shared with the worker of the fit that runs; null when none does
    uint64_t generation_ = 0;  // counts fits started, so a late report of a cancelled one is dropped
    bool running_ = false;
};
