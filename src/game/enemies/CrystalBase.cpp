/*
 * Gives crystals a body of circles and a picture that wears down in stages. The constructor takes
 * the number of stages from the texture's frames, and local_construct lays the circles from root
 * to tip. showDamageStage picks the frame for the current stage, while onDamageStageChanged
 * shortens the body and plays the effects. tick copies the transform into crystalVisual, which
 * render draws before the enemy's own picture. Sounds, splinters and shakes run only inside
 * presentationOnly.
 */
#include "game/enemies/CrystalBase.h"

#include <algorithm>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/SoundGroup.h"
#include "game/effects/CrystalDebrisEmitter.h"
#include "game/enemies/CrystalRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"

OQA_IMPLEMENT_HASHED_CLASS(CrystalBase, 0xafcc3afdu, OQA_PARENT(EnemyDamageStage), OQA_LINK_FACTORY(CrystalBase))

namespace {
struct CrystalCircle {
    float x, y, r;
};
// Root to tip.
constexpr CrystalCircle CRYSTAL_CIRCLES[CrystalBase::CIRCLES] = {
    {81.0f, -3.0f, 40.0f},  {146.0f, -13.0f, 38.0f}, {199.0f, -17.0f, 38.0f}, {228.0f, 23.0f, 34.0f},
    {265.0f, -4.0f, 51.0f}, {319.0f, -5.0f, 31.0f},  {356.0f, -3.0f, 20.0f},
};
constexpr float CRYSTAL_SHAKE = 0.025f;
}  // namespace

Vector CrystalBase::circleOffset(int32_t i) {
    // Clamped, so an index outside 0 to 6 gives the nearest end circle instead of reading past the
    // table.
    const CrystalCircle& c = CRYSTAL_CIRCLES[std::clamp(i, 0, CIRCLES - 1)];
    return Vector(c.x, c.y, 0.0f);
}

float CrystalBase::circleRadius(int32_t i) { return CRYSTAL_CIRCLES[std::clamp(i, 0, CIRCLES - 1)].r; }

CrystalBase::CrystalBase() {
    crystalFrames = findTextureResource(L"crystal");
    int32_t frames = crystalFrames ? static_cast<int32_t>(crystalFrames->skins.size()) : 0;
    // The stage splinters fly from a circle: one stage per circle at most.
    if (frames > CIRCLES) {
        OQA_LOG(L"The crystal picture has %d frames; the crystal uses %d stages.", frames, CIRCLES);
        frames = CIRCLES;
    }
    classprop_numDamageStages = frames;
}

void CrystalBase::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    // Under DamageStageRule seven stages step by 6000 / 7 = 857, so stage 1 starts at 5143 hit
    // points and stage 6 at 858.
    maxHitPoints = HIT_POINTS;
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    for (int32_t i = 0; i < CIRCLES; ++i) CollisionCircle::create(this, circleOffset(i), circleRadius(i));
}

void CrystalBase::tick(double time, double delta) {
    // The qualified call skips overrides of updateLook. A subclass that moves the crystal must do
    // so before calling this tick, or the picture is built from the old transform.
    CrystalBase::updateLook();
    Enemy::tick(time, delta);
}

void CrystalBase::updateLook() {
    crystalVisual.postXform = Xform;
    crystalVisual.updateVisuals();
}

void CrystalBase::render() {
    // Hidden, it hides its picture too.
    if (!bHidden) crystalVisual.render();
    Enemy::render();
}

void CrystalBase::showDamageStage() {
    if (!crystalFrames || crystalFrames->skins.empty()) return;
    // Stages below 0 show the first frame and stages past the end the last; the empty test above
    // keeps size() - 1 from wrapping.
    const size_t frame = std::min(static_cast<size_t>(std::max(damageStage, 0)), crystalFrames->skins.size() - 1);
    if (crystalVisual.pSkin == crystalFrames->skins[frame]) return;
    crystalVisual.pSkin = crystalFrames->skins[frame];
    crystalVisual.updateVisuals();
}

void CrystalBase::onDamageStageChanged() {
    // With seven stages at stage 2, left is 5: circles 0 to 4 stay on, 5 and 6 go off, and the
    // splinters fly from circle 5, the innermost one switched off.
    const int32_t left = classprop_numDamageStages - damageStage;
    int32_t i = 0;
    // Only live circles are counted, and the list has to hold them root first for the tip to go
    // first.
    for (BasicLink* link = collisionCircles.firstChild; link; link = link->next)
        if (CollisionCircle* circle = asLiveCircle(link)) circle->local_setEnabled(i++ < left);
    presentationOnly([&] {
        throwSplinters(4, left);
        if (Sound* shatter = findSoundResource(L"glassShatterLight")) playSoundAt(shatter, position, -0.25f, -0.25f);
        if (PlayField* field = playField()) field->shakeCamera(CRYSTAL_SHAKE, 0.5f);
    });
}

void CrystalBase::throwSplinters(int32_t count, int32_t index) {
    OqaBase* layer = enemyEffectsLayer();
    if (!layer) return;
    const Vector at = local2world(circleOffset(index));
    layer->appendChild(new CrystalDebrisEmitter(count, true, crystalVisual.color, at, at.z, HALF_PI, 1.5f * PI, 100.0f,
                                                300.0f, 0.25f * scale.x, 0.75f * scale.x, 1.0, 0.0));
}

void CrystalBase::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                                      const Vector& hitPosition) {
    EnemyDamageStage::local_onDamageTaken(from, attacker, bDead, hitPosition);
    // Guards the sound's place below; the stage's handling has already run.
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    presentationOnly([&] {
        if (SoundGroup* impacts = findSoundGroupResource(L"impactCrystals"))
            playSoundAt(impacts->pick(), hitPosition, -0.25f, 0.25f);
    });
}

void CrystalBase::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        throwSplinters(8, 0);
        if (Sound* shatter = findSoundResource(L"glassShatterHeavy")) playSoundAt(shatter, position, -0.25f, -0.25f);
        if (PlayField* field = playField()) field->shakeCamera(CRYSTAL_SHAKE, 1.0f);
    });
}
