/*
 * Runs the crab boss's body as seen on each peer: five plates and the arms are placed from one
 * world matrix, the plates' pictures follow the damage stage, and stage changes and death set off
 * drops and effects. The base classes do the counting of hits and stages; the overrides here call
 * them first and then add their own part. Gameplay results such as drops are created inside
 * serverOnly blocks, while pictures, sounds and camera shakes sit inside presentationOnly blocks.
 * The plates are plain members rather than children, so placing, refreshing and drawing them has
 * to be done by hand.
 */
#include "game/bosses/BossCrab5.h"

#include <string>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "fx/ExplosionEffect.h"
#include "fx/SoundGroup.h"
#include "game/bosses/BossCrab5RPCs.h"
#include "game/bosses/BossMoves.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleAtomRPCs.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/collectibles/CollectibleGiftRPCs.h"
#include "game/effects/DebrisEmitter.h"
#include "game/effects/FlamingDebrisEmitter.h"
#include "game/effects/SpriteBurstEmitter.h"
#include "game/effects/VentEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(BossCrab5, 0x1e479144u, OQA_PARENT(EnemyGroupDamageStage), OQA_LINK_FACTORY(BossCrab5))

namespace {

// Per part and stage 0 to 4: the frame of "bossCrab5Body".
constexpr int CRAB_PLATE_FRAMES[BossCrab5::PARTS][BossCrab5::DAMAGE_STAGES] = {
    {0, 0, 0, 0, 0}, {1, 1, 1, 5, 5}, {2, 2, 6, 6, 6}, {3, 7, 7, 7, 7}, {4, 4, 4, 4, 8},
};
// Where each stage's plate breaks, off the boss's place (stage 0 breaks none).
constexpr float CRAB_BREAK_X[BossCrab5::DAMAGE_STAGES] = {0.0f, -90.0f, 70.0f, -70.0f, 90.0f};
constexpr float CRAB_BREAK_Y[BossCrab5::DAMAGE_STAGES] = {0.0f, 65.0f, 80.0f, 80.0f, 65.0f};
// Debug bit that draws the shell translucent.
constexpr int CRAB_DEBUG_TRANSLUCENT = 0x100;
constexpr double CRAB_ENGINE_FADE_IN = 1.0;

// The frame number becomes part of the resource name, so frame 7 looks up "bossCrab5Body:7".
Skin* crabPlateSkin(int frame) {
    const std::wstring name = L"bossCrab5Body:" + std::to_wstring(frame);
    return findSkinResource(name.c_str());
}

}  // namespace

// Only plate 0 gets a picture here; showDamageStage gives the other four theirs.
BossCrab5::BossCrab5() {
    classprop_numDamageStages = DAMAGE_STAGES;
    points = POINTS;
    resistantMask = RESISTANT_MASK;
    vulnerableMask = VULNERABLE_MASK;
    bCountedInStatistics = true;
    bDieWhenEmpty = false;
    setCarried(DROP_ATOM, 1, 1.0f);
    setCarried(DROP_RANDOM_COIN, COINS, 1.0f);
    setScale(SCALE);
    bodyParts[0].setTransform(crabPlateSkin(0), nullptr, nullptr, nullptr, nullptr);
    // The tint swaps the top byte for 0x40 and keeps the lower 24 bits, so 0xffffffff becomes
    // 0x40ffffff. It touches plate 0 alone.
    if (OQA && (OQA->debugLevel & CRAB_DEBUG_TRANSLUCENT))
        bodyParts[0].color = (bodyParts[0].color & 0x00ffffffu) | 0x40000000u;
}

BossCrab5::~BossCrab5() = default;

// The stage is clamped to 0 to 4, so part 2 at stage 9 reads the last entry of its row and gives
// frame 6. A part outside the table gives frame 0.
int BossCrab5::plateFrame(int part, int32_t stage) {
    if (part < 0 || part >= PARTS) return 0;
    const int32_t s = stage < 0 ? 0 : stage >= DAMAGE_STAGES ? DAMAGE_STAGES - 1 : stage;
    return CRAB_PLATE_FRAMES[part][s];
}

