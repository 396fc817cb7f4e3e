/*
 * Plays out the end of a beaten boss as a chain of timed states. local_construct sets up the
 * inherited body and queues the first state; local_onStateChange shows what belongs to the state
 * just entered and queues the next, while tick adds explosions during the burning state. bFinal is
 * set before the first state and picks between the two endings. Sparks, sounds and shaking run
 * inside presentationOnly and the removal inside serverOnly, so every peer can walk the same
 * states.
 */
#include "game/bosses/BossHenterpriseWreck.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "fx/SparkEffect.h"
#include "game/bosses/BossHenterpriseWreckRPCs.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/SmokeEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenterpriseWreck, 0x4827bffcu, OQA_PARENT(BossHenterprise),
                           OQA_LINK_FACTORY(BossHenterpriseWreck))

namespace {

constexpr float NARROW_ARC = PI / 10.0f;
constexpr float WIDE_ARC = 7.0f * PI / 40.0f;
// An angle in the ship frame with cosine 0 and sine -1. The two arcs above are half widths around
// it, 18 and 31.5 degrees.
constexpr float BOW = 1.5f * PI;
constexpr float BLAST_SIZE = 3.0f;
constexpr float BLAST_SCALE = 0.25f;

}  // namespace

BossHenterpriseWreck::BossHenterpriseWreck() { bCountedInStatistics = false; }

void BossHenterpriseWreck::construct(bool bFinalWreck, float facingAngle) {
    // The arguments change places to match the record's wire order; its handler swaps them back
    // for local_construct.
    BossHenterpriseWreckConstructRPC::send(this, facingAngle, bFinalWreck);
}

void BossHenterpriseWreck::local_construct(ReceivedPacket* from, bool bFinalWreck, float facingAngle) {
    // Tested before anything changes, so a refused call leaves no state queued.
    if (!acceptFinite(from, {facingAngle}, L"A Henterprise wreck's facing")) return;
    BossHenterprise::local_construct(from);
    angleOffset = facingAngle;
    bFinal = bFinalWreck;
    gotoState(STATE_HIT, HIT_DELAY);
}

float BossHenterpriseWreck::arcSpread() const { return isFacingVertically() ? WIDE_ARC : NARROW_ARC; }

Vector BossHenterpriseWreck::arcPoint(float a) const {
    return shipPoint(CIRCLE_RADIUS * std::cos(a), CIRCLE_Y + CIRCLE_RADIUS * std::sin(a));
}

double BossHenterpriseWreck::explosionPause(bool bFinalWreck, double secondsBurning, float r) {
    // The cap at 1 keeps the spread from turning negative, since the final wreck burns longer than
    // the ramp. With r = 0.5 its pause is 1.05 s at first, 0.575 s after 5 s and 0.1 s from 10 s
    // on; a retreating wreck stays between 0.1 and 0.5 s throughout.
    const double spread =
        bFinalWreck ? FINAL_PAUSE_SPREAD * (1.0 - std::min(1.0, secondsBurning / FINAL_RAMP)) : RETREAT_PAUSE_SPREAD;
    return SHORTEST_PAUSE + spread * static_cast<double>(r);
}

void BossHenterpriseWreck::spawnExplosion(const Vector& at, float angle, float r, float size, OqaBase* layer) {
    if (!layer) return;
    // Draws in [0, 1) give counts of 5 to 9; showBlast passes r = 3 on purpose and gets 20.
    const int32_t n = static_cast<int32_t>(std::floor(5.0f + 5.0f * r));
    layer->appendChild(new SmokeEmitter(n, 0x80000080u, 0xff0000ffu, 0x8000ffffu, layer, at, 0.0f, 10.0f,
                                        200.0f + 300.0f * r, angle, QUARTER_PI, 0.75 * size, 1.5 * size, 1.0f,
                                        4.0f + 4.0f * r, nullptr, nullptr));
    layer->appendChild(
        new SparkEffect(n, 0xff0040ffu, at.x, at.y, at.z, 100.0f, 400.0f + 400.0f * r, angle, PI, 2.0 * size, 4.0f));
    if (isHighDetail())
        if (OqaBase* effects = enemyEffectsLayer())
            effects->appendChild(new DebrisEmitter(2, 7, false, at, at.z, angle, PI, 100.0f + 150.0f * r,
                                                   200.0f + 300.0f * r, 1.0f, 1.0f, 1.0, 0.0));
}

