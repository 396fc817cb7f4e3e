/*
 * Works out the portal's look from clocks and keeps no fields of its own: the turn comes from the
 * running time, the size from the time in the current state. tick() moves the navigator, sets
 * position, turn and size in one call and then runs the base's tick. The end is a burst of sparks
 * in the portal's own colour.
 */
#include "game/enemies/PortalEnemy.h"

#include <algorithm>

#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "fx/SparkEffect.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/PortalEnemyRPCs.h"
#include "game/framework/GameResource.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "engine/gfx/Skin.h"

OQA_IMPLEMENT_HASHED_CLASS(PortalEnemy, 0xcd544c45u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(PortalEnemy))

namespace {
// Bytes red 0, green 0, blue 0xFF, alpha 0xFF: opaque blue.
constexpr uint32_t PORTAL_COLOUR = 0xFFFF0000u;
}  // namespace

PortalEnemy::PortalEnemy() {
    bCountedInStatistics = false;
    color = PORTAL_COLOUR;
    pSkin = findGameResource<Skin>(L"portal:0");
    updateVisuals();
}

void PortalEnemy::construct() { PortalEnemyConstructRPC::send(this); }

void PortalEnemy::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    local_setLeaveAtWaveEnd();
}

// A quarter turn a second in the negative direction: -pi/2 at 1 s, a full turn after 4 s.
float PortalEnemy::rotationAt(double time) { return static_cast<float>(-static_cast<double>(HALF_PI) * time); }

float PortalEnemy::growthAt(double secondsInState) {
    // Half size at 0.5 s; from 1 s on it stays at 1.
    return static_cast<float>(std::clamp(secondsInState, 0.0, 1.0));
}

void PortalEnemy::tick(double time, double delta) {
    if (Navigator* nav = navigator.get()) nav->tick(time, delta);
    // Fetched again, so a navigator dropped during its own tick is not read; the portal then keeps
    // its position.
    const Navigator* nav = navigator.get();
    const Vector at = nav ? nav->position : position;
    const Vector turn(0.0f, 0.0f, rotationAt(time));
    const float c = growthAt(timeInState);
    const Vector size(c, c, 1.0f);
    setTransform(nullptr, &at, &turn, &size, nullptr);
    Enemy::tick(time, delta);
}

void PortalEnemy::local_vanish() {
    presentationOnly([&] {
        // Without a layer there are no sparks, but the sound still plays.
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new SparkEffect(20, PORTAL_COLOUR, position.x, position.y, position.z, 100.0f, 400.0f,
                                               0.0f, TWO_PI, 2.0, 1.5f));
        if (Sound* gone = findSoundResource(L"vanish")) playSound(gone, 1.0f);
    });
}
