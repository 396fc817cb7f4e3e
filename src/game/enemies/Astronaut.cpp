/*
 * Runs an enemy whose movement is the same on every peer while its decoration is posed by each
 * client. tick advances the breath phase, derives scale, bob and position from it and the
 * navigator, then poses limbs and side pieces; updateVisuals gives all five parts one matrix. Hits
 * reach tick through two fields, knockBack and shake. The shared random draws in local_construct
 * and local_attack must keep their number and order on every peer, so the feathers use the
 * program's own random source instead.
 */
#include "game/enemies/Astronaut.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "engine/net/NetRandom.h"
#include "fx/BendingQuad.h"
#include "fx/SoundGroup.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/FeatherParticle.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/enemies/AstronautRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/projectiles/BulletBolt3.h"
#include "game/vocabulary/DamageType.h"
#include "game/vocabulary/DropKind.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(Astronaut, 0xa8918f41u, OQA_PARENT(EnemyDamageStage), OQA_LINK_FACTORY(Astronaut))

namespace {
// Stages run from 0 to 4. Another stage needs a new row in the effect table below and, if it
// changes a picture, a new threshold in stageSkinNames.
constexpr int32_t ASTRONAUT_STAGES = 5;
constexpr int32_t ASTRONAUT_HIT_POINTS = 2000;
constexpr int32_t ASTRONAUT_HIT_POINTS_PER_PLANET = 250;
// The limbs sweep 9 pi / 16 from -pi/4 once per breath.
constexpr float ASTRONAUT_LIMB_SWEEP = 1.7671459f;
// Bolts: bytes 0xAARRGGBB.
constexpr uint32_t ASTRONAUT_BOLT_COLOUR = 0xff00ff00u;
constexpr float ASTRONAUT_BOLT_SPEED = 256.0f;

Skin* astronautSkin(const wchar_t* name) { return findGameResource<Skin>(name); }

// A limb: its own bending copy of the limb picture, bending from the middle
// of its left edge.
void makeAstronautLimb(Renderable& limb) {
    const auto* source = findGameResource<Quad>(L"astronaut5:8");
    if (!source) return;
    // Each limb needs a copy because bending changes the quad itself; the shared resource must
    // stay straight. The segment count has to be set before rebuildStrip, which builds the strip
    // from it. The limb owns this copy, unlike the pictures of the body and pieces, which stay
    // shared resources.
    auto* bent = new BendingQuad();
    bent->copyFrom(*source);
    bent->stripPairs = isHighDetail() ? Astronaut::LIMB_SEGMENTS_HIGH : Astronaut::LIMB_SEGMENTS_LOW;
    bent->rebuildStrip();
    bent->setOriginAlignment(4);
    limb.pSkin = bent;
    limb.bOwnsSkin = true;
}

// Sets the skin of a part only when it changes.
void showAstronautSkin(Renderable& part, const wchar_t* name) {
    Skin* skin = astronautSkin(name);
    if (part.pSkin == skin) return;
    part.pSkin = skin;
    part.updateVisuals();
}

// One stage's effect: debris kind, pieces, local point, direction, spread,
// sizes, and the sound's pitch offsets.
struct AstronautStageEffect {
    int kind;
    int pieces;
    float x, y;
    float direction, spread;
    float sizeFrom, sizeTo;
    const wchar_t* sound;
    // True looks the name up as a SoundGroup and lets it pick one; false takes the name as a
    // single Sound.
    bool bGroup;
    float pitchFrom, pitchTo;
};
// Indexed by damage stage. Row 0 is a placeholder, as onDamageStageChanged returns before reading
// it. Rows 2 and 3 throw their debris from opposite sides, at the stages where pieceA and pieceB
// change their pictures.
const AstronautStageEffect ASTRONAUT_STAGE_EFFECTS[ASTRONAUT_STAGES] = {
    {0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, false, 0.0f, 0.0f},
    {DebrisEmitter::KIND_GLASS, 8, 0.0f, 20.0f, HALF_PI, PI, 0.5f, 1.0f, L"glassShatterLight", false, -0.1f, 0.1f},
    {DebrisEmitter::KIND_MIXED_METAL, 5, -20.0f, -40.0f, 1.25f * PI, PI, 0.35f, 0.75f, L"explosionMetals", true, -0.1f, 0.1f},
    {DebrisEmitter::KIND_MIXED_METAL, 5, 20.0f, -40.0f, -QUARTER_PI, PI, 0.35f, 0.75f, L"explosionMetals", true, -0.1f, 0.1f},
    {DebrisEmitter::KIND_MIXED_METAL, 10, 0.0f, 0.0f, 0.0f, TWO_PI, 0.5f, 1.0f, L"explosionMetals", true, -0.1f, -0.1f},
};
}  // namespace

