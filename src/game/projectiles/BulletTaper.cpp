/*
 * Runs a beam whose width, harm and sound all follow from one life value that climbs from 0 to 1.
 * A kind sets its constants through setKind, local_construct places the beam and stores aperture
 * and timing, and netPostReplicate measures the field and builds the picture. tick then advances
 * the life on each peer; the server tests circles and decides the end, while clients scroll and
 * reshape the strip. The picture is sized from beamLength, so that has to be set before shapeSkin
 * is called.
 */
#include "game/projectiles/BulletTaper.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Quad.h"
#include "fx/StripQuad.h"
#include "game/effects/TaperMesh.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletTaperRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/projectiles/TimedBeamLife.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletTaper, hashClassName(L"BulletTaper"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletTaper))

BulletTaper::BulletTaper() {
    // A hit must not end the beam; its life or its anchor does.
    bDiesOnHit = false;
    bOwnsSkin = true;
}

void BulletTaper::setKind(const wchar_t* sound, float soundRate, const wchar_t* refQuad, float scrollSpeed,
                          float startWidth, float newScale) {
    classprop_pSound = findSoundResource(sound);
    classprop_soundRate = soundRate;
    classprop_pRefQuad = findSkin(refQuad);
    classprop_scrollSpeed = scrollSpeed;
    classprop_startWidth = startWidth;
    // Kinds set up here take the mesh branch of netPostReplicate; classprop_meshMode is left as it
    // was.
    classprop_bTaperMesh = true;
    classprop_scale = newScale;
}

// Heading, cached direction and z rotation describe the same angle and have to change together, or
// the hit test and the picture would point different ways.
void BulletTaper::faceAngle(float angle) {
    heading = angle;
    headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    rotation.z = angle;
    updateVisuals();
}

// Gives NULL for a skin of neither type, and before netPostReplicate has built one, so callers
// have to check.
Quad* BulletTaper::beamSkin() const {
    if (auto* mesh = dynamic_cast<TaperMesh*>(pSkin)) return mesh;
    return dynamic_cast<StripQuad*>(pSkin);
}

// --- Remote calls -------------------------------------------------------------------

void BulletTaper::construct(OqaBase* newAnchor, const Vector& where, float, float angle, float newAperture,
                            double rate, double fraction) {
    BulletTaperConstructRPC::send(this, newAnchor, Vector(where.x, where.y, 0.0f), angle, newAperture, rate,
                                  fraction);
}

void BulletTaper::local_construct(ReceivedPacket* from, OqaBase* newAnchor, Vector where, float angle,
                                  float newAperture, double rate, double fraction) {
    // The numbers are checked before the first field changes, so a refused call leaves the beam as
    // it was.
    if (!acceptFinite(
            from,
            {where.x, where.y, where.z, angle, newAperture, static_cast<float>(rate), static_cast<float>(fraction)},
            L"A tapered beam's position, angle, aperture, life rate or fade fraction"))
        return;
    setPlayerOwner(nullptr);
    anchor = newAnchor;
    position = where;
    updateVisuals();
    faceAngle(angle);
    setScale(classprop_scale);
    updateVisuals();
    aperture = newAperture;
    lifeRate = rate;
    fadeFraction = fraction;
    presentationOnly([&] {
        // A bare base has no sound: it plays nothing.
        if (classprop_pSound)
            beamSound.play(classprop_pSound, position, classprop_soundRate, 1.0f,
                           timedBeamFadeSeconds(fadeFraction, lifeRate));
    });
}

void BulletTaper::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    timedBeamSerializeLife(packet, aperture, lifeProgress, lifeRate, fadeFraction,
                           L"A tapered beam's aperture or life is not a finite number.");
}