void BossHenterpriseWreck::tick(double time, double delta) {
    BossHenterprise::tick(time, delta);
    // nextExplosionTime starts at 0, so the first explosion comes with the first burning tick
    // rather than after a pause.
    if (state != STATE_BURNING || !(time > nextExplosionTime)) return;
    presentationOnly([&] {
        OqaBase* layer = eitherEffectsLayer();
        const float s = arcSpread();
        // Uniform over the arc, from BOW - s up to BOW + s. The draws come from the program's own
        // generator, so peers need not show the same explosions.
        const float a = BOW - s + 2.0f * s * programRandomFraction();
        const float r = programRandomFraction();
        // arcPoint wants the ship-frame angle, but the effects fly in world directions, hence the
        // added facing.
        spawnExplosion(arcPoint(a), a + facing(), r, 1.0f, layer);
        playNamed(L"explosionBoss", position, 0.5f - r, 0.5f - r);
        shake(0.025f, 0.5f);
        nextExplosionTime = time + explosionPause(bFinal, timeInState, programRandomFraction());
    });
}

void BossHenterpriseWreck::showHit() {
    const float s = arcSpread();
    for (int i = 0; i < HIT_SPARK_BURSTS; ++i) {
        // Spreads the bursts evenly with one on each end of the arc: i = 0 gives BOW - s, i = 11
        // gives BOW + s. The divisor requires at least two bursts.
        const float a = BOW - s + static_cast<float>(i) / static_cast<float>(HIT_SPARK_BURSTS - 1) * 2.0f * s;
        const float r = programRandomFraction();
        const Vector p = arcPoint(a);
        const int32_t n = static_cast<int32_t>(std::floor(5.0f + 5.0f * r));
        if (OqaBase* layer = eitherEffectsLayer())
            layer->appendChild(new SparkEffect(n, 0xffff8000u, p.x, p.y, p.z, 100.0f, 600.0f + 600.0f * r,
                                               a + facing(), PI, 2.0, 4.0f));
    }
    playNamed(L"electricSpark1", position, 0.0f, 0.0f);
    shake(0.05f, 1.0f);
    if (PlayField* field = PlayField::getCurrent()) {
        field->showMessage(2, TEXT_WAVEBOSSHENTERPRISERETREAT1, std::wstring(), MESSAGE_SECONDS);
        field->showMessage(3, TEXT_WAVEBOSSHENTERPRISERETREAT2, std::wstring(), MESSAGE_SECONDS);
    }
}

void BossHenterpriseWreck::showBlast() {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    // Without a play field the bounds stay 0 and all six blast points fall on the origin.
    if (PlayField* field = PlayField::getCurrent()) field->getPlayfieldBounds(&left, &top, &right, &bottom);
    const float w = right - left;
    const float h = top - bottom;
    // Offsets from a field centred on the origin, with y up. A 640 by 480 field gets blasts at
    // heights 240, 120 and 60, so all of them lie in the upper half.
    const Vector points[] = {{-w / 2.0f, h / 2.0f, 0.0f}, {w / 2.0f, h / 2.0f, 0.0f}, {0.0f, h / 2.0f, 0.0f},
                             {-w / 4.0f, h / 4.0f, 0.0f}, {w / 4.0f, h / 4.0f, 0.0f}, {0.0f, h / 8.0f, 0.0f}};
    for (const Vector& p : points) spawnExplosion(p, -HALF_PI, BLAST_SIZE, BLAST_SCALE, enemyEffectsLayer());
    playNamed(L"explosionBoss", position, -0.5f, -0.5f);
    playNamed(L"explosionMetalLarge", position, -0.5f, -0.5f);
    shake(0.08f, 4.0f);
}

void BossHenterpriseWreck::local_onStateChange(ReceivedPacket*) {
    switch (state) {
        case STATE_HIT:
            if (!bFinal) presentationOnly([&] { showHit(); });
            if (PlayField* field = PlayField::getCurrent()) field->stopMusic(MUSIC_FADE);
            gotoState(STATE_BURNING, BURN_DELAY);
            break;
        case STATE_BURNING:
            // A retreating wreck queues nothing more and burns until it is removed from outside.
            // The final one reaches the blast about 13.6 s after construction: 0.1 + 0.5 + 13.
            if (bFinal) gotoState(STATE_BLAST, FINAL_BURN);
            break;
        case STATE_BLAST:
            presentationOnly([&] { showBlast(); });
            // Marked, not deleted: the state runs inside the wreck's own tick;
            // the layer's walk removes it on every peer.
            serverOnly([&] { bDestroyRequested = true; });
            break;
        default:
            break;
    }
}

void BossHenterpriseWreck::netSerializeState(Packet& packet) {
    BossHenterprise::netSerializeState(packet);
    serializeState(packet);
    // nextExplosionTime is not sent; a peer that first learns of a burning wreck from this state
    // explodes it on its next tick.
    packet.doBool(&bFinal);
}
