/*
 * Keeps a second sprite on a saucer's hull and makes its attack and death produce an egg and a
 * chicken. The sprite takes the saucer's position and rotation after each tick and look update,
 * and is drawn after the hull. Attack and death handlers run on every peer, but eggs and chickens
 * are created on the server alone.
 */
#include "game/enemies/UfoSaucerRazizor.h"

#include <cmath>

#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerRazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/ResourceLookup.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/Egg5.h"
#include "game/vocabulary/DamageType.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(UfoSaucerRazizor, 0xe293ad02u, OQA_PARENT(UfoSaucer), OQA_LINK_FACTORY(UfoSaucerRazizor))

namespace {
constexpr int32_t CHICKEN_SAUCER_POINTS = 5000;
// The hyper gun, swarm and plasma shots' type.
constexpr int32_t CHICKEN_SAUCER_VULNERABLE = DAMAGE_NEUTRON;
constexpr double CHICKEN_SAUCER_MIN_FIRE = 5.0;
constexpr double CHICKEN_SAUCER_MAX_FIRE = 20.0;
}  // namespace

UfoSaucerRazizor::UfoSaucerRazizor() {
    setPilotSkins(L"ufoPilot:4", L"ufoPilot:5");
    pilotOverlay.pSkin = findGameResource<Skin>(L"ufoPilot:6");
    pilotOverlay.updateVisuals();
    setKindNumbers(CHICKEN_SAUCER_POINTS, CHICKEN_SAUCER_VULNERABLE);
    minFireSeparation = CHICKEN_SAUCER_MIN_FIRE;
    maxFireSeparation = CHICKEN_SAUCER_MAX_FIRE;
    setBirdPilotDrops();
}

void UfoSaucerRazizor::construct() { UfoSaucerRazizorConstructRPC::send(this); }

void UfoSaucerRazizor::local_construct(ReceivedPacket* from) {
    UfoSaucer::local_construct(from);
    setKindHitPoints(scaleByPlanet(from, 1000, 200));
}

void UfoSaucerRazizor::tick(double time, double delta) {
    // The saucer ticks first, so the overlay copies the position and rotation that tick leaves; in
    // the other order it could trail by a step.
    UfoSaucer::tick(time, delta);
    placePilot();
}

void UfoSaucerRazizor::updateLook() {
    UfoSaucer::updateLook();
    placePilot();
}

void UfoSaucerRazizor::placePilot() {
    clientOnly([&] { pilotOverlay.setTransform(nullptr, &position, &rotation, nullptr, nullptr); });
}

void UfoSaucerRazizor::render() {
    UfoSaucer::render();
    pilotOverlay.render();
}

void UfoSaucerRazizor::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    UfoSaucer::local_onDeath(from, killer);
    serverOnly([&] {
        Razizor* chicken =
            createInOrder<Razizor>(new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); });
        // Without a chicken there is nothing to dress or launch; the saucer's own death has
        // already run.
        if (!chicken) return;
        // The remainder gives a frame from 0 to 47, so a draw of 100 gives 4. The server draws
        // once and sends the result, so peers agree on it.
        const int32_t frame = static_cast<int32_t>(programRandom() % PILOT_BODY_FRAMES);
        RazizorSetBodySkinRPC::send(chicken, Razizor::BODY_ZIGZAG, frame);
        RazizorSetLookModeRPC::send(chicken, Razizor::LOOK_AT_PLAYER);
        server_launchPilot(chicken);
    });
}

void UfoSaucerRazizor::local_attack(ReceivedPacket* from, const Vector& where, int32_t) {
    if (!acceptFinite(from, where, L"An attack position")) return;
    serverOnly([&] {
        GameRoot* root = GameRoot::getCurrent();
        PlayerInfo* target = root ? root->findRandomPlayerInfo_local() : nullptr;
        PlayerObject* ship = target ? target->pPlayerObject.get() : nullptr;
        // This return leaves the server block only, so the drop sound below still plays.
        if (!ship) return;
        const float theta = std::atan2(ship->position.y - where.y, ship->position.x - where.x);
        // Maps a fraction to -30 to 30: 0.75 gives 15.
        const float side = programRandomFraction() * 2.0f * EGG_SIDE_SPREAD - EGG_SIDE_SPREAD;
        // Shifts the start at right angles to the aim. With theta 0 and side 15 the egg starts 15
        // units up in y and still flies along theta, parallel to the aim line rather than at the
        // ship's centre.
        const Vector start =
            where + Vector(std::cos(theta + HALF_PI) * side, std::sin(theta + HALF_PI) * side, 0.0f);
        PlayField* field = playField();
        createInOrder<Egg5>(new Egg5(), field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr,
                            [&](Egg5* egg) { egg->construct(false, start, where.z, theta, EGG_SPEED, 1.0f); });
    });
    if (Sound* drop = findSoundResource(L"eggDrop")) playSoundAt(drop, where, -0.25f, 0.25f);
}
