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

void StateBase::gotoState(int32_t newState, bool force, double delay) {
    if (stateGoto == newState && !force) return;
    stateGoto = newState;
    stateLeft = delay;
    if (delay <= 0) {
        state = newState;
        timeInState = 0;
        onStateTimeout();
    }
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
