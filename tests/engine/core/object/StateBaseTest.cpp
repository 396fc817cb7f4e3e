#include "engine/core/object/StateBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Notes the state and timeInState each time a change takes effect.
struct Recorder : StateBase {
    std::vector<int32_t> hookStates;
    std::vector<double> hookTimes;
    void onStateTimeout() override {
        hookStates.push_back(state);
        hookTimes.push_back(timeInState);
    }
};

struct Step {
    enum Kind { Goto, Update, SetGoto } kind;
    int32_t target = 0;
    bool force = false;
    double value = 0;  // delay for Goto, delta for Update
};

Step go(int32_t s, double delay = 0, bool force = false) { return {Step::Goto, s, force, delay}; }
Step update(double delta) { return {Step::Update, 0, false, delta}; }
Step setGoto(int32_t s) { return {Step::SetGoto, s, false, 0}; }

}  // namespace

TEST(StateBase, StartsZeroed) {
    Recorder r;
    EXPECT_EQ(r.state, 0);
    EXPECT_EQ(r.timeInState, 0);
    EXPECT_EQ(r.stateLeft, 0);
    EXPECT_EQ(r.stateGoto, 0);
}

TEST(StateBase, ChangesAndTimeInState) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int32_t state;
        double timeInState;
        double stateLeft;
        int32_t stateGoto;
        std::vector<int32_t> hookStates;
    };
    const Case cases[] = {
        {"time grows with every delta", {update(0.25), update(0.25), update(0.5)}, 0, 1.0, 0, 0, {}},
        {"no delay switches at once", {update(0.5), go(5)}, 5, 0, 0, 5, {5}},
        {"negative delay switches at once", {update(0.5), go(4, -1.0)}, 4, 0, -1.0, 4, {4}},
        {"unforced goto to the current target does nothing",
         {go(5), update(0.5), go(5)}, 5, 0.5, 0, 5, {5}},
        {"forced goto runs the hook again and resets the time",
         {go(5), update(0.5), go(5, 0, true)}, 5, 0, 0, 5, {5, 5}},
        {"delayed change waits for its time",
         {go(6, 1.0), update(0.25), update(0.5)}, 0, 0.75, 0.25, 6, {}},
        {"delayed change takes effect when the delay runs out",
         {go(6, 1.0), update(0.5), update(0.5), update(0.25)}, 6, 0.25, 0, 6, {6}},
        {"overshoot is dropped", {go(7, 0.1), update(0.25)}, 7, 0, 0.1 - 0.25, 7, {7}},
        {"later goto replaces the pending state and restarts the countdown",
         {go(2, 2.0), update(0.5), go(3, 1.0), update(0.75)}, 0, 1.25, 0.25, 3, {}},
        {"replaced pending state runs out at the new delay",
         {go(2, 2.0), update(0.5), go(3, 1.0), update(0.75), update(0.25)}, 3, 0, 0, 3, {3}},
        {"unforced goto to the pending target keeps the countdown",
         {go(6, 1.0), update(0.5), go(6, 1.0)}, 0, 0.5, 0.5, 6, {}},
        {"setGotoState blocks an unforced goto to that state",
         {setGoto(5), go(5)}, 0, 0, 0, 5, {}},
        {"setGotoState alone changes nothing else",
         {update(0.5), setGoto(9)}, 0, 0.5, 0, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case Step::Goto: r.gotoState(s.target, s.force, s.value); break;
                case Step::Update: r.updateState(0, s.value); break;
                case Step::SetGoto: r.setGotoState(s.target); break;
            }
        }
        EXPECT_EQ(r.state, c.state);
        EXPECT_DOUBLE_EQ(r.timeInState, c.timeInState);
        EXPECT_DOUBLE_EQ(r.stateLeft, c.stateLeft);
        EXPECT_EQ(r.stateGoto, c.stateGoto);
        EXPECT_EQ(r.hookStates, c.hookStates);
        // The hook always sees the new state with no time spent in it.
        for (double t : r.hookTimes) EXPECT_EQ(t, 0);
    }
}

// Two states that each go on to the other at once, as an object whose delays
// a peer left at zero: a change returns after 64 nested ones, and the cycle
// goes on at the next update: the change left waiting and 64 nested in it.
TEST(StateBase, ACycleOfImmediateChangesReturns) {
    struct Flipper : StateBase {
        int changes = 0;
        void onStateTimeout() override {
            ++changes;
            gotoState(state == 1 ? 2 : 1);
        }
    };
    Flipper f;
    f.gotoState(1);
    EXPECT_EQ(f.changes, 64);
    EXPECT_GT(f.stateLeft, 0.0);
    f.updateState(0, 0.02);
    EXPECT_EQ(f.changes, 129);
    // A delayed change after it works as ever.
    Recorder r;
    r.gotoState(3, false, 0.5);
    r.updateState(0, 0.5);
    EXPECT_EQ(r.hookStates, std::vector<int32_t>{3});
}
