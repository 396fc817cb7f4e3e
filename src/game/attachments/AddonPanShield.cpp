/*
 * Gives the orbit of OrbitingShield a swinging picture and a body to hit. The construct call sets
 * owner and orbit before it adds the collision circle, and each tick moves the orbit before it
 * picks the frame to show.
 */
#include "game/attachments/AddonPanShield.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameResource.h"
#include "game/framework/PresentationBlock.h"
#include "platform/ProgramRandom.h"
#include "game/attachments/AddonPanShieldRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(AddonPanShield, hashClassName(L"AddonPanShield"), OQA_PARENT(Addon),
                           OQA_LINK_FACTORY(AddonPanShield))

AddonPanShield::AddonPanShield() {
    frames = findGameResource<Texture>(L"fryingPan");
    if (frames && !frames->skins.empty()) pSkin = frames->skins.front();
    animationPhase = programRandomFraction();
}

void AddonPanShield::local_construct(PlayerInfo* owner, float radius, float speed, float offset) {
    constructOrbit(owner, radius, speed, offset);
    CollisionCircle::create(this, Vector(-14.0f, 0.0f, 0.0f), 22.0f);
}

void AddonPanShield::tick(double time, double delta) {
    OrbitingShield::tick(time, delta);
    presentationOnly([&] {
        // Through the frames and back once a second.
        animationPhase = std::fmod(animationPhase + static_cast<float>(delta), 1.0f);
        if (!frames || frames->skins.empty()) return;
        // The second half of the phase mirrors the first. With 9 frames, phases 0.25 and 0.75 both
        // give index 4, and the last frame, 8, is reached at 0.5.
        const float p = animationPhase < 0.5f ? animationPhase : 1.0f - animationPhase;
        const int last = static_cast<int>(frames->skins.size()) - 1;
        const int index = static_cast<int>(p * 2.0f * static_cast<float>(last));
        pSkin = frames->skins[static_cast<size_t>(std::clamp(index, 0, last))];
    });
}

// OrbitingShield adds this to the orbit angle, so a pan straight above the ship, at pi/2, has
// rotation 0.
float AddonPanShield::facingOffset() const { return -HALF_PI; }

void AddonPanShield::sendOrbitAngle() { AddonPanShieldSetOrbitAngleRPC::send(this, orbitAngle); }
