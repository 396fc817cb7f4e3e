/*
 * Runs a beam whose whole life is one number, lifeProgress, advanced by every peer at the same
 * rate. Fade strength, the harmful window, the sound's fade-out and removal are all derived from
 * it. local_construct sets place, life and sound, while netPostReplicate builds the picture from
 * the kind's constants. In each tick the life advances first, then the server tests the beam and
 * clients update picture and sound.
 */
#include "game/projectiles/BulletElectricityArc.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Quad.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/BulletElectricityArcRPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "game/projectiles/TimedBeamLife.h"

OQA_IMPLEMENT_HASHED_CLASS(BulletElectricityArc, hashClassName(L"BulletElectricityArc"), OQA_PARENT(Bullet),
                           OQA_LINK_FACTORY(BulletElectricityArc))

BulletElectricityArc::BulletElectricityArc() {
    // A hit leaves the beam in place; here it ends only through its life or the loss of its
    // anchor.
    bDiesOnHit = false;
    // The picture is built for this arc alone in netPostReplicate, so the arc has to free it.
    bOwnsSkin = true;
}

void BulletElectricityArc::setKind(const wchar_t* sound, float soundRate, const wchar_t* refQuad, float taper,
                                   float scrollSpeed, float length, float thickness, float hitWidth, float newScale) {
    classprop_pSound = findSoundResource(sound);
    classprop_soundRate = soundRate;
    classprop_pRefQuad = findSkin(refQuad);
    classprop_taper = taper;
    classprop_scrollSpeed = scrollSpeed;
    classprop_length = length;
    classprop_thickness = thickness;
    classprop_hitWidth = hitWidth;
    classprop_scale = newScale;
}

void BulletElectricityArc::faceAngle(float angle) {
    heading = angle;
    headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    rotation.z = angle;
    updateVisuals();
}

// NULL before a picture is built, or when the skin is of another type; callers must check.
ElectricityArcSkin* BulletElectricityArc::arcSkin() const { return dynamic_cast<ElectricityArcSkin*>(pSkin); }

// --- Remote calls -------------------------------------------------------------------

void BulletElectricityArc::construct(OqaBase* newAnchor, const Vector& where, float, float angle, double rate,
                                     double fraction) {
    BulletElectricityArcConstructRPC::send(this, newAnchor, Vector(where.x, where.y, 0.0f), angle, rate, fraction);
}

void BulletElectricityArc::local_construct(ReceivedPacket* from, OqaBase* newAnchor, Vector where, float angle,
                                           double rate, double fraction) {
    // Refused as a whole before any member changes or the sound starts.
    if (!acceptFinite(from, {where.x, where.y, where.z, angle, static_cast<float>(rate), static_cast<float>(fraction)},
                      L"An arc's position, angle, life rate or fade fraction"))
        return;
    setPlayerOwner(nullptr);
    anchor = newAnchor;
    position = where;
    faceAngle(angle);
    setScale(classprop_scale);
    updateVisuals();
    // A rate of 0.5 with a fraction of 0.25 gives a two-second life: 0.5 s fading in, 1 s fully
    // on, 0.5 s fading out.
    lifeRate = rate;
    fadeFraction = fraction;
    presentationOnly([&] {
        // A bare base has no sound: it plays nothing.
        if (classprop_pSound)
            beamSound.play(classprop_pSound, position, classprop_soundRate, 1.0f,
                           timedBeamFadeSeconds(fadeFraction, lifeRate));
    });
}

void BulletElectricityArc::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    // The three values pass through locals so that a read is accepted together or not at all; a
    // half-applied life would mix old and new timing.
    float progress = lifeProgress;
    double rate = lifeRate;
    double fraction = fadeFraction;
    packet.doHalf(&progress);
    packet.doHalfDouble(&rate);
    packet.doHalfDouble(&fraction);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {progress, rate, fraction}, L"An arc's life is not a finite number.")) return;
    lifeProgress = progress;
    lifeRate = rate;
    fadeFraction = fraction;
}

