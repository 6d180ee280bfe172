/*
 * Runs socket_round_trip under a recording debugger; any failed check would show up as an error
 * event in place of the clean end.
 */
#include "program_runner.h"
#include "recording_debugger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SocketProgram, TalksToItselfOverLoopbackAndChecksWhatArrived) {
    RecordingDebugger debugger;
    ASSERT_TRUE(runModuleFile(testProgramModule("socket_round_trip"), "", &debugger));
    EXPECT_EQ(debugger.events, (std::vector<std::string>{"stop", "info Program has ended"}));
}

} // namespace
