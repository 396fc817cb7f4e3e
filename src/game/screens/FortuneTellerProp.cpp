/*
 * Looks its texture up once, then picks one of two frames from the clock alone.
 */
#include "game/screens/FortuneTellerProp.h"

#include "game/framework/ResourceLookup.h"
#include "game/screens/PropFrames.h"

FortuneTellerProp::FortuneTellerProp() : frames(findTextureResource(L"fortuneTeller")) {}

void FortuneTellerProp::tick(double time, double) { showPropFrame(*this, frames, cycleFrame(time, 1.0, 2)); }
