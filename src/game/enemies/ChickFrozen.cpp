/*
 * Runs a spinning enemy that sits exactly on its navigator's position and bursts into sparks with
 * a glass sound on death. The starting angle is a shared draw, but the spin rate is this peer's
 * own and is applied only on clients, so the angles drift apart between peers.
 */
#include "game/enemies/ChickFrozen.h"

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/net/NetRandom.h"
#include "fx/SparkEffect.h"
#include "game/enemies/ChickFrozenRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/DropKind.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(ChickFrozen, 0x883c6e76u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(ChickFrozen))

float ChickFrozen::spinRateFor(uint32_t firstDraw, float r) {
    // The lowest bit picks the direction and r the size, from PI/8 to PI/4 radians per second, so
    // the spin is never zero: r = 0.5 gives 33.75 degrees per second.
    const float sign = (firstDraw & 1u) ? 1.0f : -1.0f;
    return sign * (PI / 8.0f + r * PI / 8.0f);
}

ChickFrozen::ChickFrozen() {
    const uint32_t first = programRandom();
    spinRate = spinRateFor(first, programRandomFraction());
    // A boss minion that may carry a key and rarely a power-up.
    points = 1;
    bCountedInStatistics = false;
    bMayCarryKey = true;
    keyGlowSize = 150.0f;
    setCarried(DROP_GIFT, 1, 0.025f);
    setCarried(DROP_ATOM, 1, 0.025f);
    if (OQA && OQA->pResourceManager) pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"chickFrozen:0", true));
    updateVisuals();
}

void ChickFrozen::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    EnemySetHitPointsRPC::send(this, 1000, -1);
    rotation.z = enemySharedRandom(from).getF(TWO_PI);
    updateVisuals();
    // The circle is centred on the object's origin, so turning does not change the area it covers
    // and differing angles do not affect hits.
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), 20.0f);
}

void ChickFrozen::tick(double time, double delta) {
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        // Only the navigator's position is used; its facing would fight the spin below.
        position = nav->position;
        updateVisuals();
    }
    clientOnly([&] {
        rotation.z += spinRate * static_cast<float>(delta);
        updateVisuals();
    });
    Enemy::tick(time, delta);
}

void ChickFrozen::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        // Without an effects layer the sparks are left out, but the sound still plays.
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new SparkEffect(8, 0xffffff80u, position.x, position.y, position.z, 100.0f, 200.0f, 0.0f,
                                               TWO_PI, 1.0 / 2.0, 0.5f));
        if (Sound* glass = findSoundResource(L"glassShatterLight")) playSoundAt(glass, position, -0.25f, -0.25f);
    });
}
