#pragma once
// A small state machine carried by every engine object: the current state,
// the time spent in it, and an optional target that takes over after a delay.
#include <cstdint>

class Packet;
class PropertyContainer;

class StateBase {
public:
    int32_t state = 0;
    // Seconds since the current state began.
    double timeInState = 0;
    // Seconds until stateGoto takes over; 0 or less: nothing pending.
    double stateLeft = 0;
    // The pending target, or the last target once it took over.
    int32_t stateGoto = 0;

    virtual ~StateBase() = default;
    // Advances timeInState and counts down a pending change.
    virtual void updateState(double time, double delta);
    // Runs each time a change takes effect through gotoState or updateState.
    virtual void onStateTimeout() {}
    // Appends "state", "timeInState", "stateLeft" and "stateGoto"; the last two
    // never travel.
    virtual void addPropertiesTo(PropertyContainer* container);

    // Goes to the state now (delay 0 or less) or after the delay. Without
    // force, a state that is already the target is left alone. A change
    // made at once from within MAXIMMEDIATECHANGES nested ones (states that
    // go on to another at once, in a cycle) waits for the next update.
    void gotoState(int32_t newState, bool force = false, double delay = 0);
    // Changes made at once, one inside another, before the next waits.
    static constexpr int MAXIMMEDIATECHANGES = 64;
    // Records the target only.
    void setGotoState(int32_t newState) { stateGoto = newState; }
    // state and stateGoto as signed integers, then timeInState as a half
    // float; stateLeft stays on this machine.
    void serializeState(Packet& packet);
};
