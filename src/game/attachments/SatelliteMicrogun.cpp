#include "game/attachments/SatelliteMicrogun.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteMicrogun, hashClassName(L"SatelliteMicrogun"), OQA_PARENT(SatelliteWeapon),
                           OQA_LINK_FACTORY(SatelliteMicrogun))

SatelliteMicrogun::SatelliteMicrogun() {
    satelliteKind = KIND_MICROGUN;
    showBody(L"satelliteMicrogun:0");
}
