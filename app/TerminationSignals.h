#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the program through its own exit path, as its Quit does, when it is asked to stop
// (SIGINT from Ctrl+C in a terminal, SIGTERM from the session's end or kill): the movie's
// engine is shut down in order and "--stats" still prints its figures. A signal handler may do
// next to nothing, so it only writes a byte into a pipe that the event loop watches. One at a
// time in a process. A modal box that is open is left too.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void Take();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};
