#pragma once

#include <sstream>

#include "app/ProgramParts.h"
#include "tests/support/ScriptedMixerApi.h"

// The program's parts as the window tests need them: the real engine and windows over a scripted
// mixer without any device, so no test depends on the machine's sound system.
class TestParts
{
public:
    explicit TestParts(Program& program) : parts_(program, mixerApi_, mixerErrors_) {}

private:
    ScriptedMixerApi mixerApi_;
    std::ostringstream mixerErrors_;
    ProgramParts parts_;
};
