#pragma once

#include <QTest>
#include <sstream>

#include "app/PlaybackClock.h"
#include "app/Program.h"
#include "app/ProgramParts.h"
#include "tests/support/ScriptedMixerApi.h"

// The program's parts as the window tests need them: the real engine and windows over a scripted
// mixer without any device, so no test depends on the machine's sound system.
class TestParts
{
public:
    explicit TestParts(Program& program) : parts_(program, mixerApi_, mixerErrors_) {}

    // As the program starts: the panel shown, then the command line handled by the event loop.
    // True once it was handled.
    [[nodiscard]] bool Start(Program& program)
    {
        parts_.Start();
        return QTest::qWaitFor([&program] { return program.State.StartupDone; }, 20000);
    }
    PlaybackClock& Clock() { return parts_.Clock(); }

private:
    ScriptedMixerApi mixerApi_;
    std::ostringstream mixerErrors_;
    ProgramParts parts_;
};
