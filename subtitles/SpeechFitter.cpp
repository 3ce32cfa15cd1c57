#include "subtitles/SpeechFitter.h"

#include <QCoreApplication>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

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

// What the worker found. A failure stays an exception until it is put into words on the UI thread,
// where the translators live: a worker let go may outlive them.
struct Found
{
    SpeechFitter::Outcome Outcome;
    std::exception_ptr Failure;
};

Found Work(const SpeechFitter::Request& request, const std::atomic<bool>& cancel,
           const std::function<void(int)>& progressed)
{
    Found found;
    SpeechFitter::Outcome& outcome = found.Outcome;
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
            return found;
        const std::vector<TimeSpan> cues =
            ReadCueSpans(request.Subtitles, request.Encoding, request.MovieFps, &cancel);
        if (speech.empty())
            outcome.NoSpeech = true;
        else if (cues.empty())
            outcome.NoCues = true;
        else
            outcome.Fit = FitCuesToSpeech(speech, cues);
        progressed(100);
    } catch (...) {
        found.Failure = std::current_exception();
    }
    return found;
}

QString FailureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const MovieSpeechError& error) {
        return QCoreApplication::translate("MovieSpeech", error.what());
    } catch (const std::exception& error) {
        return ExceptionText(error);
    } catch (...) {
        return QCoreApplication::translate("ErrorBox", "Unknown error");
    }
}

} // namespace

// What a fit's worker shares with the fitter; the worker holds it as long as it runs, which may be
// longer than the fitter lives.
struct SpeechFitter::Run
{
    std::atomic<bool> Cancel{false};
    // Held by the worker while it posts a report, and by the UI thread while it lets the worker go:
    // once Owner is null, nothing more is posted, so no report reaches a fitter that is gone.
    // Posting does not block, so the UI thread never waits on the worker's work here.
    std::mutex Lock;
    SpeechFitter* Owner = nullptr;
};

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
    if (!run_)
        return;
    run_->Cancel = true;
    {
        const std::lock_guard hold(run_->Lock);
        run_->Owner = nullptr;
    }
    run_.reset();
}

void SpeechFitter::Start(const Request& request)
{
    Cancel();
    running_ = true;
    run_ = std::make_shared<Run>();
    run_->Owner = this;
    // The worker touches only its copy of the request and the shared run: it is never joined.
    std::thread([run = run_, request, generation = generation_] {
        LowerThisThreadsPriority();
        // Reports go through the event loop to the fitter's thread, and count only while this fit
        // is the one asked for. Events posted to a fitter that is then destroyed go with it.
        const auto post = [&run, generation](std::function<void(SpeechFitter&)> deliver) {
            const std::lock_guard hold(run->Lock);
            SpeechFitter* owner = run->Owner;
            if (!owner || run->Cancel.load())
                return; // cancelled: nothing more is said
            QMetaObject::invokeMethod(
                owner,
                [owner, generation, deliver = std::move(deliver)] {
                    if (generation == owner->generation_)
                        deliver(*owner);
                },
                Qt::QueuedConnection);
        };
        Found found = Work(request, run->Cancel, [&post](int percent) {
            post([percent](SpeechFitter& fitter) { emit fitter.Progressed(percent); });
        });
        post([found = std::move(found)](SpeechFitter& fitter) {
            fitter.running_ = false;
            fitter.run_.reset();
            Outcome outcome = found.Outcome;
            if (found.Failure)
                outcome.Failure = FailureText(found.Failure);
            emit fitter.Finished(outcome);
        });
    }).detach();
}
