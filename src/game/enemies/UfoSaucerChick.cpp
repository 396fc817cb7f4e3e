/*
 * Sets up the chick kind of saucer, fires its pair of bolts and frees its pilot on death. The
 * bolts are made on each peer that handles the attack, whereas the chick is made by the server
 * alone and handed to the shared launch helper.
 */
#include "game/enemies/UfoSaucerChick.h"

#include "engine/core/rpc/RPC.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/UfoSaucerChickRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletBolt1.h"
#include "game/vocabulary/DamageType.h"

OQA_IMPLEMENT_HASHED_CLASS(UfoSaucerChick, 0x52b86fcfu, OQA_PARENT(UfoSaucer), OQA_LINK_FACTORY(UfoSaucerChick))

namespace {
constexpr int32_t CHICK_SAUCER_POINTS = 2500;
// The hyper gun, swarm and plasma shots' type.
constexpr int32_t CHICK_SAUCER_VULNERABLE = DAMAGE_NEUTRON;
constexpr double CHICK_SAUCER_MIN_FIRE = 5.0;
constexpr double CHICK_SAUCER_MAX_FIRE = 20.0;
}  // namespace

UfoSaucerChick::UfoSaucerChick() {
    setPilotSkins(L"ufoPilot:2", L"ufoPilot:3");
    setKindNumbers(CHICK_SAUCER_POINTS, CHICK_SAUCER_VULNERABLE);
    minFireSeparation = CHICK_SAUCER_MIN_FIRE;
    maxFireSeparation = CHICK_SAUCER_MAX_FIRE;
    setBirdPilotDrops();
}

void UfoSaucerChick::construct() { UfoSaucerChickConstructRPC::send(this); }

void UfoSaucerChick::local_construct(ReceivedPacket* from) {
    UfoSaucer::local_construct(from);
    // A planet count of 3 gives 500 + 3 * 200 = 1100.
    setKindHitPoints(scaleByPlanet(from, 500, 200));
}

void UfoSaucerChick::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    // The saucer's own death runs first, so the wreck is made before the chick.
    UfoSaucer::local_onDeath(from, killer);
    serverOnly([&] {
        // The chick is constructed before the launch, because the launch sends its orders to the
        // chick's navigator. It gets no layer here; the launch adds it to the field.
        Chick* chick = createInOrder<Chick>(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
        if (chick) server_launchPilot(chick);
    });
}

void UfoSaucerChick::local_attack(ReceivedPacket* from, const Vector& where, int32_t attackType) {
    // Type 0 is the one attack this kind has; others do nothing.
    if (attackType != 0) return;
    if (!acceptFinite(from, where, L"An attack position")) return;
    PlayField* field = playField();
    // Half a turn from the scroll angle, so the bolts fly against it. The fallback of a quarter
    // turn gives three quarters, which is straight down.
    const float base = (field ? field->getScrollAngle() : HALF_PI) + PI;
    const float speed = BOLT_SPEED * (field ? field->getZoom() : 1.0f);
    // Without a field the layer is null, yet the bolts are still created.
    OqaBase* layer = field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr;
    // Every peer makes the pair in the same order: the UIDs agree.
    for (int i = 0; i < 2; ++i) {
        // The first bolt leaves at the base angle minus the half fan, the second at the base plus
        // it, so the pair lies evenly around the base.
        const float angle = base + static_cast<float>(i) * 2.0f * BOLT_HALF_FAN - BOLT_HALF_FAN;
        createInOrder<BulletBolt1>(new BulletBolt1(), layer, [&](BulletBolt1* bolt) {
            bolt->construct(BOLT_BACK_COLOUR, BOLT_FRONT_COLOUR, where, where.z, angle, speed, 1.0f);
        });
    }
    // Stands after the loop, so the pair makes one sound and not two.
    if (Sound* zap = findSoundResource(L"zap4")) playSoundAt(zap, where, 0.0f, 0.0f);
}
