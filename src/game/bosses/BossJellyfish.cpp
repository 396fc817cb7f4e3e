/*
 * Builds and runs the body that the boss's tentacles hang from. The constructor makes the bell's
 * mesh, and the set-up call adds the parts container and the hit circles, which a derived fight
 * can then build upon. Each tick hands the boss's matrix to the parts, runs the group's tick,
 * advances the pulse on clients and reshapes the bell. Parts and bell take their matrix from the
 * same function, which keeps them together. Death stops the hum and clears the bullets, after
 * which the server alone picks and sends the satellite.
 */
#include "game/bosses/BossJellyfish.h"

#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "fx/SoundGroup.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/bosses/BossMoves.h"
#include "game/bosses/BossJellyfishRPCs.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/paths/MeshSkin.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(BossJellyfish, 0xc9a24c41u, OQA_PARENT(EnemyGroup), OQA_LINK_FACTORY(BossJellyfish))

namespace {

// A hit circle in the boss's own frame, with the factor applied to damage taken through it.
struct JellyfishCircle {
    float x, y, radius, factor;
};
// The large circle ends at x = 80 and the small one spans 78 to 118, so the two barely overlap and
// the weak spot sticks out on the +x side.
constexpr JellyfishCircle JELLYFISH_CIRCLES[] = {
    {-10.0f, 0.0f, 90.0f, 1.0f},
    {98.0f, 8.0f, 20.0f, 1.25f},
};
constexpr int32_t JELLYFISH_COINS = 10;
// Debug bit that draws the bell translucent.
constexpr int JELLYFISH_DEBUG_TRANSLUCENT = 0x100;
constexpr double JELLYFISH_ENGINE_FADE_IN = 1.0;
// The bell's bulges: width, bulge, shift and the fade-out window.
constexpr float BELL_BUMP_WIDTH = 1.0f;
constexpr float BELL_BUMP_BULGE = 0.1f;
constexpr float BELL_BUMP_SHIFT = -0.05f;
constexpr float BELL_FADE_FROM = 0.5f;
constexpr float BELL_FADE_TO = 0.75f;
// Keypad alignment: the middle.
constexpr unsigned BELL_ALIGN_CENTRE = 5;
// The death's debris and bubbles.
constexpr uint32_t JELLYFISH_DEBRIS_PINK = 0xffff0080u;
constexpr uint32_t JELLYFISH_DEBRIS_VIOLET = 0xff9864c6u;
constexpr int32_t JELLYFISH_DEATH_BUBBLES = 100;

}  // namespace

BossJellyfish::BossJellyfish() {
    bCountedInStatistics = true;
    bBlocksWaveEnd = true;
    bDieWhenEmpty = false;
    // The tentacles lie beneath the bell.
    bRenderChildrenFirst = true;
    points = POINTS;
    vulnerableMask = VULNERABLE_MASK;
    setCarried(DROP_ATOM, 1, 1.0f);
    setCarried(DROP_RANDOM_COIN, JELLYFISH_COINS, 1.0f);
    auto* mesh = new MeshSkin();
    // The lattice is set up even when the quad is not found, because pulse() uses the mesh without
    // a null check.
    mesh->init(BODY_COLUMNS, BODY_ROWS);
    if (const Quad* quad = findGameResource<Quad>(L"bossJellyfish:0")) mesh->setFromQuad(quad, false, false, false);
    body.pSkin = mesh;
    // The body now owns the mesh, so nothing else may delete it.
    body.bOwnsSkin = true;
    // Alpha 0x40 is 64 of 255, about a quarter opaque.
    if (OQA && (OQA->debugLevel & JELLYFISH_DEBUG_TRANSLUCENT)) body.color = (body.color & 0x00ffffffu) | 0x40000000u;
    // Shapes the bell once for phase 0, so it has a valid form before the first tick. This has to
    // follow the assignment of body.pSkin.
    pulse();
}

BossJellyfish::~BossJellyfish() { pParts.set(nullptr); }

// The unchecked cast holds only as long as body.pSkin is the MeshSkin from the constructor; a skin
// of another type there would be undefined behaviour.
MeshSkin* BossJellyfish::bodyMesh() const { return static_cast<MeshSkin*>(body.pSkin); }

// Works for negative input too: 1.25 gives 0.25 and -0.25 gives 0.75, which pulse() needs when it
// steps half a cycle back.
float BossJellyfish::wrapUnit(float x) {
    const float f = x - std::floor(x);
    // A tiny negative x rounds up to 1.
    return f >= 1.0f ? 0.0f : f;
}

Matrix BossJellyfish::worldMatrix() {
    // A copy, so that applying the transform does not alter postXform itself.
    Matrix world = postXform;
    applyXform(&world);
    return world;
}

// --- Construction ----------------------------------------------------------------

void BossJellyfish::construct() { BossJellyfishConstructRPC::send(this); }

void BossJellyfish::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    // Made before this call returns, because a derived class parents its tentacles to it right
    // afterwards.
    pParts.set(registerInOrder(new OqaBase(), this));
    for (const JellyfishCircle& c : JELLYFISH_CIRCLES)
        CollisionCircle::create(this, Vector(c.x, c.y, 0.0f), c.radius, [&](CollisionCircle* circle) {
            // A factor of 1 is not sent, so just the small circle causes this call.
            if (c.factor != 1.0f) CircleSetDamageFactorRPC::send(circle, c.factor);
        });
}

// --- Frame -------------------------------------------------------------------------

