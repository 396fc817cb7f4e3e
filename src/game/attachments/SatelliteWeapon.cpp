#include "game/attachments/SatelliteWeapon.h"

#include "engine/gfx/Skin.h"
#include "game/framework/GameResource.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteWeapon, hashClassName(L"SatelliteWeapon"), OQA_PARENT(Satellite),
                           OQA_LINK_FACTORY(SatelliteWeapon))

SatelliteWeapon::SatelliteWeapon() { dockCategory = DOCK_CATEGORY; }

void SatelliteWeapon::showBody(const wchar_t* frameName) {
    pSkin = findGameResource<Skin>(frameName);
    updateVisuals();
}
