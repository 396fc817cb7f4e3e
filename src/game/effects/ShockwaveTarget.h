#pragma once
// One enemy circle a shock wave may still hit, recorded on the server when the
// wave starts; the reference clears itself when the circle goes.
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"

class CollisionCircle;

class ShockwaveTarget : public OqaBase {
public:
    ObjectRef<CollisionCircle> circle{this};

    explicit ShockwaveTarget(CollisionCircle* target);
    ~ShockwaveTarget() override;
};
