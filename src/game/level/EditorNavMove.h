#pragma once
// Base of the editor commands that move an enemy from a start to an end:
// the timing shared by every move. Abstract: only its kinds spawn.
#include <cstdint>

#include "game/level/EditorNavCommand.h"

class EditorNavMove : public EditorNavCommand {
    OQA_DECLARE_CLASS();

public:
    // Time based: the part of the move done per second; else world units
    // per second along the way.
    float speed = 1.0f;
    bool bTimeBased = true;
    // Curve 0 to 17 that eases the progress; 1 is linear.
    int32_t curveEasing = 1;

    EditorNavMove();
    ~EditorNavMove() override;

    // After EditorNavCommand's: "speed", "bTimeBased", "curveEasing".
    void addPropertiesTo(PropertyContainer* container) override;
};
