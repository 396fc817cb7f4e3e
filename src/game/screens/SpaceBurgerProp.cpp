/*
 * Picks the frame from the clock alone: at 0.25 seconds, trunc(16 * 0.25) % 3 gives frame 1.
 */
#include "game/screens/SpaceBurgerProp.h"

#include "game/framework/ResourceLookup.h"
#include "game/screens/PropFrames.h"

SpaceBurgerProp::SpaceBurgerProp() : frames(findTextureResource(L"spaceBurger")) {}

void SpaceBurgerProp::tick(double time, double) { showPropFrame(*this, frames, cycleFrame(time, 16.0, 3)); }
