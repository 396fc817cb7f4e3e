/*
 * Poses and draws a boss made of several flat pictures, and creates the effects for its warnings,
 * hits and death. The parts are loaded once; after that the owner's phase is advanced, its cosine
 * sets the owner's transform and the limbs' angles, and the owner's world matrix is passed to the
 * parts before they are drawn. A bending limb or belly whose picture is not found is left without
 * a new skin, and the posing code passes over it. The effect functions touch none of the parts:
 * they add separate objects to the play field's layers, and add nothing when the layer is absent.
 */
#include "game/bosses/BossFigure.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "fx/BendingQuad.h"
#include "game/effects/EffectSkinSource.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FadingFlash.h"
#include "game/effects/FeatherParticle.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/paths/MeshSkin.h"
#include "platform/ProgramRandom.h"

namespace {

// Keypad anchor 4: the middle of the left edge, where a limb joins the body.
constexpr unsigned FIGURE_LIMB_ANCHOR = 4;
constexpr int32_t FIGURE_BELLY_KNOTS = 8;
// The belly's wave: amplitude, spans, and the corners' weights (top left,
// top right, bottom left, bottom right), its phase 4 pi per second.
constexpr float FIGURE_BELLY_AMPLITUDE = 5.0f;
// Four pi is two full periods of the wave across the picture, pi half a period down it.
constexpr float FIGURE_BELLY_SPAN_X = 4.0f * PI;
constexpr float FIGURE_BELLY_SPAN_Y = PI;
constexpr float FIGURE_BELLY_RATE = 4.0f * PI;

// Gives the limb a bendable copy of its own, since both bending limbs come from one picture and
// each takes its own angle. If the picture is not found the limb is left as it was.
void figureBendingLimb(Renderable& limb, const wchar_t* name) {
    const auto* source = findGameResource<Quad>(name);
    if (!source) return;
    auto* bent = new BendingQuad();
    bent->copyFrom(*source);
    // The segment count has to be in place before rebuildStrip, which lays the strip out again.
    bent->stripPairs = isHighDetail() ? BossFigure::LIMB_SEGMENTS_HIGH : BossFigure::LIMB_SEGMENTS_LOW;
    bent->rebuildStrip();
    bent->setOriginAlignment(FIGURE_LIMB_ANCHOR);
    limb.pSkin = bent;
    limb.bOwnsSkin = true;
}

}  // namespace

// A null framesName is allowed: pFrames stays null, frameCount then gives 0 and showFrame rejects
// each index.
void BossFigure::build(const wchar_t* bodyName, const wchar_t* limb0Name, const wchar_t* limb1Name,
                       const wchar_t* bentName, const wchar_t* framesName) {
    body.pSkin = findSkinResource(bodyName);
    figureBendingLimb(bentLimb1, bentName);
    figureBendingLimb(bentLimb2, bentName);
    // The negative x scale mirrors the second limb, so one and the same bend angle moves the pair
    // symmetrically.
    bentLimb2.scale = Vector(-1.0f, 1.0f, 1.0f);
    limb0.pSkin = findSkinResource(limb0Name);
    limb1.pSkin = findSkinResource(limb1Name);
    pFrames = framesName ? findTextureResource(framesName) : nullptr;
}

void BossFigure::buildBelly(const wchar_t* name) {
    const auto* quad = findGameResource<Quad>(name);
    // Set before the picture is checked, so the flag alone does not prove there is a lattice;
    // render tests the skin too.
    bHasBelly = true;
    if (!quad) return;
    auto* lattice = new MeshSkin();
    lattice->init(FIGURE_BELLY_KNOTS, FIGURE_BELLY_KNOTS);
    lattice->setFromQuad(quad, false, false, false);
    lattice->layoutRectangle(-1.0f, -1.0f);
    // Keeps the laid-out grid as the rest shape that wobbleBelly returns to.
    lattice->freezeGrid();
    lattice->buildStripIndices();
    belly.pSkin = lattice;
    belly.bOwnsSkin = true;
    belly.position = Vector(-quad->origin.x, -quad->origin.y, 0.0f);
}

// Wraps at one: from phase 0.9 a step of 0.4 s adds 0.2 and leaves 0.1. fmod keeps the sign, so
// the result stays in 0 to 1 only for a phase and step that are not negative.
float BossFigure::advance(float phase, double delta) {
    return std::fmod(phase + PHASE_RATE * static_cast<float>(delta), 1.0f);
}