Astronaut::Astronaut() {
    bMayCarryKey = true;
    keyGlowSize = 300.0f;
    classprop_numDamageStages = ASTRONAUT_STAGES;
    maxDamagePerHit = 1000;
    setAutofire(3, 0, 1.0, 5.0, 0.0, 0.25);
    points = 20000;
    resistantMask = DAMAGE_CORN;
    vulnerableMask = 0;
    setCarried(DROP_ATOM, 1, 0.1f);
    setCarried(DROP_GIFT, 1, 0.1f);
    setCarried(DROP_FOOD9, 1, 0.025f);
    setCarried(DROP_FOOD8, 1, 1.0f / 30.0f);
    setCarried(DROP_FOOD7, 1, 0.05f);
    setCarried(DROP_RANDOM_FOOD, 1, 0.1f);
    setCarried(DROP_FOOD0, 5, 1.0f);
    // This peer's own until local_construct draws the shared one.
    breathPhase = programRandomFraction();
    body.pSkin = astronautSkin(L"astronaut5:0");
    makeAstronautLimb(limbMirrored);
    makeAstronautLimb(limb);
    limbMirrored.scale = Vector(-1.0f, 1.0f, 1.0f);
    pieceA.pSkin = astronautSkin(L"astronaut5:3");
    pieceB.pSkin = astronautSkin(L"astronaut5:4");
    // Comes after the parts have their skins, so they start out in the astronaut's frame before
    // the first tick.
    updateVisuals();
}

void Astronaut::construct() { AstronautConstructRPC::send(this); }

void Astronaut::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    maxHitPoints = scaleByPlanet(from, ASTRONAUT_HIT_POINTS, ASTRONAUT_HIT_POINTS_PER_PLANET);
    EnemySetHitPointsRPC::send(this, maxHitPoints, -1);
    // Replaces the constructor's local value, so that scale and bob, which follow from the phase,
    // agree between peers.
    breathPhase = enemySharedRandom(from).getF(1.0f);
    CollisionCircle::create(this, Vector(0.0f, -10.0f, 0.0f), 25.0f);
    CollisionCircle::create(this, Vector(0.0f, 28.0f, 0.0f), 16.0f);
}

// --- Breath, pose and drawing -----------------------------------------------------------

float Astronaut::limbAngle(float phase, float shakeAmount, double time) {
    // At full shake the limbs swing 0.25 radians either way, about ten times a second.
    const float tremble = shakeAmount * 0.25f * static_cast<float>(std::cos(64.0 * time));
    // Without a tremble, phase 0 gives 1.767 - 0.785 = 0.98 radians and phase 0.5 gives -0.785.
    return tremble + (0.5f + 0.5f * std::cos(TWO_PI * phase)) * ASTRONAUT_LIMB_SWEEP - QUARTER_PI;
}