void BulletElectricityArc::netPostReplicate() {
    // A bare base (spawned by class ID) has no reference skin: no picture.
    const Quad* reference = dynamic_cast<const Quad*>(classprop_pRefQuad);
    // Length and scale are both divisors below, so a zero in either has to stop here.
    if (!reference || classprop_length <= 0.0f || classprop_scale == 0.0f) return;
    auto* skin = new ElectricityArcSkin(ElectricityArcSkin::JITTER_FULL, isHighDetail() ? 16 : 8);
    skin->setSourceSkin(*reference);
    // The object's scale multiplies the picture again, so it is divided out first: length 1600 at
    // scale 5 gives 320 local units, and 256 / 1600 gives 0.16.
    skin->setLength(classprop_length / classprop_scale, 256.0f / classprop_length, 0.0f);
    skin->taper = classprop_taper;
    skin->widthScale = classprop_thickness;
    // The picture starts at the position and runs along the heading.
    skin->setOriginAlignment(4);
    if (skin != pSkin) {
        // Replication can happen again, so the earlier owned picture is freed before its pointer
        // is replaced.
        if (pSkin) deleteSkin();
        pSkin = skin;
        updateVisuals();
    }
}

// --- Life ---------------------------------------------------------------------------

float BulletElectricityArc::envelope() const {
    // With f = 0.25, progress 0.125 gives 0.5, progress 0.5 gives 1 and progress 0.9 gives 0.4.
    // With f = 0, progress from 0 to 1 enters neither branch, so nothing is divided by zero there.
    const double f = fadeFraction;
    if (lifeProgress < f) return static_cast<float>(std::clamp(lifeProgress / f, 0.0, 1.0));
    if (lifeProgress > 1.0 - f) return static_cast<float>(std::clamp((1.0 - lifeProgress) / f, 0.0, 1.0));
    return 1.0f;
}

bool BulletElectricityArc::isHarmful() const {
    // Both limits count as harmful: a fraction of 0.25 covers 0.25 to 0.75 inclusive. Above 0.5
    // the two fades overlap and the beam never harms.
    return !(lifeProgress < fadeFraction) && !(lifeProgress > 1.0 - fadeFraction);
}

void BulletElectricityArc::tick(double time, double delta) {
    // Kept so that the step that crosses into the fade-out can be recognised and the loop stopped
    // then.
    const float before = lifeProgress;
    lifeProgress = static_cast<float>(lifeProgress + lifeRate * delta);
    serverOnly([&] { server_testHits(); });
    clientOnly([&] {
        presentationOnly([&] {
            if (timedBeamEnteredFadeOut(before, lifeProgress, fadeFraction))
                beamSound.stop(timedBeamFadeSeconds(fadeFraction, lifeRate));
        });
        if (ElectricityArcSkin* skin = arcSkin()) {
            // The remainder is taken in double before narrowing, so a long-running clock does not
            // coarsen the scroll: speed 4 at time 10.3 gives 41.2, stored as -0.2.
            skin->textureScroll = static_cast<float>(-std::fmod(classprop_scrollSpeed * time, 1.0));
            // Replaces the full width set when the picture was built, so the arc swells from
            // nothing and thins out again.
            skin->widthScale = classprop_thickness * envelope();
            skin->tick(time, delta);
        }
    });
}

void BulletElectricityArc::server_testHits() {
    if (isHarmful()) {
        timedBeamAssertServer();
        const float halfWidth = classprop_hitWidth / 2.0f;
        // Yields one circle at most, so a tick hits a single target even when the beam crosses
        // several.
        CollisionCircle* hit = firstPlayerCircleWhere(playField(), [&](CollisionCircle* circle) {
            return circle->hitsBeam(position, heading, classprop_length, halfWidth, true);
        });
        if (hit) collide(hit);
    }
    // Outside the harmful test, so a lost anchor also removes an arc that is still fading. At a
    // rate of 0 the life never completes, and only the anchor can end it here.
    if (lifeProgress >= 1.0f || !anchor) bDestroyRequested = true;
}