void BossJellyfish::pulse() {
    // Each centre runs from 1.5 down towards -0.5 over a cycle of 4 s, then jumps back. At phase 0
    // the centres are 1.5 and 0.5; at phase 0.25 they are 1 and 0. With two of them half a cycle
    // apart, a bulge passes every 2 s.
    const float c1 = 2.0f * (1.0f - wrapUnit(pulsePhase)) - 0.5f;
    const float c2 = 2.0f * (1.0f - wrapUnit(pulsePhase - 0.5f)) - 0.5f;
    MeshSkin* mesh = bodyMesh();
    // Clears the last frame's shape first; both bumps are then applied on top of each other, and
    // without the reset they would pile up from frame to frame.
    mesh->setAllColumnScales(1.0f);
    mesh->clearColumnOffsets();
    for (float c : {c1, c2}) {
        mesh->applyBulge(c, BELL_BUMP_WIDTH, BELL_BUMP_BULGE, 0.0f, 0.0f, BELL_FADE_FROM, BELL_FADE_TO);
        mesh->applyShift(c, BELL_BUMP_WIDTH, BELL_BUMP_SHIFT, 0.0f, 0.0f, BELL_FADE_FROM, BELL_FADE_TO);
    }
    mesh->layoutRectangle(-1.0f, -1.0f);
    mesh->setOriginAlignment(BELL_ALIGN_CENTRE);
    mesh->buildStripIndices();
}

void BossJellyfish::carryParts() {
    if (OqaBase* parts = pParts.get()) {
        const Matrix world = worldMatrix();
        // Children already on their way out are skipped, and so are those that are not Renderable
        // and have no matrix to set.
        for (BasicLink* l = parts->firstChild; l; l = l->next)
            if (isLive(l))
                if (auto* part = dynamic_cast<Renderable*>(static_cast<OqaBase*>(l))) part->setMatrix(world);
    }
}

// Places everything again without advancing the phase, so repeated calls within a frame do no
// harm.
void BossJellyfish::updateLook() {
    carryParts();
    showBody();
}

void BossJellyfish::showBody() {
    clientOnly([&] {
        body.setMatrix(worldMatrix());
        pulse();
    });
}

void BossJellyfish::tick(double time, double delta) {
    // The parts get their matrix before the group's tick, so whatever runs inside it finds them
    // placed. The bell is placed afterwards.
    carryParts();
    EnemyGroup::tick(time, delta);
    clientOnly([&] {
        // The wrap also copes with a long frame: a delta of 5 s adds 1.25 cycles and leaves the
        // phase 0.25 further on.
        pulsePhase = wrapUnit(static_cast<float>(static_cast<double>(pulsePhase) + PULSE_RATE * delta));
        engineSound.setPosition(true, position);
    });
    showBody();
}

void BossJellyfish::render() {
    EnemyGroup::render();
    // A hidden boss hides its bell too.
    if (!bHidden) body.render();
}

void BossJellyfish::netSerializeState(Packet& packet) {
    EnemyGroup::netSerializeState(packet);
    // Read into a local and stored only after the class check. The comparison is exact, so even a
    // derived class is refused, while null passes and leaves carryParts() with nothing to do.
    OqaBase* parts = pParts.get();
    packet.doPointer2(&parts);
    if (packet.bWriting || packet.hasError()) return;
    // Only the plain container the boss made.
    if (parts && parts->getRuntimeClass() != &OqaBase::classRecord) {
        packet.setError(L"Pointer to an object of the wrong class.");
        return;
    }
    pParts.set(parts);
}

void BossJellyfish::netPostReplicate() {
    EnemyGroup::netPostReplicate();
    presentationOnly([&] {
        if (Sound* engine = findSoundResource(L"engineJellyfish"))
            engineSound.playFirstTime(engine, position, 1.0f, 1.0f, JELLYFISH_ENGINE_FADE_IN);
    });
}

// --- Hits and death ----------------------------------------------------------------

void BossJellyfish::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                        const Vector& hitPosition) {
    EnemyGroup::local_onDamageTaken(from, attacker, bDead, hitPosition);
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    // A killing hit makes no squish because local_onDeath plays the explosion instead.
    presentationOnly([&] {
        if (bDead) return;
        if (SoundGroup* squishes = findSoundGroupResource(L"impactSquishes"))
            if (Sound* squish = squishes->pick()) playSoundAt(squish, hitPosition, -0.5f, -0.25f);
    });
}

void BossJellyfish::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    // The engine falls silent with the boss, not when the object goes.
    engineSound.stop(LoopingSound::HANDOVER_FADE);
    // Outside the server's block, so each peer that runs this handler empties its own bullet
    // layer.
    if (OqaBase* bullets = bossLayer(LAYER_ENEMY_BULLETS)) bullets->deleteChildren();
    serverOnly([&] {
        // From the program-wide generator: only the server draws it.
        const Vector at = position;
        createInOrder(Satellite::createByType(randomSatelliteType(false)), bossLayer(LAYER_SATELLITES),
                      [&](Satellite* s) { SatelliteConstructRPC::send(s, at); });
    });
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer()) {
            layer->appendChild(new FlamingDebrisEmitter(nullptr, 4, 0u, 0u, JELLYFISH_DEBRIS_PINK, position,
                                                        position.z, HALF_PI, 1.5f * PI, 300.0f, 600.0f, 0.75f, 1.5f,
                                                        0.5, 0.25, JELLYFISH_DEBRIS_PINK, JELLYFISH_DEBRIS_VIOLET,
                                                        JELLYFISH_DEBRIS_VIOLET));
            layer->appendChild(new AirBubbleEmitter(JELLYFISH_DEATH_BUBBLES, 0xffffffffu, position, position.z, 10.0f,
                                                    500.0f, 0.0f, TWO_PI, 3.0, 10.0, 4.0f, 20.0f));
        }
        playBossSound(L"explosionUnderwaterLarge", position, 0.0f, 0.0f);
        if (PlayField* field = playField()) field->shakeCamera(0.06f, 2.5f);
    });
}