// The two comparisons differ so that a phase landing exactly on the mark counts once, on the next
// step. With mark 0.1, a step from 0.05 to 0.1 gives false and one from 0.1 to 0.15 gives true. A
// step that wraps, such as 0.98 to 0.03, gives false for any mark.
bool BossFigure::passes(float before, float after, float mark) { return before <= mark && after > mark; }

// Maps c from -1..1 to 0..1, scales it by 9 pi/16 and shifts it down by pi/4; the middle, c = 0,
// gives pi/32.
float BossFigure::limbSweep(float c) { return (0.5f * c + 0.5f) * (9.0f * PI / 16.0f) - QUARTER_PI; }

// With 8 frames, 0.5 gives frame 4, while 1.0 gives 8 and is clamped to 7. With no frames the
// result is -1, which showFrame ignores.
int32_t BossFigure::frameOf(int32_t count, float fraction) {
    if (count <= 0) return -1;
    const auto index = static_cast<int32_t>(std::floor(static_cast<float>(count) * fraction));
    return std::clamp(index, 0, count - 1);
}

// Writes the owner's transform from the navigator's point, not from its last position, so the bob
// does not build up from frame to frame. Without a navigator the owner stays where it is.
void BossFigure::place(Enemy& owner, float c, float extraStretch, float bodyScale) {
    Navigator* nav = owner.navigator.get();
    if (!nav) return;
    const Vector where = nav->position + Vector(0.0f, -BOB * c, 0.0f);
    const float k = 1.0f + STRETCH * c + extraStretch;
    const Vector turn(0.0f, 0.0f, nav->getFacing());
    // Width is multiplied by k and height divided by it, which keeps the area constant. With
    // bodyScale 1.25, c = 1 and no extra stretch, k is 1.03125 and the size about 1.289 by 1.212.
    // The extra stretch must keep k above zero.
    const Vector size(bodyScale * k, bodyScale / k, 1.0f);
    owner.setTransform(nullptr, &where, &turn, &size, nullptr);
}

// The casts yield null for a limb without a bending skin, so only its bend is skipped; the visuals
// are recomputed last, once the new turns are set.
void BossFigure::pose(float bend1, float bend2, float turn0, float turn1) {
    if (auto* bent = dynamic_cast<BendingQuad*>(bentLimb1.pSkin)) bent->setBendAngle(bend1);
    if (auto* bent = dynamic_cast<BendingQuad*>(bentLimb2.pSkin)) bent->setBendAngle(bend2);
    limb0.rotation.z = turn0;
    limb1.rotation.z = turn1;
    for (Renderable* part : {&bentLimb1, &bentLimb2, &limb0, &limb1}) part->updateVisuals();
}

int32_t BossFigure::frameCount() const { return pFrames ? static_cast<int32_t>(pFrames->skins.size()) : 0; }

// frameIndex starts at -1, so the first valid index gets through, even 0. Later calls with the
// same index return early and save the recompute.
void BossFigure::showFrame(int32_t index) {
    if (index == frameIndex || index < 0 || index >= frameCount()) return;
    frameIndex = index;
    frames.pSkin = pFrames->skins[static_cast<size_t>(index)];
    frames.updateVisuals();
}

// Takes absolute time, not a step: the phase gains 4 pi a second, so the wave repeats every half
// second. The rest grid is restored first because applyWave displaces the current points, and the
// waves would otherwise pile up.
void BossFigure::wobbleBelly(double time) {
    auto* lattice = dynamic_cast<MeshSkin*>(belly.pSkin);
    if (!lattice) return;
    lattice->unfreezeGrid();
    lattice->applyWave(FIGURE_BELLY_RATE * static_cast<float>(time), FIGURE_BELLY_AMPLITUDE, FIGURE_BELLY_SPAN_X,
                       FIGURE_BELLY_SPAN_Y, MeshSkin::Pair{0.0f, 0.0f}, MeshSkin::Pair{0.0f, 0.0f},
                       MeshSkin::Pair{0.5f, 0.5f}, MeshSkin::Pair{1.0f, 1.0f});
    lattice->buildStripIndices();
}

// Has to run after the owner's transform changes, or the parts are drawn with the previous matrix.
void BossFigure::follow(const Matrix& world) {
    for (Renderable* part : {&body, &bentLimb1, &bentLimb2, &limb0, &limb1, &frames, &belly}) {
        part->setMatrix(world);
        part->updateVisuals();
    }
}

// The order of the calls is the stacking: the body comes after the four limbs and covers their
// joints, and the frames go beneath or above everything.
void BossFigure::render() {
    if (bFramesBehind && frames.pSkin) frames.render();
    for (Renderable* part : {&bentLimb1, &bentLimb2, &limb0, &limb1, &body}) part->render();
    if (bHasBelly && belly.pSkin) belly.render();
    if (!bFramesBehind && frames.pSkin) frames.render();
}

