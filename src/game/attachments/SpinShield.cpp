/*
 * Bends an energy strip to the curve of its orbit and sets one collision circle by the bent shape.
 * The constructor can make just a straight strip, as the orbit radius arrives later;
 * local_construct and netPostReplicate both finish by bending it.
 */
#include "game/attachments/SpinShield.h"

#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "fx/BendingQuad.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameResource.h"
#include "game/attachments/SpinShieldRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(SpinShield, hashClassName(L"SpinShield"), OQA_PARENT(Addon), OQA_LINK_FACTORY(SpinShield))

SpinShield::SpinShield() {
    if (Quad* source = findGameResource<Quad>(L"energyPull2:0")) {
        auto* skin = new BendingQuad();
        skin->stripPairs = 8;
        skin->copyFrom(*source);
        pSkin = skin;
        bOwnsSkin = true;
    }
}

// The cast holds because the constructor sets bOwnsSkin together with a BendingQuad; another kind
// of owned skin would break it.
BendingQuad* SpinShield::strip() const { return bOwnsSkin ? static_cast<BendingQuad*>(pSkin) : nullptr; }

void SpinShield::bendAlongOrbit() {
    BendingQuad* skin = strip();
    if (!skin) return;
    // Arc length over radius: a strip 60 wide at radius 120 bends by 0.5 radians.
    skin->setBendAngle(orbitRadius != 0.0f ? skin->size.width / orbitRadius : 0.0f);
    skin->setOriginAlignment(4);
}

void SpinShield::local_construct(PlayerInfo* owner, float radius, float speed, float offset) {
    constructOrbit(owner, radius, speed, offset);
    // The bend comes before the circle, whose place is read from the bent strip.
    bendAlongOrbit();
    // The circle where the bent strip puts its local origin.
    const Vector at = strip() ? strip()->localToSkin(Vector(0.0f, 0.0f, 0.0f)) : Vector(0.0f, 0.0f, 0.0f);
    CollisionCircle::create(this, at, 32.0f);
    // The server never shows it.
    serverOnly([&] { bHidden = true; });
}

void SpinShield::netPostReplicate() {
    OrbitingShield::netPostReplicate();
    bendAlongOrbit();
}

float SpinShield::facingOffset() const { return HALF_PI; }

void SpinShield::sendOrbitAngle() { SpinShieldSetOrbitAngleRPC::send(this, orbitAngle); }
