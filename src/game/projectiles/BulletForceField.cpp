/*
 * Runs a disc whose radius follows one life counter from 0 to 1. A kind's constructor fills the
 * constants, netPostReplicate builds the ring mesh from them, and local_construct starts the life
 * and the sound. Each tick advances the counter, turns it into a radius, and uses that same radius
 * for the server's hit test and the clients' ring. Only the server ends the field, once the life
 * is over or the anchor is gone.
 */
#include "game/projectiles/BulletForceField.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/paths/MeshSkin.h"
#include "game/projectiles/BulletForceFieldRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/projectiles/TimedBeamLife.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletForceField, hashClassName(L"BulletForceField"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletForceField))

BulletForceField::BulletForceField() {
    // The field outlasts its hits, so a circle that stays inside can be hit again on later ticks.
    bDiesOnHit = false;
    // The ring is a mesh made with new for this one field, not a shared skin found by name.
    bOwnsSkin = true;
}

void BulletForceField::setKind(const wchar_t* sound, float soundRate, const wchar_t* refQuad, float scrollSpeed,
                               float thickness) {
    classprop_pSound = findSoundResource(sound);
    classprop_soundRate = soundRate;
    classprop_pRefQuad = findSkin(refQuad);
    classprop_scrollSpeed = scrollSpeed;
    classprop_thickness = thickness;
}

MeshSkin* BulletForceField::ringSkin() const { return dynamic_cast<MeshSkin*>(pSkin); }

// --- Remote calls -------------------------------------------------------------------

void BulletForceField::construct(OqaBase* newAnchor, const Vector& where, float, float newRadius, double rate,
                                 double fraction) {
    BulletForceFieldConstructRPC::send(this, newAnchor, Vector(where.x, where.y, 0.0f), newRadius, rate, fraction);
}

void BulletForceField::local_construct(ReceivedPacket* from, OqaBase* newAnchor, Vector where, float newRadius,
                                       double rate, double fraction) {
    // Checked before anything is written, so a refused call changes no member.
    if (!acceptFinite(from,
                      {where.x, where.y, where.z, newRadius, static_cast<float>(rate), static_cast<float>(fraction)},
                      L"A force field's position, radius, life rate or fade fraction"))
        return;
    setPlayerOwner(nullptr);
    anchor = newAnchor;
    position = where;
    updateVisuals();
    radius = newRadius;
    lifeRate = rate;
    fadeFraction = fraction;
    presentationOnly([&] {
        // A bare base has no sound: it plays nothing.
        if (classprop_pSound)
            beamSound.play(classprop_pSound, position, classprop_soundRate, 1.0f,
                           timedBeamFadeSeconds(fadeFraction, lifeRate));
    });
}

void BulletForceField::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    timedBeamSerializeLife(packet, radius, lifeProgress, lifeRate, fadeFraction,
                           L"A force field's radius or life is not a finite number.");
}

void BulletForceField::netPostReplicate() {
    // A bare base (spawned by class ID) has no reference skin: no picture.
    const Quad* reference = dynamic_cast<const Quad*>(classprop_pRefQuad);
    if (!reference) return;
    auto* skin = new MeshSkin();
    skin->init(isHighDetail() ? 64 : 32, 6);
    skin->setFromQuad(reference, false, false, false);
    if (skin != pSkin) {
        // The old ring must go before pSkin is overwritten, or the pointer to it would be lost.
        if (pSkin) deleteSkin();
        pSkin = skin;
        updateVisuals();
    }
}

// --- Life ---------------------------------------------------------------------------

float BulletForceField::strength() const { return timedBeamStrength(radius, lifeProgress, fadeFraction); }

void BulletForceField::tick(double time, double delta) {
    const float before = lifeProgress;
    // A rate of 0.5 adds 0.05 in a tick of 0.1 seconds, so the whole life lasts 2 seconds.
    lifeProgress = static_cast<float>(lifeProgress + lifeRate * delta);
    const float s = strength();
    serverOnly([&] {
        timedBeamAssertServer();
        // Harmful in every phase.
        CollisionCircle* hit = firstPlayerCircleWhere(
            playField(), [&](CollisionCircle* circle) { return circle->overlapsPoint(position, s); });
        if (hit) collide(hit);
        if (lifeProgress >= 1.0f || !anchor) bDestroyRequested = true;
    });
    clientOnly([&] {
        layoutRing(time, s);
        presentationOnly([&] {
            // Needs the progress from before and after this tick, to catch the one tick in which
            // the fade begins.
            if (timedBeamEnteredFadeOut(before, lifeProgress, fadeFraction))
                beamSound.stop(timedBeamFadeSeconds(fadeFraction, lifeRate));
        });
    });
}

void BulletForceField::layoutRing(double time, float s) {
    MeshSkin* skin = ringSkin();
    const Quad* reference = dynamic_cast<const Quad*>(classprop_pRefQuad);
    if (!skin || !reference) return;
    const float w = reference->size.width;
    const float h = reference->size.height;
    // Whole texture widths round the full circumference, scrolling.
    const float span = w > 0.0f ? (std::floor(TWO_PI * radius / w) + 1.0f) * w : 0.0f;
    // With radius 100 and a texture 64 wide, the circumference 628.3 holds 9.8 widths, so the span
    // becomes 10 widths, or 640. It uses the full radius, not s, so the tile count stays fixed
    // while the ring grows. The scroll is wrapped below 1 in double precision before the cast,
    // which keeps it smooth at large times.
    skin->setTextureTiling(false, static_cast<float>(std::fmod(classprop_scrollSpeed * time, 1.0)), 0.0f, span, 0.0f);
    // Half the band's width: thickness 1 and height 32 give 16, so at s = 100 the ring runs from
    // 84 to 116. The edge of the hit test lies in the middle of it. Below s = 16 the inner edge is
    // held at 0.
    const float band = classprop_thickness * h / 2.0f;
    skin->layoutRing(std::max(0.0f, s - band), s + band);
    const MeshSkin::Pair one{1.0f, 1.0f};
    skin->applyWave(static_cast<float>(4.0 * time), 10.0f, TWO_PI, TWO_PI, one, one, one, one);
    skin->buildStripIndices();
    updateVisuals();
}
