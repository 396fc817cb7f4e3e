/*
 * Drives the body's movement and looks, and its answers to hits and death, while the choice of
 * moves and attacks is left to the derived fight. Each tick advances the navigator, then one bob
 * phase, and works out the body's placement and the limbs' pose from the cosine of that phase.
 * Hits and death pass through the enemy's own handling first; the flinch, bullet clearing and
 * effects are added after it.
 */
#include "game/bosses/BossSpecialNeeds.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/bosses/BossMoves.h"
#include "game/bosses/BossSpecialNeedsRPCs.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(BossSpecialNeeds, 0x26741927u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(BossSpecialNeeds))

namespace {

// Each row is an x and y offset from the body's centre and a radius: a large circle 32 below, one
// at each side and one 70 above.
constexpr FigureBoss::Circle NEEDS_CIRCLES[] = {
    {0.0f, -32.0f, 56.0f},
    {64.0f, 0.0f, 32.0f},
    {-64.0f, 0.0f, 32.0f},
    {0.0f, 70.0f, 32.0f},
};
// The pluck's pitch offsets.
constexpr float NEEDS_PLUCK_FROM = -0.5f;
constexpr float NEEDS_PLUCK_TO = -0.25f;
// The death's blast, by the body's scale s.
constexpr uint32_t NEEDS_SMOKE = 0x80404040u;
constexpr uint32_t NEEDS_WHITE = 0xffffffffu;
constexpr uint32_t NEEDS_HAZE = 0x80ffffffu;
constexpr uint32_t NEEDS_RING = 0xff8080ffu;
constexpr uint32_t NEEDS_FLASH = 0xff0000ffu;

}  // namespace

BossSpecialNeeds::BossSpecialNeeds() {
    resistantMask = RESISTANT_MASK;
    vulnerableMask = VULNERABLE_MASK;
    carryFightDrops(DROP_GIFT);
    figure.build(L"specialNeedsBody:0", L"specialNeedsLimbs:0", L"specialNeedsLimbs:1", L"specialNeedsLimbs:2",
                 L"specialNeedsHead");
    figure.buildBelly(L"specialNeedsBody:1");
    // Has to follow both build calls, since it lines the finished parts up with the body's
    // transform.
    updateVisuals();
}

void BossSpecialNeeds::construct() { BossSpecialNeedsConstructRPC::send(this); }

void BossSpecialNeeds::local_construct(ReceivedPacket* from) { constructFigure(from, NEEDS_CIRCLES, NO_ORIENTATION); }

void BossSpecialNeeds::tick(double time, double delta) {
    // The navigator goes first, so a derived tick that checks the move queue afterwards sees a
    // move that ended in this same tick.
    if (Navigator* nav = navigator.get()) nav->tick(time, delta);
    bobPhase = BossFigure::advance(bobPhase, delta);
    // Phases 0 and 1 both give 1 and phase 0.5 gives -1, so the bob does not jump when the phase
    // wraps.
    const float c = std::cos(TWO_PI * bobPhase);
    BossFigure::place(*this, c, hurtStretch(), bodyScale);
    presentationOnly([&] {
        const float a = BossFigure::limbSweep(c);
        const float b = tremble(time);
        // The sweep a drives the first two limbs in opposite directions, while the tremble b
        // pushes both the same way. With a = 0.8 and b = 0.4 they get 1.2 and -0.4, and the other
        // two get -0.15 each.
        figure.pose(a + b, b - a, -(a + b) / 8.0f, -(a + b) / 8.0f);
        turnHead(delta);
        figure.wobbleBelly(time);
    });
    Enemy::tick(time, delta);
}

void BossSpecialNeeds::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                           const Vector& hitPosition) {
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    // The enemy's damage handling has already run, so a position that is not finite skips just the
    // flinch.
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    flinch(hitPosition, bDead, NEEDS_PLUCK_FROM, NEEDS_PLUCK_TO);
}

void BossSpecialNeeds::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    // Kept outside the presentation block, so the bullets also go on a peer that shows no effects.
    if (OqaBase* bullets = bossLayer(LAYER_ENEMY_BULLETS)) bullets->deleteChildren();
    presentationOnly([&] {
        const float s = bodyScale;
        if (OqaBase* layer = enemyEffectsLayer()) {
            const int bursts = isHighDetail() ? 5 : 3;
            for (int i = 0; i < bursts; ++i) {
                // Drawn inside the loop, so each burst gets a colour of its own.
                const uint32_t vivid = Global::randomVividColor();
                layer->appendChild(new FlamingDebrisEmitter(nullptr, 1, NEEDS_SMOKE, NEEDS_SMOKE, NEEDS_WHITE, position,
                                                            position.z, HALF_PI, TWO_PI, 200.0f * s, 600.0f * s,
                                                            0.4f * s, 0.8f * s, 0.5, 0.25, NEEDS_HAZE, vivid, vivid));
            }
        }
        BossFigure::deathFeathers(position, s);
        BossFigure::deathRing(L"ringC:0", position, 500.0f * s, 0.25, 6, NEEDS_RING);
        BossFigure::deathFlash(position, 8.0f * s, NEEDS_FLASH);
        BossFigure::deathFlash(position, 6.0f * s, NEEDS_WHITE);
        playBossSound(L"explosionFeathers", position, 0.0f, 0.0f);
        // Played at the centre of the field, unlike the explosion, which sounds where the boss
        // died.
        playBossSound(L"specialNeedsDie", Vector(0.0f, 0.0f, 0.0f), 0.0f, 0.0f);
        if (PlayField* field = playField()) field->shakeCamera(0.05f, 2.0f);
    });
}
