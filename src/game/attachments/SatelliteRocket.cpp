#include "game/attachments/SatelliteRocket.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteRocket, hashClassName(L"SatelliteRocket"), OQA_PARENT(SatelliteWeapon),
                           OQA_LINK_FACTORY(SatelliteRocket))

SatelliteRocket::SatelliteRocket() { satelliteKind = KIND_ROCKET; }
