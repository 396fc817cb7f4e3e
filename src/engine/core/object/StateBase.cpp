#include "engine/core/object/StateBase.h"

#include "engine/core/io/Packet.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyInt.h"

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

namespace {

// Changes running at once, one inside another, on this thread.
thread_local int immediateChanges = 0;

}  // namespace

void StateBase::gotoState(int32_t newState, bool force, double delay) {
    if (stateGoto == newState && !force) return;
    stateGoto = newState;
    stateLeft = delay;
    if (delay > 0) return;
    // States that go on to another at once in a cycle (an object a peer
    // left without its timings) would never return: past the bound, the
    // change takes effect at the next update.
    if (immediateChanges >= MAXIMMEDIATECHANGES) {
        stateLeft = 1e-9;
        return;
    }
    ++immediateChanges;
    state = newState;
    timeInState = 0;
    onStateTimeout();
    --immediateChanges;
}

void StateBase::serializeState(Packet& packet) {
    packet.doInt(&state);
    packet.doInt(&stateGoto);
    packet.doHalfDouble(&timeInState);
}

void StateBase::addPropertiesTo(PropertyContainer* container) {
    container->appendChild(new PropertyInt(L"state", 0, &state));
    container->appendChild(new PropertyDouble(L"timeInState", Property::PROPERTY_HALF_FLOAT, &timeInState));
    container->appendChild(new PropertyDouble(L"stateLeft", Property::PROPERTY_NOT_REPLICATED, &stateLeft));
    container->appendChild(new PropertyInt(L"stateGoto", Property::PROPERTY_NOT_REPLICATED, &stateGoto));
}
