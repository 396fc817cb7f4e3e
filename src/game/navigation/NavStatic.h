#pragma once
// Holds a fixed position and angle until its duration runs out (never by
// default).
#include "game/navigation/NavCommand.h"

class NavStatic : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    // targetPosition and targetAngle := the arguments.
    virtual void local_construct(Vector position, float angle);
};
