/*
 * Holds the arithmetic, checks and effects that barriers call as free functions. Construct values
 * pass acceptConstruct and state from the network passes serializeState, so both ways in reject a
 * self-anchor and non-finite numbers. showFrame turns a stage's frame into the visible skin, while
 * applyKind and createCircles carry a kind's table onto the object. Effects run inside
 * presentationOnly and skip a layer or sound that is not found.
 */
#include "game/enemies/BarrierParts.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/net/ReceivedPacket.h"
#include "fx/BendingQuad.h"
#include "fx/SmokeEffect.h"
#include "fx/SoundGroup.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"

namespace barrier {

int32_t hitPoints(ReceivedPacket* from, int32_t baseHitPoints, float hitPointFactor) {
    const int32_t planetPoints = Enemy::scaleByPlanet(from, baseHitPoints, HIT_POINTS_PER_PLANET);
    return static_cast<int32_t>(static_cast<float>(planetPoints) * hitPointFactor);
}

// Half the bend is taken off so that the arc lies evenly about the facing. With facing and offset
// 0 and a bend of HALF_PI, the turn is a quarter of PI. BarrierBase::updateLook relies on the
// facing being a plain summand.
float rotationZ(float facing, float angleOffset, float bendAngle) {
    return facing + HALF_PI + angleOffset - bendAngle / 2.0f;
}

// Expects f from 0 to 1, as a negative channel has no defined conversion to unsigned. Green to
// yellow at 0.5 gives a red byte of 127.5, cut to 127, so the result is 0xFF00FF7F.
uint32_t blendColour(uint32_t a, uint32_t b, float f) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFFu);
        const float cb = static_cast<float>((b >> shift) & 0xFFu);
        const auto c = static_cast<uint32_t>(ca + (cb - ca) * f);
        out |= (c & 0xFFu) << shift;
    }
    return out;
}

// Each half of the stages covers one blend. With five stages, stage 1 has t 0.25 and lies midway
// from green to yellow, stage 2 is pure yellow and stage 4 pure red. The test for more than one
// stage avoids a division by zero.
uint32_t ledColour(int32_t stage, int32_t numStages) {
    const float t = numStages > 1 ? static_cast<float>(stage) / static_cast<float>(numStages - 1) : 0.0f;
    if (t < 0.5f) return blendColour(LED_GREEN, LED_YELLOW, 2.0f * t);
    return blendColour(LED_YELLOW, LED_RED, 2.0f * t - 1.0f);
}

void showFrame(Renderable& barrier, Skin* frame, float bendAngle) {
    if (bendAngle == 0.0f) {
        if (barrier.pSkin == frame) return;
        barrier.pSkin = frame;
        barrier.updateVisuals();
        return;
    }
    // Only a Quad can be bent; for a null frame or another sort of skin the picture shown so far
    // stays.
    const auto* quad = dynamic_cast<const Quad*>(frame);
    if (!quad) return;
    // The copy made at the first stage is re-textured, never remade.
    if (auto* bent = dynamic_cast<BendingQuad*>(barrier.pSkin); bent && barrier.bOwnsSkin) {
        bent->copyFrom(*quad);
        barrier.updateVisuals();
        return;
    }
    auto* bent = new BendingQuad();
    bent->copyFrom(*quad);
    // The detail setting is read once, when the copy is made; a later change does not alter its
    // segments. The count is set before rebuildStrip so that the strip is built with it.
    bent->stripPairs = isHighDetail() ? BENT_SEGMENTS_HIGH : BENT_SEGMENTS_LOW;
    bent->rebuildStrip();
    bent->setBendAngle(bendAngle);
    // The centre of the bent picture sits at the barrier's position.
    bent->setOriginAlignment(5);
    barrier.pSkin = bent;
    barrier.bOwnsSkin = true;
    barrier.updateVisuals();
}

