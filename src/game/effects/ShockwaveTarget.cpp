/*
 * Points the reference at the given circle and empties it on destruction.
 */
#include "game/effects/ShockwaveTarget.h"

#include "game/framework/CollisionCircle.h"

ShockwaveTarget::ShockwaveTarget(CollisionCircle* target) { circle = target; }

ShockwaveTarget::~ShockwaveTarget() { circle = nullptr; }