// --- Hits and deaths (presentation) --------------------------------------------------

namespace {
constexpr double FIGURE_FEATHER_GAP = 0.1;
constexpr int FIGURE_HIT_FEATHER_KIND = 3;
constexpr int FIGURE_DEATH_FEATHER_KIND = 0;
constexpr int FIGURE_DEATH_FEATHERS = 20;
constexpr int FIGURE_RING_TILING_WARNING = 3;
constexpr double FIGURE_DEATH_RING_RATE = 0.5;
constexpr double FIGURE_FLASH_FADE = 4.0;

// Falls back to the frame time when there is no time keeper.
double figureWallClock() { return OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : OQA->getFrameTime(); }

OqaBase* figureLowerEffects() {
    PlayField* field = PlayField::getCurrent();
    return field ? field->getLayer(LAYER_EFFECTS_BACK) : nullptr;
}
}  // namespace

// The caller keeps lastTime for each figure. It is stamped even when zero feathers are drawn or
// the layer is absent, so such a burst still uses up the gap.
void BossFigure::featherBurst(const Vector& hit, const Vector& centre, double* lastTime) {
    const double now = figureWallClock();
    if (!(now > *lastTime + FIGURE_FEATHER_GAP)) return;
    // The remainder of 3 gives 0 to 2 feathers, that of 2 gives 0 or 1.
    const uint32_t kinds = isHighDetail() ? 3u : 2u;
    const uint32_t n = programRandom() % kinds;
    const float away = std::atan2(hit.y - centre.y, hit.x - centre.x) + PI;
    if (OqaBase* layer = enemyEffectsLayer())
        for (uint32_t i = 0; i < n; ++i) {
            // Spreads each feather by up to a quarter turn to either side of the base direction,
            // at a speed from 50 to 200.
            const float direction = away + (programRandomFraction() * PI - HALF_PI);
            const float speed = 50.0f + programRandomFraction() * 150.0f;
            layer->appendChild(new FeatherParticle(FIGURE_HIT_FEATHER_KIND, hit, 0.0f, direction, speed));
        }
    *lastTime = now;
}

void BossFigure::deathFeathers(const Vector& at, float bodyScale) {
    OqaBase* layer = enemyEffectsLayer();
    if (!layer || !isHighDetail()) return;
    for (int i = 0; i < FIGURE_DEATH_FEATHERS; ++i) {
        const float direction = programRandomFraction() * TWO_PI;
        // Speeds run from 100 to 200 times the scale, so 125 to 250 for a body of scale 1.25.
        const float speed = (programRandomFraction() * 100.0f + 100.0f) * bodyScale;
        layer->appendChild(new FeatherParticle(FIGURE_DEATH_FEATHER_KIND, at, at.z, direction, speed));
    }
}

// Layer and picture are both checked before the ring is created, so an early return leaves nothing
// allocated.
void BossFigure::deathRing(const wchar_t* picture, const Vector& at, float radius, double innerLag, int tiling,
                           uint32_t colour) {
    OqaBase* layer = figureLowerEffects();
    const Quad* ring = findEffectQuad(picture);
    if (!layer || !ring) return;
    auto* shock = new ExpandingRing(*ring, tiling, colour, at, at.z, radius, innerLag, FIGURE_DEATH_RING_RATE);
    // A random turn varies the picture between deaths; the visuals must be recomputed after it.
    shock->rotation.z = programRandomFraction() * TWO_PI;
    shock->updateVisuals();
    layer->appendChild(shock);
}

void BossFigure::deathFlash(const Vector& at, float startScale, uint32_t colour) {
    if (OqaBase* layer = enemyEffectsLayer())
        layer->appendChild(
            new FadingFlash(findSkinResource(L"flareBig:0"), colour, at.x, at.y, at.z, startScale, FIGURE_FLASH_FADE));
}

// Uses the same ring class as deathRing, run in reverse, but the caller sets the rate so that the
// shrinking can be timed to its attack.
void BossFigure::warningRing(const Vector& at, float radius, double innerLag, double rate, uint32_t colour) {
    OqaBase* layer = figureLowerEffects();
    const Quad* ring = findEffectQuad(L"ringD:0");
    if (!layer || !ring) return;
    auto* shrink = new ExpandingRing(*ring, FIGURE_RING_TILING_WARNING, colour, at, at.z, radius, innerLag, rate);
    shrink->bReverse = true;
    shrink->bEaseOut = true;
    layer->appendChild(shrink);
}