void Astronaut::tick(double time, double delta) {
    const float dt = static_cast<float>(delta);
    Navigator* nav = navigator.get();
    if (nav) nav->tick(time, delta);
    // The phase advances even without a navigator, so the limbs keep moving while the body holds
    // its place.
    breathPhase = std::fmod(breathPhase + dt, 1.0f);
    if (nav) {
        const float breath = std::cos(TWO_PI * breathPhase);
        // Squash and stretch that keeps the area.
        const float sx = 1.0f + breath / 32.0f;
        // At phase 0 the body is 1.031 wide and 0.970 high; at phase 0.5 it is 0.969 wide and
        // 1.032 high.
        const Vector size(sx, 1.0f / sx, 1.0f);
        const float facing = nav->getFacing();
        // The bob along the up axis.
        const float bob = -4.0f * breath;
        // Built anew from the path position each tick, so bob and push never add up and the
        // astronaut returns to its path.
        const Vector where = nav->position + knockBack.value +
                             Vector(std::cos(facing + HALF_PI) * bob, std::sin(facing + HALF_PI) * bob, 0.0f);
        const Vector turn(0.0f, 0.0f, facing);
        setTransform(nullptr, &where, &turn, &size, nullptr);
    }
    clientOnly([&] {
        const float a = limbAngle(breathPhase, shake, time);
        for (Renderable* part : {&limbMirrored, &limb}) {
            // The cast yields null for a limb left without a bending skin, which is then not bent.
            if (auto* bent = dynamic_cast<BendingQuad*>(part->pSkin)) bent->setBendAngle(a);
            part->updateVisuals();
        }
        // The pieces turn in opposite directions by an eighth of the limb angle, about 0.12
        // radians at phase 0.
        pieceA.rotation.z = -a / 8.0f;
        pieceA.updateVisuals();
        pieceB.rotation.z = a / 8.0f;
        pieceB.updateVisuals();
        // A full shake dies down in half a second.
        shake = std::max(0.0f, shake - 2.0f * dt);
    });
    // Advanced after the pose has used it, so the first tick after a hit shows the push before any
    // easing.
    knockBack.tick(time, delta);
    Enemy::tick(time, delta);
}

Matrix Astronaut::partsMatrix() {
    Matrix m = postXform;
    applyXform(&m);
    return m;
}

void Astronaut::updateVisuals() {
    EnemyDamageStage::updateVisuals();
    const Matrix m = partsMatrix();
    for (Renderable* part : {&body, &limbMirrored, &limb, &pieceA, &pieceB}) part->setMatrix(m);
    // Here just the body is refreshed. Limbs and pieces receive the matrix now but are refreshed
    // in tick, after their bend or rotation has been set.
    body.updateVisuals();
}

void Astronaut::render() {
    limbMirrored.render();
    limb.render();
    pieceA.render();
    pieceB.render();
    // The body covers the limbs.
    body.render();
    Enemy::render();
}

// --- Damage stages ----------------------------------------------------------------------

void Astronaut::stageSkinNames(int32_t stage, const wchar_t** bodyName, const wchar_t** pieceAName,
                               const wchar_t** pieceBName) {
    *bodyName = stage >= 4 ? L"astronaut5:2" : stage >= 1 ? L"astronaut5:1" : L"astronaut5:0";
    *pieceAName = stage >= 2 ? L"astronaut5:5" : L"astronaut5:3";
    *pieceBName = stage >= 3 ? L"astronaut5:6" : L"astronaut5:4";
}

void Astronaut::showDamageStage() {
    const wchar_t* names[3] = {};
    // The names depend on the stage alone, with thresholds that add up, so a jump over stages
    // still ends with the right pictures: stage 3 gives body 1, pieceA 5 and pieceB 6.
    stageSkinNames(damageStage, &names[0], &names[1], &names[2]);
    showAstronautSkin(body, names[0]);
    showAstronautSkin(pieceA, names[1]);
    showAstronautSkin(pieceB, names[2]);
}

