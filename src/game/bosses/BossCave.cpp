/*
 * Runs a boss whose body is a mesh reshaped on every client tick by travelling pulses and by rings
 * spreading from its top edge. tick first advances the pulses and the ring phase, then shapeBody
 * rebuilds the whole mesh from them, so no deformation is kept between frames. Hits, damage stages
 * and death arrive through the handlers at the end, which add sounds, a gift and, on the server, a
 * satellite. The engine loop starts after replication, follows the boss in tick and stops at
 * death.
 */
#include "game/bosses/BossCave.h"

#include <cmath>

#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "fx/SoundGroup.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/bosses/BossCavePulse.h"
#include "game/bosses/BossCaveRPCs.h"
#include "game/bosses/BossMoves.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/paths/MeshSkin.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(BossCave, 0x5e01e596u, OQA_PARENT(EnemyGroupDamageStage), OQA_LINK_FACTORY(BossCave))

namespace {

struct CaveCircle {
    float x, y, radius;
};
// Offsets from the boss and radii. The centres lie about 108 apart and the radii add up to 130, so
// the circles overlap and leave no gap between them.
constexpr CaveCircle CAVE_CIRCLES[] = {
    {35.0f, 0.0f, 80.0f},
    {-65.0f, 40.0f, 50.0f},
};
constexpr double CAVE_ENGINE_FADE_IN = 1.0;
// A pulse's bulge and sideways push.
constexpr float CAVE_PULSE_WIDTH = 0.5f;
constexpr float CAVE_PULSE_SHIFT = 0.1f;
// The rings: amplitude 6, wavelength 50, pushing outwards only.
constexpr int32_t CAVE_RING_OUTWARDS = 1;
constexpr float CAVE_RING_AMPLITUDE = 6.0f;
constexpr float CAVE_RING_WAVELENGTH = 50.0f;
// Keypad alignment: the middle of the top edge.
constexpr unsigned CAVE_ALIGN_TOP = 8;
constexpr float CAVE_PULSE_PITCH = -0.5f;
constexpr float CAVE_SQUISH_PITCH = 0.25f;
// The death's debris, in the renderable's byte order.
constexpr uint32_t CAVE_DEBRIS_RED = 0xff0000c0u;
constexpr uint32_t CAVE_DEBRIS_ORANGE = 0xff0040ffu;
constexpr float CAVE_SHAKE_STRENGTH = 0.12f;
constexpr float CAVE_SHAKE_SECONDS = 2.5f;

}  // namespace

BossCave::BossCave() {
    classprop_numDamageStages = DAMAGE_STAGES;
    points = POINTS;
    vulnerableMask = VULNERABLE_MASK;
    bCountedInStatistics = true;
    bBlocksWaveEnd = true;
    bDieWhenEmpty = false;
    setCarried(DROP_RANDOM_COIN, COINS, 1.0f);
    pBodyQuad = findGameResource<Quad>(L"bossCave:0");
    // The mesh is made even when the picture is not found, since bodyMesh and shapeBody use it
    // without a null check.
    auto* mesh = new MeshSkin();
    mesh->init(BODY_KNOTS, BODY_KNOTS);
    if (pBodyQuad) mesh->setFromQuad(pBodyQuad, false, false, false);
    pSkin = mesh;
    bOwnsSkin = true;
    // Gives the mesh its first layout and indices; the list of pulses is still empty, so only the
    // rings act on it.
    shapeBody();
    updateVisuals();
}

// Valid as long as pSkin stays the mesh from the constructor; replacing the skin would break this
// cast.
MeshSkin* BossCave::bodyMesh() const { return static_cast<MeshSkin*>(pSkin); }

int32_t BossCave::livePulses() const {
    int32_t n = 0;
    for (BasicLink* l = pulses.firstChild; l; l = l->next) n += isLive(l) ? 1 : 0;
    return n;
}

// --- Construction ----------------------------------------------------------------

void BossCave::construct() { BossCaveConstructRPC::send(this); }

void BossCave::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    for (const CaveCircle& c : CAVE_CIRCLES) CollisionCircle::create(this, Vector(c.x, c.y, 0.0f), c.radius);
}

// --- Frame -------------------------------------------------------------------------

void BossCave::advancePulses(double delta, bool bMoving) {
    // Standing still stops new pulses from starting, while those under way go on moving below.
    if (bMoving) {
        pulseTimer += delta;
        if (pulseTimer > PULSE_GAP) {
            // Restarts from 0 and drops the overshoot, so one call starts one pulse at most,
            // however long the delta.
            pulseTimer = 0.0;
            // The direction is handed over at birth; shapeBody later asks the pulse, so a change
            // of bPulsesReversed leaves running pulses as they are.
            pulses.appendChild(new BossCavePulse(bPulsesReversed));
            playBossSound(L"vasePolypSpawn", position, CAVE_PULSE_PITCH, CAVE_PULSE_PITCH);
        }
    }
    for (BasicLink* l = pulses.firstChild; l; l = l->next)
        if (isLive(l)) static_cast<BossCavePulse*>(l)->advance(delta);
    // A second pass, so that a pulse which asks to go while advancing is removed in the same call.
    for (BasicLink* l = pulses.firstChild; l;) {
        // Read before the delete, which takes the link with it.
        BasicLink* next = l->next;
        if (l->bDestroyRequested) delete static_cast<BossCavePulse*>(l);
        l = next;
    }
}

