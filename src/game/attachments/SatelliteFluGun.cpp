#include "game/attachments/SatelliteFluGun.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteFluGun, hashClassName(L"SatelliteFluGun"), OQA_PARENT(SatelliteWeapon),
                           OQA_LINK_FACTORY(SatelliteFluGun))

SatelliteFluGun::SatelliteFluGun() {
    satelliteKind = KIND_FLU_GUN;
    showBody(L"satelliteFlugun:0");
}