void Astronaut::onDamageStageChanged() {
    // Keeps the index inside the table and skips stage 0, the undamaged state.
    if (damageStage < 1 || damageStage >= ASTRONAUT_STAGES) return;
    const AstronautStageEffect& e = ASTRONAUT_STAGE_EFFECTS[damageStage];
    presentationOnly([&] {
        OqaBase* layer = enemyEffectsLayer();
        // Low detail or a missing layer drops the debris but not the sound below.
        if (layer && isHighDetail()) {
            // The table's point is in the astronaut's own frame; the matrix carries it to where
            // that spot is now, with turn, squash and bob included.
            const Vector at = transformPoint(Vector(e.x, e.y, 0.0f), partsMatrix());
            layer->appendChild(new DebrisEmitter(e.kind, e.pieces, true, at, at.z, e.direction, e.spread, 100.0f,
                                                 300.0f, e.sizeFrom, e.sizeTo, 1.0, 0.0));
        }
        Sound* sound = nullptr;
        if (e.bGroup) {
            if (SoundGroup* group = findSoundGroupResource(e.sound)) sound = group->pick();
        } else {
            sound = findSoundResource(e.sound);
        }
        if (sound) playSoundAt(sound, position, e.pitchFrom, e.pitchTo);
    });
}

// --- Hits, death and bolts --------------------------------------------------------------

void Astronaut::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    // Runs before the position is tested, so a hit with an unusable position still counts as
    // damage and loses just its push, tremble and sound.
    EnemyDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    // A value that is not finite would pass through knockBack into the astronaut's position.
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    if (!bDead) {
        // A jump away from the hit, easing back within a quarter second.
        const float k = enemyKnockBack(attacker, KNOCK_BACK);
        const Vector away = normalizeVector(position - hitPosition);
        // The push starts at its full length and the target of zero brings it back. A new hit
        // replaces what is left of the old push instead of adding to it.
        knockBack.setValue(Vector(away.x * k, away.y * k, away.z * k));
        knockBack.setTarget(Vector(0.0f, 0.0f, 0.0f));
    }
    // Set for a killing hit too, unlike the push and the pluck.
    clientOnly([&] { shake = 1.0f; });
    if (!bDead)
        presentationOnly([&] {
            if (SoundGroup* plucks = findSoundGroupResource(L"razizorPlucks"))
                playSoundAt(plucks->pick(), hitPosition, -0.25f, -0.1f);
        });
}

void Astronaut::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        // Without a layer just the debris and feathers are left out; the bang and the camera shake
        // still happen.
        if (OqaBase* layer = enemyEffectsLayer()) {
            layer->appendChild(new FlamingDebrisEmitter(findTextureResource(L"debrisPanel"), 3, 0u, 0u, 0xff808080u,
                                                        position, position.z, HALF_PI, 1.5f * PI, 100.0f, 300.0f,
                                                        0.35f, 0.75f, 1.5, 0.25, 0xff808080u, 0x80ffffffu,
                                                        0x00ffffffu));
            if (isHighDetail())
                for (int i = 0; i < 5; ++i) {
                    // Feathers are decoration on one client, so their angles may differ between
                    // peers. A shared draw here would put the peers' random sequences out of step,
                    // because this block does not run on all of them.
                    const float angle = TWO_PI * programRandomFraction();
                    const float distance = 50.0f + 50.0f * programRandomFraction();
                    layer->appendChild(new FeatherParticle(3, position, position.z, angle, distance));
                }
        }
        if (Sound* bang = findSoundResource(L"explosionMedium")) playSoundAt(bang, position, 0.0f, 0.0f);
        if (PlayField* field = playField()) field->shakeCamera(0.05f, 1.0f);
    });
}

void Astronaut::local_attack(ReceivedPacket* from, const Vector& where, int32_t) {
    if (!acceptFinite(from, where, L"An attack position")) return;
    // Drawn on every peer alike, whatever else happens.
    const float angle = enemySharedRandom(from).getF(TWO_PI);
    PlayField* field = playField();
    if (!field) return;
    createInOrder(new BulletBolt3(), field->getLayer(LAYER_ENEMY_BULLETS), [&](BulletBolt3* bolt) {
        // Angle, start and speed are the same for every peer, so each one creates its own bolt on
        // the same course.
        bolt->construct(ASTRONAUT_BOLT_COLOUR, where, where.z, angle, ASTRONAUT_BOLT_SPEED, 1.0f);
    });
    presentationOnly([&] {
        if (Sound* zap = findSoundResource(L"zap8")) playSoundAt(zap, where, 0.0f, 0.0f);
    });
}
