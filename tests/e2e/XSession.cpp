/*
 * Drives the X display by running command-line tools, one fresh process per question, and reading
 * their printed output. The window functions all search through xdotool, where empty output means
 * no match; waiting is a repeated search, and the geometry then comes from xwininfo.
 */
#include "tests/e2e/XSession.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// Escaped and anchored because xdotool takes a pattern: unescaped, the dot in "grow.avi" would
// match any character.
QString ExactTitle(const QString& title)
{
    return "^" + QRegularExpression::escape(title) + "$";
}

} // namespace

QString RunTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // The result is ignored: a tool that cannot start or runs out of time yields whatever it
    // printed so far, often nothing.
    process.waitForFinished(timeoutMs);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QImage Screenshot()
{
    QProcess import;
    import.start(QStringLiteral("import"), {"-window", "root", "png:-"});
    import.waitForFinished(20000);
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

QRect WaitForWindowMatching(const QString& titlePattern, int timeoutMs)
{
    // Counts only the sleeps, so slow tool runs stretch the real wait beyond timeoutMs.
    for (int waited = 0; waited < timeoutMs; waited += 200) {
        const QString ids = RunTool("xdotool", {"search", "--onlyvisible", "--name", titlePattern});
        if (!ids.isEmpty()) {
            QRect geometry;
            for (const QString& line :
                 RunTool("xwininfo", {"-id", ids.split('\n').constFirst()}).split('\n')) {
                const QStringList pair = line.trimmed().split(':');
                // Skips lines without exactly one colon, such as the heading, which has a colon
                // after "xwininfo" and another after "Window id".
                if (pair.size() != 2)
                    continue;
                const int value = pair[1].trimmed().toInt();
                if (pair[0] == "Absolute upper-left X")
                    geometry.moveLeft(value);
                else if (pair[0] == "Absolute upper-left Y")
                    geometry.moveTop(value);
                else if (pair[0] == "Width")
                    geometry.setWidth(value);
                else if (pair[0] == "Height")
                    geometry.setHeight(value);
            }
            return geometry;
        }
        QThread::msleep(200);
    }
    return {};
}

QRect WaitForWindow(const QString& title, int timeoutMs)
{
    return WaitForWindowMatching(ExactTitle(title), timeoutMs);
}

bool WindowVisible(const QString& title)
{
    return !RunTool("xdotool", {"search", "--onlyvisible", "--name", ExactTitle(title)}).isEmpty();
}

void Click(QPoint at)
{
    RunTool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

QString ProgramUnderTest(const char* built)
{
    return qEnvironmentVariable("ZARVIO_TEST_PROGRAM", QString::fromUtf8(built));
}

void EndProgram(QProcess& program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(5000))
        program.kill();
    // Also collects the process after a kill; returns at once if it has already ended.
    program.waitForFinished();
}
