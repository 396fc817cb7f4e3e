/*
 * Runs delayed state changes: gotoState sets the target and the delay, updateState counts the
 * delay down, and both call onStateTimeout once the target is the current state.
 */
#include "engine/core/StateBase.h"

void StateBase::updateState(double, double delta) {
    timeInState += delta;
    if (stateLeft > 0) {
        stateLeft -= delta;
        if (stateLeft <= 0) {
            // The overshoot past the deadline is dropped.
            state = stateGoto;
            timeInState = 0;
            onStateTimeout();
        }
    }
}

void StateBase::gotoState(int32_t newState, bool force, double delay) {
    // Compares with the target, so repeating a pending request does not restart its delay.
    if (stateGoto == newState && !force) return;
    stateGoto = newState;
    stateLeft = delay;
    if (delay <= 0) {
        state = newState;
        timeInState = 0;
        onStateTimeout();
    }
}
