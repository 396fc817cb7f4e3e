#pragma once
// A stand-in for a ship as the enemies' shots see it: a probe enemy of 100
// hit points with one circle (radius 10 unless given) at the point, entered in the
// controller's list of the players' side. Made on the rig's server in the
// creation order into the wave-helper layer; the caller steps the rig.
#include "engine/core/math/Vector.h"

class GameRig;
class ProbeEnemy;

ProbeEnemy* makePlayerSideTarget(GameRig& rig, const Vector& at, bool bIntangible = false, bool bEnabled = true,
                                 float radius = 10.0f);