void BulletTaper::netPostReplicate() {
    if (PlayField* field = playField()) {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        field->getPlayfieldBounds(&left, &top, &right, &bottom);
        // The diagonal is the longest line inside the field: one of 800 by 600 gives 1000.
        beamLength = std::sqrt((right - left) * (right - left) + (top - bottom) * (top - bottom));
    }
    // A bare base (spawned by class ID) has no reference skin: no picture.
    const Quad* reference = dynamic_cast<const Quad*>(classprop_pRefQuad);
    // The scale is a divisor in shapeSkin, so a zero one stops here with no picture built.
    if (!reference || classprop_scale == 0.0f) return;
    Quad* skin = nullptr;
    if (!classprop_bTaperMesh) {
        auto* strip = new StripQuad(isHighDetail() ? 16 : 8);
        strip->setSource(*reference);
        skin = strip;
    } else {
        auto* mesh = isHighDetail() ? new TaperMesh(32, 4) : new TaperMesh(8, 2);
        mesh->bKeepAspect = classprop_meshMode != 0;
        mesh->setSourceSkin(*reference);
        skin = mesh;
    }
    // The texture repeats along the strip at its own width.
    skin->bTiled = true;
    if (skin != pSkin) {
        // The beam owns its skin, so the old one is deleted before the pointer is overwritten.
        if (pSkin) deleteSkin();
        pSkin = skin;
    }
    // Placeholder widths, in the picture's own units, until a client's first tick sets the real
    // ones.
    shapeSkin(8.0f, 8.0f);
    updateVisuals();
}

void BulletTaper::shapeSkin(float startWidth, float endWidth) {
    // Lengths are divided by the scale because drawing multiplies by it again: 1000 world units at
    // scale 2 become 500 here.
    const float length = beamLength / classprop_scale;
    if (auto* mesh = dynamic_cast<TaperMesh*>(pSkin)) mesh->setShape(length, startWidth, endWidth);
    else if (auto* strip = dynamic_cast<StripQuad*>(pSkin)) strip->setShape(length, startWidth, endWidth);
    else return;
    // The strip starts at the position and runs along the heading.
    pSkin->setOriginAlignment(4);
}

// --- Life ---------------------------------------------------------------------------

float BulletTaper::strength() const { return timedBeamStrength(aperture, lifeProgress, fadeFraction); }

bool BulletTaper::isHarmful() const {
    // Both ends are included: a fade fraction of 0.25 makes the beam harmful from 0.25 to 0.75 of
    // its life.
    return fadeFraction <= lifeProgress && lifeProgress <= 1.0 - fadeFraction;
}

void BulletTaper::tick(double time, double delta) {
    (void)time;
    // Kept so that the sound code below can compare the life before and after this step.
    const float before = lifeProgress;
    // The rate is the share of the life per second, so 0.5 makes the beam last two seconds.
    lifeProgress = static_cast<float>(lifeProgress + lifeRate * delta);
    const float s = strength();
    serverOnly([&] {
        timedBeamAssertServer();
        if (isHarmful()) {
            // No length limit; a circle that crossed the axis since its last
            // update counts too.
            CollisionCircle* hit = firstPlayerCircleWhere(
                playField(), [&](CollisionCircle* circle) { return circle->hitsCone(position, heading, s, true); });
            // At most one circle is struck per tick, the first that matches, but the test repeats
            // on each harmful tick.
            if (hit) collide(hit);
        }
        // A beam given no anchor is marked for removal on its first server tick, just like one
        // whose anchor has died.
        if (lifeProgress >= 1.0f || !anchor) bDestroyRequested = true;
    });
    clientOnly([&] {
        if (Quad* skin = beamSkin()) {
            // Wrapping keeps the offset small, so a long-lived beam does not lose precision in its
            // scrolling.
            skin->tileOffset.x =
                static_cast<float>(std::fmod(skin->tileOffset.x + classprop_scrollSpeed * delta, 256.0));
            // The far end's width follows the aperture whatever the heading.
            shapeSkin(classprop_startWidth / classprop_scale,
                      (std::sin(s) * beamLength + classprop_startWidth) / classprop_scale);
            updateVisuals();
        }
        presentationOnly([&] {
            if (timedBeamEnteredFadeOut(before, lifeProgress, fadeFraction))
                beamSound.stop(timedBeamFadeSeconds(fadeFraction, lifeRate));
        });
    });
}
