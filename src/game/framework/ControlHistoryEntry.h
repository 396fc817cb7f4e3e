#pragma once
// One control record the owner sent: when, and the target it carried.
#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"

class ControlHistoryEntry : public OqaBase {
public:
    // The engine's frame time when the record was sent.
    double time = 0;
    Vector target{0, 0, 0};

    ControlHistoryEntry(double time_, const Vector& target_) : time(time_), target(target_) {}
};
