#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>

// What the end-to-end tests do on the X server of the test script ($DISPLAY), as a user would:
// run the X tools, find windows, look at the screen and click.

// Runs a tool and returns what it printed, trimmed.
QString RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 20000);

// The whole screen.
QImage Screenshot();

// The client area on the screen of the first visible window whose title matches the pattern (an
// extended regular expression, as xdotool takes it), waiting for one to appear; also under a
// window manager that frames it. Empty when none came in time.
QRect WaitForWindowMatching(const QString& titlePattern, int timeoutMs = 20000);
// The same for the window with exactly this title.
QRect WaitForWindow(const QString& title, int timeoutMs = 20000);
bool WindowVisible(const QString& title);

void Click(QPoint at);

// The program a test starts: `built`, this build's zarvio, unless $ZARVIO_TEST_PROGRAM names
// another build of it (the ThreadSanitizer pass runs these tests against its own).
QString ProgramUnderTest(const char* built);

class QProcess;
// Ends a program a test started: asked to end, then killed if it does not within 5 s.
void EndProgram(QProcess& program);

// Polls `condition` until it holds or `timeoutMs` has passed; true when it held.
template <class Condition>
bool WaitUntil(Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}
