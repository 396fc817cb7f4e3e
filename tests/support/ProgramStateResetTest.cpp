// Each test of this suite finds the globals as the suite set them up, then
// changes them all: whichever runs second sees the first's changes unless
// the test environment puts them back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TimeKeeper.h"
#include "engine/core/TouchPoint.h"
#include "menu/ContextMenu.h"
#include "platform/Platform.h"
#include "platform/ProgramRandom.h"

namespace {

double clockFrozenAt42() { return 42.0; }

struct ProgramStateSeen {
    uint32_t randomState;
    std::vector<std::wstring> parameters;
    TimeKeeper::Clock clock;
    int navigationMode;
    int touchId;
};

ProgramStateSeen lookAtProgramState() {
    return {programRandomState, commandLineParameters, TimeKeeper::clock, ContextMenu::menuNavigationMode,
            TouchPoint::nextId};
}

class ProgramStateReset : public testing::Test {
protected:
    static ProgramStateSeen atSuiteStart;

    // What the suite sets up stays for each of its tests.
    static void SetUpTestSuite() {
        seedProgramRandom(0x5eed);
        atSuiteStart = lookAtProgramState();
    }

    static void findThenSpoil() {
        const ProgramStateSeen now = lookAtProgramState();
        EXPECT_EQ(now.randomState, 0x5eedu);
        EXPECT_EQ(now.parameters, atSuiteStart.parameters);
        EXPECT_EQ(now.clock, atSuiteStart.clock);
        EXPECT_EQ(now.navigationMode, atSuiteStart.navigationMode);
        EXPECT_EQ(now.touchId, atSuiteStart.touchId);

        programRandom();
        commandLineParameters.push_back(L"-spoiled");
        TimeKeeper::clock = clockFrozenAt42;
        ContextMenu::menuNavigationMode += 3;
        TouchPoint::nextId += 5;
    }
};

ProgramStateSeen ProgramStateReset::atSuiteStart;

TEST_F(ProgramStateReset, OneTestFindsTheSuitesStateWhateverTheOtherChanged) { findThenSpoil(); }

TEST_F(ProgramStateReset, TheOtherFindsTheSuitesStateWhateverTheFirstChanged) { findThenSpoil(); }

}  // namespace
