#include "subtitles/SpeechFitter.h"

#include <QCoreApplication>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <exception>
#include <functional>

#include "core/ErrorBox.h"
#include "subtitles/CueSpans.h"
#include "subtitles/MovieSpeech.h"

namespace {

// The worker yields to the movie: its picture and sound must not wait for it.
// The idle scheduling class runs it only on a core that nothing else wants, and any thread of the
// player that wakes takes the core at once; a nice value alone left it running into the picture's
// wake-ups. Where that class is refused, the lowest nice value serves.
void LowerThisThreadsPriority()
{
    const sched_param none{};
    if (::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &none) != 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
}

SpeechFitter::Outcome Work(const SpeechFitter::Request& request, const std::atomic<bool>& cancel,
                           const std::function<void(int)>& progressed)
{
    SpeechFitter::Outcome outcome;
    try {
        int told = -1;
        const MovieSpeechProgress progress{[&](double done) {
                                               // Finding the speech is nearly all of the work.
                                               const int percent = static_cast<int>(done * 95);
                                               if (percent != told) {
                                                   told = percent;
                                                   progressed(percent);
                                               }
                                           },
                                           &cancel};
        const std::vector<TimeSpan> speech = FindMovieSpeech(request.Movie, progress);
        if (cancel.load())
            return outcome;
        const std::vector<TimeSpan> cues =
            ReadCueSpans(request.Subtitles, request.Encoding, request.MovieFps, &cancel);
        if (speech.empty())
            outcome.NoSpeech = true;
        else if (cues.empty())
            outcome.NoCues = true;
        else
            outcome.Fit = FitCuesToSpeech(speech, cues);
        progressed(100);
    } catch (const MovieSpeechError& error) {
        outcome.Failure = QCoreApplication::translate("MovieSpeech", error.what());
    } catch (const std::exception& error) {
        outcome.Failure = ExceptionText(error);
    }
    return outcome;
}

} // namespace

SpeechFitter::SpeechFitter(QObject* parent) : QObject(parent)
{}

SpeechFitter::~SpeechFitter()
{
    Cancel();
}

void SpeechFitter::Cancel()
{
    ++generation_;
    running_ = false;
    if (cancel_)
        *cancel_ = true;
    if (worker_.joinable())
        worker_.join();
    cancel_.reset();
}

void SpeechFitter::Start(const Request& request)
{
    Cancel();
    running_ = true;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    worker_ = std::thread([this, request, cancel = cancel_, generation = generation_] {
        LowerThisThreadsPriority();
        // Reports go through the event loop to this object's thread, and count only while this
        // fit is the one asked for.
        const auto post = [this, generation](std::function<void()> deliver) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, deliver = std::move(deliver)] {
                    if (generation == generation_)
                        deliver();
                },
                Qt::QueuedConnection);
        };
        const Outcome outcome = Work(request, *cancel, [&post, this](int percent) {
            post([this, percent] { emit Progressed(percent); });
        });
        if (cancel->load())
            return;
        post([this, outcome] {
            running_ = false;
            if (worker_.joinable())
                worker_.join(); // it has nothing left to do but end
            cancel_.reset();
            emit Finished(outcome);
        });
    });
}
