/*
 * Shows the ship's backdrop picture, which stays parked off to one side until the body first calls
 * follow.
 */
#include "game/bosses/BossHenterpriseBackdrop.h"

#include "engine/gfx/Skin.h"
#include "game/framework/ResourceLookup.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenterpriseBackdrop, 0x91ed9f06u, OQA_PARENT(Renderable),
                           OQA_LINK_FACTORY(BossHenterpriseBackdrop))

BossHenterpriseBackdrop::BossHenterpriseBackdrop() {
    const Vector parked(0.0f, -4096.0f, 0.0f);
    const Vector size(BACKDROP_SCALE, BACKDROP_SCALE, BACKDROP_SCALE);
    setTransform(findSkinResource(L"bossHenterpriseBack:0"), &parked, nullptr, &size, nullptr);
}

void BossHenterpriseBackdrop::follow(const Vector& where, float angle) {
    // Only the turn about z comes from the body; x and y keep the values they already have.
    const Vector turn(rotation.x, rotation.y, angle);
    setTransform(nullptr, &where, &turn, nullptr, nullptr);
}