void BossCave::shapeBody() {
    MeshSkin* mesh = bodyMesh();
    // Back to neutral first; otherwise each frame's bulges and shifts would pile up on those of
    // the frame before.
    mesh->setAllColumnScales(1.0f);
    mesh->clearColumnOffsets();
    for (BasicLink* l = pulses.firstChild; l; l = l->next) {
        if (!isLive(l)) continue;
        const auto* p = static_cast<const BossCavePulse*>(l);
        const float c = p->centre();
        mesh->applyBulge(c, CAVE_PULSE_WIDTH, p->amplitude, 0.0f, 0.0f, 0.0f, 0.0f);
        mesh->applyShift(c, CAVE_PULSE_WIDTH, p->bReversed ? -CAVE_PULSE_SHIFT : CAVE_PULSE_SHIFT, 0.0f, 0.0f, 0.0f,
                         0.0f);
    }
    // The order matters: column scales and offsets are set before the layout, and the wave then
    // moves the points that were laid out.
    mesh->layoutRectangle(-1.0f, -1.0f);
    // Half the height puts the centre of the rings on the top edge: a picture 200 high gives 100.
    const float top = pBodyQuad ? pBodyQuad->size.height / 2.0f : 0.0f;
    // A phase of 0.25 is a quarter turn. Phases 0 and 1 give the same angle up to a full turn, so
    // the wrap in tick does not show.
    mesh->applyRadialWave(CAVE_RING_OUTWARDS, MeshSkin::Pair{0.0f, top}, 0.0f, TWO_PI * wavePhase, CAVE_RING_AMPLITUDE,
                          CAVE_RING_WAVELENGTH, 0.0f);
    mesh->setOriginAlignment(CAVE_ALIGN_TOP);
    mesh->buildStripIndices();
}

void BossCave::tick(double time, double delta) {
    EnemyGroup::tick(time, delta);
    clientOnly([&] {
        // New pulses start only while the boss's queue holds something.
        advancePulses(delta, !bossQueueEmpty(this));
        // Keeps the fraction alone: 0.9 plus a delta of 0.3 gives 0.2.
        float phase = static_cast<float>(std::fmod(static_cast<double>(wavePhase) + delta, 1.0));
        // fmod keeps the sign of its first argument, so a result of -0.25 is brought to 0.75.
        if (phase < 0.0f) phase += 1.0f;
        // Narrowing to float or the addition above can round a value just under 1 up to 1.0, which
        // would leave the range [0, 1).
        wavePhase = phase >= 1.0f ? 0.0f : phase;
        shapeBody();
        updateVisuals();
        engineSound.setPosition(true, position);
    });
}

void BossCave::netPostReplicate() {
    EnemyGroupDamageStage::netPostReplicate();
    presentationOnly([&] {
        if (Sound* engine = findSoundResource(L"engineJellyfish"))
            engineSound.playFirstTime(engine, position, 1.0f, 1.0f, CAVE_ENGINE_FADE_IN);
    });
}

// --- Hits and death ----------------------------------------------------------------

void BossCave::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    EnemyGroupDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    // The killing hit makes no squish, as local_onDeath has its own sound. The position came with
    // the call, so it must be finite before a sound is placed there.
    if (bDead || !acceptFinite(from, hitPosition, L"A hit position")) return;
    presentationOnly([&] {
        if (SoundGroup* squishes = findSoundGroupResource(L"impactSquishes"))
            if (Sound* squish = squishes->pick()) playSoundAt(squish, hitPosition, -CAVE_SQUISH_PITCH, CAVE_SQUISH_PITCH);
    });
}

// Must stay outside serverOnly and clientOnly: a draw made on one side alone would put the shared
// generator out of step.
void BossCave::onDamageStageChanged() {
    // Every peer draws from the shared generator: the same gift everywhere.
    if (PlayField* field = playField()) field->dropGift(randomGiftType(true));
}

void BossCave::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    // The engine falls silent with the boss, not when the object goes.
    engineSound.stop(LoopingSound::HANDOVER_FADE);
    // Outside the blocks below, so each peer clears its own layer of enemy bullets.
    if (OqaBase* bullets = bossLayer(LAYER_ENEMY_BULLETS)) bullets->deleteChildren();
    serverOnly([&] {
        // From the program-wide generator: only the server draws it.
        const Vector at = position;
        // The satellite's type is drawn on the server alone; its construct record carries the
        // place where the boss died.
        createInOrder(Satellite::createByType(randomSatelliteType(false)), bossLayer(LAYER_SATELLITES),
                      [&](Satellite* s) { SatelliteConstructRPC::send(s, at); });
    });
    presentationOnly([&] {
        // Without an effects layer just the debris is left out; the sound and the shake do not
        // depend on it.
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new FlamingDebrisEmitter(nullptr, 4, 0u, 0u, CAVE_DEBRIS_RED, position, position.z,
                                                        HALF_PI, 1.5f * PI, 300.0f, 600.0f, 0.75f, 1.5f, 0.5, 0.25,
                                                        CAVE_DEBRIS_RED, CAVE_DEBRIS_ORANGE, CAVE_DEBRIS_ORANGE));
        playBossSound(L"explosionBoss", position, 0.0f, 0.0f);
        if (PlayField* field = playField()) field->shakeCamera(CAVE_SHAKE_STRENGTH, CAVE_SHAKE_SECONDS);
    });
}