// Works on a copy, so postXform itself stays as it was and repeated calls in one tick do not build
// up.
Matrix BossCrab5::worldMatrix() {
    Matrix world = postXform;
    applyXform(&world);
    return world;
}

// Names Enemy's method directly, so an override added to a class in between would not run.
void BossCrab5::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    CollisionCircle::create(this, Vector(0.0f, CIRCLE_Y, 0.0f), CIRCLE_RADIUS);
}

// --- Pose and drawing ----------------------------------------------------------------

void BossCrab5::tick(double time, double delta) {
    // The arms are placed before the group's tick and the plates after it, so the plates and the
    // engine's position use whatever place that tick leaves the boss in.
    carryArms();
    EnemyGroup::tick(time, delta);
    presentationOnly([&] {
        placePlates();
        engineSound.setPosition(true, position);
    });
}

void BossCrab5::carryArms() {
    // The arms ride on the body.
    const Matrix world = worldMatrix();
    // Children that are no longer live, or that are not Renderables, are passed over; the rest
    // share the one matrix computed above.
    for (BasicLink* l = firstChild; l; l = l->next)
        if (isLive(l))
            if (auto* part = dynamic_cast<Renderable*>(static_cast<OqaBase*>(l))) part->setMatrix(world);
}

// Each plate needs updateVisuals after its new matrix, since carryArms walks only the children and
// does not reach the plates.
void BossCrab5::placePlates() {
    const Matrix moved = worldMatrix();
    for (Renderable& plate : bodyParts) {
        plate.setMatrix(moved);
        plate.updateVisuals();
    }
}

// The same placing as in tick, but without advancing time or moving the engine's sound.
void BossCrab5::updateLook() {
    carryArms();
    presentationOnly([&] { placePlates(); });
}

// The plates need their own check of bHidden because they are drawn here directly. Plate 0 is
// drawn first, so the later ones lie over the shell.
void BossCrab5::render() {
    EnemyGroup::render();
    if (bHidden) return;
    for (Renderable& plate : bodyParts) plate.render();
}

void BossCrab5::netPostReplicate() {
    EnemyGroupDamageStage::netPostReplicate();
    presentationOnly([&] {
        if (Sound* engine = findSoundResource(L"engineCrab"))
            engineSound.playFirstTime(engine, position, 1.0f, 1.0f, CRAB_ENGINE_FADE_IN);
    });
}

// Plates whose skin is unchanged are left alone: going from stage 1 to 2 only turns part 2 from
// frame 2 to frame 6. If a skin is not found, the plate keeps the picture it has.
void BossCrab5::showDamageStage() {
    for (int part = 0; part < PARTS; ++part) {
        Skin* skin = crabPlateSkin(plateFrame(part, damageStage));
        if (skin && skin != bodyParts[part].pSkin) bodyParts[part].setTransform(skin, nullptr, nullptr, nullptr, nullptr);
    }
}

// --- Hits, stages and death ---------------------------------------------------------

void BossCrab5::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    // The stage logic receives lethal hits too; only the ricochet is held back for them. The check
    // on the position keeps a NaN or infinite value from reaching the sound.
    EnemyGroupDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    if (bDead || !acceptFinite(from, hitPosition, L"A hit position")) return;
    presentationOnly([&] {
        if (SoundGroup* ricochets = findSoundGroupResource(L"ricochets"))
            if (Sound* sound = ricochets->pick()) playSoundAt(sound, hitPosition, -0.25f, 0.25f);
    });
}