// A null anchor passes and means a barrier that stands alone. The self-anchor test comes first
// because such a barrier would wait for its own end to vanish.
bool acceptConstruct(ReceivedPacket* from, const Enemy* self, const Enemy* anchor, float hitPointFactor, float scale,
                     float bendAngle, float angleOffset) {
    if (anchor == self) {
        const wchar_t* reason = L"A barrier cannot be its own anchor.";
        if (ReceivedPacket::refuse(from, reason)) return false;
        OQA_FATAL(L"%ls", reason);
        return false;
    }
    return acceptFinite(from, {hitPointFactor, scale, bendAngle, angleOffset},
                        L"A barrier's factor, scale, bend or offset");
}

void serializeState(Packet& packet, Enemy& self, Enemy** anchor, bool* bAnchored, float* bendAngle,
                    float* angleOffset) {
    // Copies, so that writing leaves the server's own values unrounded.
    Enemy* anchorRead = *anchor;
    bool bAnchoredRead = *bAnchored;
    float bend = *bendAngle;
    float offset = *angleOffset;
    // The order and width of these four fields are the packet's format, so reading and writing
    // share the same calls.
    doTypedPointer(packet, &anchorRead);
    packet.doBool(&bAnchoredRead);
    packet.doHalf(&bend);
    packet.doHalf(&offset);
    // The caller's values are assigned only after every check below, so a bad packet changes none
    // of them.
    if (packet.bWriting || packet.hasError()) return;
    if (anchorRead == &self) {
        packet.setError(L"A barrier cannot be its own anchor.");
        return;
    }
    if (!acceptFiniteState(packet, {bend, offset}, L"A barrier's bend or offset is not a finite number.")) return;
    *anchor = anchorRead;
    *bAnchored = bAnchoredRead;
    *bendAngle = bend;
    *angleOffset = offset;
}

// The offset shifts the whole range: -0.4 gives pitches from -0.4 to -0.3.
void playHitSound(const Vector& at, float pitchOffsetLow) {
    presentationOnly([&] {
        if (SoundGroup* irons = findSoundGroupResource(L"impactIrons"))
            playSoundAt(irons->pick(), at, pitchOffsetLow, pitchOffsetLow + 0.1f);
    });
}

void addDeathSparks(const Vector& at, float s) {
    presentationOnly([&] {
        if (!isHighDetail()) return;
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new SpriteBurstEmitter(findGameResource<Skin>(L"sparkB:1"), 5, at, at.z, 0.0f, TWO_PI,
                                                      50.0f * s, 300.0f * s, 0.5f, 1.0f, 4.0f));
    });
}

// The clean sweep is spoiled outside presentationOnly, so it does not depend on whether effects
// are shown.
void vanish(const Renderable& self) {
    if (PlayField* field = GameObject::playField()) field->spoilCleanSweep();
    presentationOnly([&] {
        const float r = self.boundsRadius;
        const float s = self.scale.x;
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new SmokeEffect(5, 0xFFFFFFFFu, self.position.x, self.position.y, self.position.z,
                                               0.5f * r, 1.5f * r, 0.0f, TWO_PI, 2.0, 4.0, 0.5f * s, s));
        if (Sound* sound = findSoundResource(L"vanish")) playSound(sound, 1.0f);
    });
}

}  // namespace barrier

#include "game/framework/CollisionCircle.h"
#include "game/vocabulary/DropKind.h"

namespace barrier {

// Masks are assigned, not merged, and immunity is cleared, so whatever an earlier constructor put
// there is lost.
void applyKind(Enemy& self, const Kind& kind) {
    self.points = kind.points;
    self.bMayCarryKey = kind.bMayCarryKey;
    self.resistantMask = kind.resistantMask;
    self.vulnerableMask = kind.vulnerableMask;
    self.immuneMask = 0;
    self.setCarried(DROP_ATOM, 1, kind.atomProbability);
}

// circleCount must not exceed the three places of the table; entries beyond it are never read, as
// with the sphere's two empty ones.
void createCircles(GameObject* self, const Kind& kind) {
    for (int i = 0; i < kind.circleCount; ++i) {
        const CircleSpec& c = kind.circles[i];
        CollisionCircle::create(self, Vector(c.x, c.y, 0.0f), c.radius);
    }
}

}  // namespace barrier
