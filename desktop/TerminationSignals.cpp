#include "desktop/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's write end for the handler; -1 while no TerminationSignals exists.
volatile sig_atomic_t writeEnd = -1;

extern "C" void OnTerminationSignal(int signalNumber)
{
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    if (writeEnd >= 0) [[maybe_unused]]
        const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

// SIGHUP is the closed terminal's: the program then ends as at the session's end.
const int Handled[] = {SIGINT, SIGTERM, SIGHUP};

// How often, while the program is on its way out, it looks again whether a nested loop is still open
// or another modal dialog came up.
constexpr int LeavingCheckMs = 10;

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the default action stays: the program ends at once, as before
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Take);
    leaving_.setInterval(LeavingCheckMs);
    connect(&leaving_, &QTimer::timeout, this, &TerminationSignals::Leave);
    struct sigaction action
    {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : Handled)
        ::sigaction(signalNumber, &action, nullptr);
}

void IgnoreBrokenPipes()
{
    ::signal(SIGPIPE, SIG_IGN);
}

TerminationSignals::~TerminationSignals()
{
    for (int signalNumber : Handled)
        ::signal(signalNumber, SIG_DFL);
    writeEnd = -1;
    for (int end : pipe_)
        if (end >= 0)
            ::close(end);
}

void TerminationSignals::Take()
{
    unsigned char byte = 0;
    bool asked = false;
    while (::read(pipe_[0], &byte, 1) == 1)
        asked = true;
    if (!asked || leaving_.isActive())
        return;
    emit Stopping();
    leaving_.start();
    Leave();
}

// On the UI thread, from the stop on. The program's own loop is level 1; a modal box, a dialog or
// a wait for the engine runs one more.
void TerminationSignals::Leave()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    if (QThread::currentThread()->loopLevel() > 1)
        return;
    leaving_.stop();
    QCoreApplication::quit();
}