// Stages 1 and 3 drop an atom, 2 and 4 a gift. The drop is placed at the boss's centre, not at the
// broken plate where the effects appear.
void BossCrab5::onDamageStageChanged() {
    PlayField* field = playField();
    serverOnly([&] {
        OqaBase* collectibles = field ? field->getLayer(LAYER_COLLECTIBLES) : nullptr;
        const Vector at = position;
        if (damageStage % 2 != 0) {
            createInOrder<CollectibleAtom>(new CollectibleAtom(), collectibles, [&](CollectibleAtom* atom) {
                CollectibleAtomConstructRPC::send(atom, at, nullptr);
            });
        } else {
            // The server's own pick: the gift reaches the clients as a new object.
            const int32_t kind = randomGiftType(false);
            createInOrder<CollectibleGift>(new CollectibleGift(), collectibles, [&](CollectibleGift* gift) {
                CollectibleGiftConstructRPC::send(gift, kind, at);
            });
        }
    });
    // Steam, debris and the glass sound need high detail; the camera shake does not, so low-detail
    // peers still feel the stage change.
    presentationOnly([&] {
        if (isHighDetail()) {
            if (damageStage > 4)
                oqaAssertFailed(L"Assertion failed.", "damageStage<=4", "onDamageStageChanged", __FILE__, __LINE__);
            const int32_t s = damageStage < 0 ? 0 : damageStage;
            // The offsets are added as they stand, without the boss's scale or tilt. At stage 2 a
            // boss at (0, 200) bursts at (70, 280).
            const Vector p(position.x + CRAB_BREAK_X[s], position.y + CRAB_BREAK_Y[s], 0.0f);
            if (OqaBase* layer = enemyEffectsLayer()) {
                layer->appendChild(new VentEmitter(20, 0xff0000ffu, p, p.z, 50.0f, 100.0f, HALF_PI, PI, 1.0));
                layer->appendChild(
                    new DebrisEmitter(8, 20, false, p, p.z, HALF_PI, PI, 100.0f, 300.0f, 0.5f, 1.0f, 1.0, 0.0));
            }
            playBossSound(L"glassShatterHeavy", position, -0.25f, 0.25f);
        }
        if (field) field->shakeCamera(0.025f, 1.0f);
    });
}

// The bullets are cleared outside both peer blocks, so this happens wherever the call runs.
// Deleting the layer's children takes everything on it, whoever fired it.
void BossCrab5::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    // The engine falls silent with the boss, not when the object goes.
    engineSound.stop(LoopingSound::HANDOVER_FADE);
    PlayField* field = playField();
    if (OqaBase* bullets = field ? field->getLayer(LAYER_ENEMY_BULLETS) : nullptr) bullets->deleteChildren();
    presentationOnly([&] {
        // Without an effects layer the whole blast is skipped, the sound and the camera shake
        // included.
        OqaBase* layer = enemyEffectsLayer();
        if (!layer) return;
        const Vector at = position;
        // Low detail drops only the two debris emitters; sparks, explosion, sound and shake
        // remain.
        if (isHighDetail()) {
            layer->appendChild(new FlamingDebrisEmitter(findTextureResource(L"debrisPanel"), 7, 0x80000080u, 0u,
                                                        0xff0000ffu, at, at.z, HALF_PI, 1.5f * PI, 300.0f, 600.0f,
                                                        0.75f, 1.5f, 0.5, 0.25, 0xff000080u, 0x8000ff80u,
                                                        0x80004000u));
            layer->appendChild(
                new DebrisEmitter(7, 20, false, at, at.z, HALF_PI, 1.5f * PI, 200.0f, 400.0f, 1.0f, 1.25f, 0.5, 0.0));
        }
        layer->appendChild(new SpriteBurstEmitter(findSkinResource(L"sparkB:0"), 20, at, at.z, 0.0f, TWO_PI, 400.0f,
                                                  800.0f, 1.0f, 1.0f, 1.0f));
        layer->appendChild(new ExplosionEffect(10, 0xffffffffu, at.x, at.y, at.z, 20.0f, 200.0f, 0.0f, TWO_PI, 0.3,
                                               0.6, 3.0f, 4.0f));
        playBossSound(L"explosionGlass", at, -0.1f, 0.1f);
        if (field) field->shakeCamera(0.12f, 2.5f);
    });
}
