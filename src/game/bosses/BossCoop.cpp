/*
 * Gives the coop boss its body: what it carries, its hit circles, a jelly wobble, the stage drops
 * and the death blast. A hit sets wobble to 1 on presenting peers, and tick runs it down through
 * stretchAt into the scale. What changes play is kept apart from what only shows: stage drops are
 * made on every peer alike from shared draws, the satellite at death by the server alone, while
 * sounds, debris and shake stay inside presentationOnly blocks.
 */
#include "game/bosses/BossCoop.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "fx/SoundGroup.h"
#include "fx/SparkEffect.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/bosses/BossCoopRPCs.h"
#include "game/bosses/BossMoves.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(BossCoop, 0x5e022048u, OQA_PARENT(EnemyGroupDamageStage), OQA_LINK_FACTORY(BossCoop))

namespace {

struct CoopCircle {
    float x, y, radius;
};
constexpr CoopCircle COOP_CIRCLES[] = {
    {15.0f, 0.0f, 70.0f},
    {-60.0f, -80.0f, 50.0f},
};
// The wobble falls from 1 to 0 in half a second through two sine periods.
constexpr float COOP_WOBBLE_DECAY = 2.0f;
constexpr float COOP_WOBBLE_DEPTH = 0.05f;
constexpr float COOP_CRACK_FROM = -0.5f;
constexpr float COOP_CRACK_TO = -0.4f;
// The death's blast.
constexpr uint32_t COOP_DEBRIS_GREY = 0xff404040u;
constexpr uint32_t COOP_RED = 0xff0000ffu;
constexpr uint32_t COOP_YELLOW = 0xff00ffffu;
constexpr int COOP_DEBRIS_PIECES = 4;
constexpr int COOP_SPARKS = 30;
constexpr float COOP_SHAKE_STRENGTH = 0.06f;
constexpr float COOP_SHAKE_SECONDS = 2.5f;

}  // namespace

BossCoop::BossCoop() {
    classprop_numDamageStages = DAMAGE_STAGES;
    points = POINTS;
    resistantMask = RESISTANT_MASK;
    vulnerableMask = VULNERABLE_MASK;
    bCountedInStatistics = true;
    bBlocksWaveEnd = true;
    bDieWhenEmpty = false;
    setCarried(DROP_ATOM, 1, 1.0f);
    setTransform(findSkinResource(L"bossCoop:0"), nullptr, nullptr, nullptr, nullptr);
}

// The sine passes through two periods as w falls from 1 to 0, and its depth shrinks with w. At w 1
// the result is 1; at 0.875 the sine is -1 and the depth 0.04375, giving about 0.956, so a squash
// comes first; at 0.625 it is about 1.031, a stretch; at 0 it is 1 again.
float BossCoop::stretchAt(float w) {
    const float a = COOP_WOBBLE_DEPTH * w;
    return 1.0f + a * std::sin(2.0f * TWO_PI * (w - 1.0f));
}

void BossCoop::construct() { BossCoopConstructRPC::send(this); }

void BossCoop::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    for (const CoopCircle& c : COOP_CIRCLES) CollisionCircle::create(this, Vector(c.x, c.y, 0.0f), c.radius);
}

void BossCoop::tick(double time, double delta) {
    EnemyGroup::tick(time, delta);
    presentationOnly([&] {
        if (wobble <= 0.0f) return;
        // The clamp matters in the last frame: at exactly 0 the stretch is 1, so the scale is back
        // to normal before the check above stops further updates.
        wobble = std::max(0.0f, wobble - COOP_WOBBLE_DECAY * static_cast<float>(delta));
        const float s = stretchAt(wobble);
        // Width times height stays 1, so the body keeps its area while it wobbles.
        scale = Vector(1.0f / s, s, 1.0f);
        updateVisuals();
    });
}

void BossCoop::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    // The stages are handled before the position check, so a refused position costs only the
    // wobble and the sound.
    EnemyGroupDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    // The lethal hit wobbles and cracks too.
    presentationOnly([&] {
        wobble = 1.0f;
        if (SoundGroup* cracks = findSoundGroupResource(L"yolkCracks"))
            playSoundAt(cracks->pick(), hitPosition, COOP_CRACK_FROM, COOP_CRACK_TO);
    });
}

void BossCoop::onDamageStageChanged() {
    PlayField* field = playField();
    if (!field) return;
    // Every peer draws from the shared generator in this order, so the
    // drops are the same objects everywhere.
    field->dropGift(randomGiftType(true));
    field->dropPowerup(nullptr);
    if (damageStage != SATELLITE_STAGE) return;
    const BossField bounds = bossField();
    // This satellite is created on every peer, outside any server block, so it has to follow the
    // two drops above in the same order everywhere.
    const Vector bottomMiddle(0.0f, -bounds.height() / 2.0f, 0.0f);
    createInOrder(Satellite::createByType(randomSatelliteType(true)), field->getLayer(LAYER_SATELLITES),
                  [&](Satellite* s) { SatelliteConstructRPC::send(s, bottomMiddle); });
}

void BossCoop::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    // The field may be missing: then no bullets are cleared, the satellite gets a null layer and
    // the shake is skipped, but the rest still runs.
    PlayField* field = playField();
    if (OqaBase* bullets = field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr) bullets->deleteChildren();
    serverOnly([&] {
        const Vector at = position;
        createInOrder(Satellite::createByType(randomSatelliteType(false)),
                      field ? field->getLayer(LAYER_SATELLITES) : nullptr,
                      [&](Satellite* s) { SatelliteConstructRPC::send(s, at); });
    });
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer()) {
            layer->appendChild(new FlamingDebrisEmitter(nullptr, COOP_DEBRIS_PIECES, COOP_DEBRIS_GREY, COOP_DEBRIS_GREY,
                                                        COOP_RED, position, position.z, HALF_PI, PI, 300.0f, 600.0f,
                                                        0.75f, 1.5f, 0.5, 0.25, COOP_RED, COOP_YELLOW, COOP_YELLOW));
            if (isHighDetail())
                layer->appendChild(new SparkEffect(COOP_SPARKS, 0u, position.x, position.y, position.z, 100.0f, 800.0f,
                                                   HALF_PI, PI, 1.0, 4.0f));
        }
        playBossSound(L"explosionBoss", position, 0.0f, 0.0f);
        if (field) field->shakeCamera(COOP_SHAKE_STRENGTH, COOP_SHAKE_SECONDS);
    });
}
