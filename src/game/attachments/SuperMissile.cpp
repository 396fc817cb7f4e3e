/*
 * Flies a missile in a straight line from its launch point towards the world origin. The heading
 * is fixed once in local_construct, and each peer then integrates speed and position for itself in
 * tick. The server alone decides when the missile is close enough, and its explode call makes
 * every peer run SuperDetonation.
 */
#include "game/attachments/SuperMissile.h"

#include <cmath>

#include "app/Stats.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/attachments/SuperDetonation.h"
#include "game/attachments/SuperMissileRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(SuperMissile, hashClassName(L"SuperMissile"), OQA_PARENT(GameObject),
                           OQA_LINK_FACTORY(SuperMissile))

SuperMissile::SuperMissile() {
    animation = findGameResource<Texture>(L"superMissile");
    if (animation && !animation->skins.empty()) pSkin = animation->skins.front();
}

void SuperMissile::local_construct(PlayerInfo* owner, Vector at) {
    local_setPlayerOwner(owner);
    position = at;
    updateVisuals();
    // At the origin, the middle of the field (from the origin itself: along 0).
    heading = std::atan2(0.0f - at.y, 0.0f - at.x);
    headingDir = Vector(std::cos(heading), std::sin(heading), 0.0f);
    rotation.z = heading;
    updateVisuals();
    exhaust.position = at;
    if (PlayField* pf = playField()) pf->getWaveStats().missilesUsed.add(1);
}

void SuperMissile::tick(double time, double delta) {
    // The flight, alike on every peer.
    speed = static_cast<float>(speed + static_cast<double>(acceleration) * delta);
    // Uses the speed just raised: from 25 a tick of 0.1 s gives 40 and moves the missile 4 units.
    position = position + headingDir * static_cast<float>(speed * delta);
    updateVisuals();

    // Near the origin it explodes.
    serverOnly([&] {
        // Squared lengths spare a root: (48, 40) gives 3904, under 4096, and explodes; exactly 64
        // units away does not.
        if (position.x * position.x + position.y * position.y + position.z * position.z >= EXPLODE_RANGE2) return;
        SuperMissileExplodeRPC::send(this);
        bDestroyRequested = true;
    });

    // The frames and the exhaust 13 units behind the nose.
    presentationOnly([&] {
        animationPhase = std::fmod(animationPhase + 3.0f * static_cast<float>(delta), 1.0f);
        if (animation && !animation->skins.empty()) {
            const int last = static_cast<int>(animation->skins.size()) - 1;
            // The phase stays below 1, so the index stays inside the list: with 5 frames a phase
            // of 0.5 shows frame 2.
            pSkin = animation->skins[static_cast<size_t>(animationPhase * static_cast<float>(last))];
        }
        exhaust.position = local2world(Vector(-13.0f, 0.0f, 0.0f));
        exhaust.speed = speed;
        exhaust.angle = heading + PI;
        exhaust.tick(time, delta);
    });

    GameObject::tick(time, delta);
}

void SuperMissile::render() {
    // Drawn first, so that the missile lies over its exhaust.
    exhaust.render();
    GameObject::render();
}

void SuperMissile::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    // The speed builds up tick by tick, so a receiving peer could not tell it from the starting
    // value.
    packet.doHalf(&speed);
}

void SuperMissile::local_explode() { SuperDetonation::detonate(this, 0xff0080ffu, true); }
