#include "game/attachments/SatelliteFlamethrower.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteFlamethrower, hashClassName(L"SatelliteFlamethrower"), OQA_PARENT(SatelliteWeapon),
                           OQA_LINK_FACTORY(SatelliteFlamethrower))

SatelliteFlamethrower::SatelliteFlamethrower() {
    satelliteKind = KIND_FLAMETHROWER;
    showBody(L"satelliteFlamethrower:0");
}
