/*
 * Draws a second picture over a bolt and keeps it in step. The construct call reaches
 * local_construct on each peer, where the base sets up the flight and only the front colour is
 * added. After every base tick, and once after replication, clients place the front from the
 * bolt's current transform and phase, so the base call has to come first.
 */
#include "game/projectiles/BulletBoltTwoPart.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletBoltTwoPartRPCs.h"
#include "game/projectiles/StraightFlight.h"
#include "platform/Color.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletBoltTwoPart, hashClassName(L"BulletBoltTwoPart"), OQA_PARENT(BulletBolt),
                           OQA_LINK_FACTORY(BulletBoltTwoPart))

BulletBoltTwoPart::BulletBoltTwoPart() { front.bSkipVisibility = true; }

void BulletBoltTwoPart::setFrames(const wchar_t* backName, const wchar_t* frontName) {
    // Qualified because the two-name overload hides the base's one-name version.
    BulletBolt::setFrames(backName);
    frontFrames = findTextureResource(frontName);
}

// --- Remote calls -------------------------------------------------------------------

void BulletBoltTwoPart::construct(uint32_t backColour, uint32_t frontColour, const Vector& where, float, float angle,
                                  float newSpeed, float newScale) {
    BulletBoltTwoPartConstructRPC::send(this, Vector(where.x, where.y, 0.0f), angle, newSpeed, newScale, backColour,
                                        frontColour);
}

void BulletBoltTwoPart::local_construct(ReceivedPacket* from, uint32_t backColour, uint32_t frontColour, Vector where,
                                        float angle, float newSpeed, float newScale) {
    BulletBolt::local_construct(from, backColour, where, angle, newSpeed, newScale);
    // With red and blue exchanged, 0xFF112233 is stored as 0xFF332211.
    front.color = swapRedBlue(frontColour);
}

void BulletBoltTwoPart::netSerializeState(Packet& packet) {
    BulletBolt::netSerializeState(packet);
    // Reader and writer share this order, so the front colour has to stay behind the base's state.
    packet.doColor(&front.color);
}

void BulletBoltTwoPart::netPostReplicate() {
    BulletBolt::netPostReplicate();
    // A replicated copy can be drawn before its first tick, so the front is placed here too.
    clientOnly([&] { followAndAnimateFront(); });
}

// --- Flight and drawing -------------------------------------------------------------

void BulletBoltTwoPart::tick(double time, double delta) {
    BulletBolt::tick(time, delta);
    clientOnly([&] { followAndAnimateFront(); });
}

void BulletBoltTwoPart::followAndAnimateFront() {
    // The front's origin on the back layer's anchor, in the bolt's frame.
    front.position = pSkin ? pSkin->origin : Vector();
    front.updateVisuals();
    // Carries the bolt's turn and scale over to the front, whose own position is only an offset.
    front.postXform = Xform;
    front.updateVisuals();
    // A kind without front frames shows no front.
    Skin* skin =
        frontFrames ? frameAtPhase(frontFrames->skins, static_cast<int>(frontFrames->skins.size()), animationPhase) : nullptr;
    // An unchanged frame needs no further update; the placement above has already been applied.
    if (!skin || skin == front.pSkin) return;
    front.pSkin = skin;
    front.updateVisuals();
}

void BulletBoltTwoPart::render() {
    BulletBolt::render();
    // Drawn second so that it covers the back layer; until a frame has been chosen there is
    // nothing to draw.
    if (front.pSkin) front.render();
}
