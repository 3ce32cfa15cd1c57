#pragma once

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

#include "app/PlaybackClock.h"
#include "app/Program.h"
#include "app/ProgramParts.h"
#include "playback/MovieOperations.h"
#include "tests/support/ScriptedMixerApi.h"
#include "tests/support/ScriptedPrompts.h"

// Waits until no movie is being opened any more: the one asked for plays, and what its way of
// opening does next has been done, or it could not be opened.
inline bool OpeningDone(const MovieOperations& movies, int timeoutMs = 20000)
{
    return QTest::qWaitFor([&] { return !movies.Opening(); }, timeoutMs);
}

// The program's parts as the window tests need them: the real engine and windows over a scripted
// mixer without any device, so no test depends on the machine's sound system.
class TestParts
{
public:
    // `kept`: the files kept between runs; none by default, so that nothing outlasts a test.
    explicit TestParts(Program& program, const ProgramParts::KeptFiles& kept = {})
        : parts_(program, mixerApi_, errors_, kept)
    {}

    // As the program starts: the panel shown, then the command line handled by the event loop.
    // True once it was handled.
    [[nodiscard]] bool Start(Program& program)
    {
        parts_.Start();
        return QTest::qWaitFor([&program] { return program.State.StartupDone; }, 20000);
    }
    PlaybackClock& Clock() { return parts_.Clock(); }
    // What the parts said on standard error: the mixer's and the kept files' troubles.
    std::string Errors() const { return errors_.str(); }

private:
    ScriptedMixerApi mixerApi_;
    std::ostringstream errors_;
    ProgramParts parts_;
};

// The fixture of the window tests: the program, its prompts answered from a script, and its parts
// over the scripted mixer. A test's SetUp calls MakeParts once what the parts read as they are made
// is ready (the command line, say). The parts go at TearDown, before anything the test holds
// itself, and the program and the prompts after them.
class ProgramPartsTest : public ::testing::Test
{
protected:
    void MakeParts(const ProgramParts::KeptFiles& kept = {})
    {
        program.Prompts = &prompts;
        parts = std::make_unique<TestParts>(program, kept);
    }
    void TearDown() override { parts.reset(); }

    ScriptedPrompts prompts;
    Program program;
    std::unique_ptr<TestParts> parts;
};
