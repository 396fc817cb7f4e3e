/*
 * Drives the body of a figure boss: its bob, its flinch when hit and its blast at death. One bob
 * phase sets the rhythm: its cosine places the body and swings the limbs, and its passing of two
 * marks starts the sounds. Placement and the clearing of bullets run on every peer, while the
 * pose, sounds and effects stay inside presentation blocks. The damage and death handlers run the
 * enemy's own part first, whereas tick runs it last.
 */
#include "game/bosses/BossSpecialForces.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/bosses/BossMoves.h"
#include "game/bosses/BossSpecialForcesRPCs.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(BossSpecialForces, 0xe30a095au, OQA_PARENT(Enemy), OQA_LINK_FACTORY(BossSpecialForces))

namespace {

// Two mirrored side circles overlap the middle one: at y = 0 the middle one reaches about 46 to
// either side and the side ones begin at 32, so there is no gap between them.
constexpr FigureBoss::Circle FORCES_CIRCLES[] = {
    {0.0f, -32.0f, 56.0f},
    {64.0f, 0.0f, 32.0f},
    {-64.0f, 0.0f, 32.0f},
};
constexpr int32_t FORCES_ORIENTATION = 2;
// The pluck's pitch offsets.
constexpr float FORCES_PLUCK_FROM = -0.25f;
// Both ends are below 0, so the pluck is lowered by an amount that varies from hit to hit.
constexpr float FORCES_PLUCK_TO = -0.1f;
// The death's blast, by the body's scale s.
constexpr uint32_t FORCES_SMOKE = 0x80008000u;
constexpr uint32_t FORCES_GREEN = 0xff00ff00u;
constexpr uint32_t FORCES_FADE_A = 0xff00ff80u;
// The same colour as the one before with its top byte, the opacity, at 0 instead of ff, so going
// from one to the other fades out without a change of hue.
constexpr uint32_t FORCES_FADE_B = 0x0000ff80u;
constexpr uint32_t FORCES_RING = 0xff00ff80u;
constexpr uint32_t FORCES_FLASH_1 = 0xff008000u;
constexpr uint32_t FORCES_FLASH_2 = 0xff00ff80u;

}  // namespace

// Sets up what needs no record: the damage masks, the drop and the pictures. The circles and the
// orientation follow in local_construct.
BossSpecialForces::BossSpecialForces() {
    resistantMask = RESISTANT_MASK;
    vulnerableMask = VULNERABLE_MASK;
    carryFightDrops(DROP_GIFT);
    figure.build(L"specialForcesBody:0", L"specialForcesLimbs:0", L"specialForcesLimbs:1", L"specialForcesLimbs:2",
                 L"specialForcesHead");
    updateVisuals();
}

void BossSpecialForces::construct() { BossSpecialForcesConstructRPC::send(this); }

void BossSpecialForces::local_construct(ReceivedPacket* from) {
    constructFigure(from, FORCES_CIRCLES, FORCES_ORIENTATION);
}

void BossSpecialForces::tick(double time, double delta) {
    if (Navigator* nav = navigator.get()) nav->tick(time, delta);
    // Kept from before the step, because the sound tests below need both ends of it.
    const float before = bobPhase;
    bobPhase = BossFigure::advance(bobPhase, delta);
    // The phase counts whole turns: 0 gives 1, a quarter gives 0 and a half gives -1.
    const float c = std::cos(TWO_PI * bobPhase);
    // Outside the presentation block, so that the body also moves where nothing is drawn.
    BossFigure::place(*this, c, hurtStretch(), bodyScale);
    presentationOnly([&] {
        const float a = BossFigure::limbSweep(c) + tremble(time);
        // The last two parts turn an eighth as far and in opposite directions: a sweep of 0.4
        // gives them 0.05 and -0.05.
        figure.pose(a, a, a / 8.0f, -a / 8.0f);
        // Tests whether the step went past the mark, not whether the phase equals it: a frame
        // going from 0.48 to 0.53 would otherwise miss a mark at 0.5.
        if (BossFigure::passes(before, bobPhase, BOB_SOUND_MARK_1)) playBossSound(L"specialForces1", position, 0, 0);
        if (BossFigure::passes(before, bobPhase, BOB_SOUND_MARK_2)) playBossSound(L"specialForces2", position, 0, 0);
        turnHead(delta);
    });
    Enemy::tick(time, delta);
}

void BossSpecialForces::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                            const Vector& hitPosition) {
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    // The flinch needs a finite position, so a refused one ends the handler before it; the enemy's
    // damage handling has already run by then.
    flinch(hitPosition, bDead, FORCES_PLUCK_FROM, FORCES_PLUCK_TO);
}

void BossSpecialForces::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    // Empties the whole layer, so bullets fired by other enemies go too. It is done on every peer,
    // since bullets are part of the game and not just its picture.
    if (OqaBase* bullets = bossLayer(LAYER_ENEMY_BULLETS)) bullets->deleteChildren();
    presentationOnly([&] {
        // Sizes the blast to the body: at a scale of 0.5 the debris range of 200 to 600 becomes
        // 100 to 300, and the flashes shrink from 8 and 6 to 4 and 3. Times, counts and colours do
        // not scale.
        const float s = bodyScale;
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new FlamingDebrisEmitter(nullptr, isHighDetail() ? 5 : 3, FORCES_SMOKE, FORCES_SMOKE,
                                                        FORCES_GREEN, position, position.z, HALF_PI, TWO_PI, 200.0f * s,
                                                        600.0f * s, 0.4f * s, 0.8f * s, 0.5, 0.25, FORCES_GREEN,
                                                        FORCES_FADE_A, FORCES_FADE_B));
        BossFigure::deathFeathers(position, s);
        BossFigure::deathRing(L"ringD:0", position, 500.0f * s, 0.25, 3, FORCES_RING);
        BossFigure::deathFlash(position, 8.0f * s, FORCES_FLASH_1);
        BossFigure::deathFlash(position, 6.0f * s, FORCES_FLASH_2);
        playBossSound(L"explosionFeathers", position, 0.0f, 0.0f);
        playBossSound(L"chickBossDie", position, -0.5f, -0.5f);
        // The shake has the same strength for any body scale and is left out when there is no
        // field.
        if (PlayField* field = playField()) field->shakeCamera(0.05f, 2.0f);
    });
}
