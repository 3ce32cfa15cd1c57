#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;

// Ends the program through its own exit path, as its Quit does, when it is asked to stop
// (SIGINT from Ctrl+C in a terminal, SIGTERM from the session's end or kill, SIGHUP from a closed
// terminal): the movie's engine is shut down in order and "--stats" still prints its figures. A
// signal handler may do next to nothing, so it only writes a byte into a pipe that the event loop
// watches. One at a time in a process.
//
// A stop may come while a modal box or dialog runs its own event loop, or while the player waits
// in one for the engine. The open modal dialogs are rejected at once, and Stopping tells the
// prompts to show no more; the quit itself waits until the code that ran the nested loop has
// returned to the program's own loop. A quit inside a nested loop would make every later nested
// loop return at once, and code that waits in one for a condition would spin.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    // A stop was asked for; from now on nothing may wait for the user.
    void Stopping();

private:
    void Take();
    void Leave();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    // Runs from the stop on until the program's own loop is back, where it quits.
    QTimer leaving_;
};

// A reader of the standard output or error that has gone (`zarvio --stats 2>&1 | head -c1`) must
// not end the program with SIGPIPE: its writes then fail with EPIPE, which the streams take as an
// error of their own, and the player goes on. For the whole process, before any thread starts.
void IgnoreBrokenPipes();
