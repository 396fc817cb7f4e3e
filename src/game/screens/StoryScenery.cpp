/*
 * Free functions that build ready-made props and append them to the layer the caller passes. The
 * single props are also returned, so a scene can go on changing them, while the feathers are left
 * to their own swing. No state is kept here between calls, but the feathers use up draws of the
 * program's shared random generator.
 */
#include "game/screens/StoryScenery.h"

#include <cmath>

#include "app/GodCorona.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "game/effects/SunGlow.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/AnimatedProp.h"
#include "menu/Starfield.h"
#include "platform/ProgramRandom.h"

namespace {
constexpr const wchar_t* SCENERY_CORONA_PICTURE = L"godcorona2:0";
// The shadow's turn, radians a second, and its ripple speed.
constexpr float SHADOW_TURN_RATE = 0.1f;
constexpr double SHADOW_PHASE_SPEED = 1.0;
// The Earth stands this much nearer than the scene, and its centre this far below the screen.
constexpr float EARTH_DEPTH = -100.0f;
constexpr float EARTH_BELOW = 4.0f;
// A feather's drift lasts this long.
constexpr double FEATHER_DRIFT_TIME = 90.0;
}  // namespace

Starfield* addStoryStarfield(OqaBase* layer) {
    auto* stars = new Starfield(false);
    layer->appendChild(stars);
    return stars;
}

SunGlow* addStorySun(OqaBase* layer, uint32_t colour, uint32_t coronaColour, float x, float y, float scale,
                     float coronaScale) {
    // Callers must allow for a null result before they use the sun.
    if (!OQA->pResourceManager) return nullptr;
    auto* sun = new SunGlow(colour, SCENERY_CORONA_PICTURE, coronaColour, x, y, 0.0f, scale, coronaScale);
    layer->appendChild(sun);
    return sun;
}

GodCorona* addSunShadow(OqaBase* layer, float x, float y, float scale, uint32_t colour) {
    if (!OQA->pResourceManager) return nullptr;
    // The cast is unchecked, so the picture's resource has to be a Quad.
    auto* shadow = new GodCorona(static_cast<const Quad*>(findSkinResource(SCENERY_CORONA_PICTURE)), SHADOW_TURN_RATE,
                                 SHADOW_PHASE_SPEED);
    shadow->position = Vector(x, y, 0.0f);
    shadow->setScale(scale);
    shadow->color = colour;
    layer->appendChild(shadow);
    return shadow;
}

Renderable* addRisingEarth(OqaBase* layer, float cameraZ) {
    const int h = OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0;
    // Something 100 units further from the camera than z 0 must lie further out to appear at the
    // same screen height. With cameraZ 500, k is 600 / 500 = 1.2, so on a 600 high screen the
    // centre is at -300 * 1.2 - 4 = -364. cameraZ is the divisor and must not be 0.
    const float k = (-EARTH_DEPTH + cameraZ) / cameraZ;
    auto* earth = new Renderable();
    const Vector place(0.0f, k * static_cast<float>(-(h / 2)) - EARTH_BELOW, EARTH_DEPTH);
    earth->setTransform(findSkinResource(L"earth:0"), &place, nullptr, nullptr, nullptr);
    layer->appendChild(earth);
    return earth;
}

void addFeatherField(OqaBase* layer, const wchar_t* skin, int count, const FeatherSpread& spread) {
    Skin* picture = findSkinResource(skin);
    for (int i = 0; i < count; ++i) {
        // Each draw has its own statement, which fixes their order; merged into one expression,
        // the same seed could give another field. Five draws are used per feather.
        const float d = programRandomFraction();
        const float direction = programRandomFraction() * spread.spread + spread.direction;
        const float angle = programRandomFraction() * TWO_PI;
        const float turn = programRandomFraction() * PI - HALF_PI;
        const float size = programRandomFraction() * 0.5f + 0.5f;
        // Squaring d crowds the feathers towards the centre: a draw of 0.5 lands at a quarter of
        // the reach.
        const float r = spread.reach * d * d;

        auto* feather = new AnimatedProp();
        feather->setTransform(picture, nullptr, nullptr, nullptr, nullptr);
        feather->setPosition(std::cos(direction) * r + spread.centreX, std::sin(direction) * r + spread.centreY,
                             spread.z);
        feather->setAngle(angle);
        // The factor is 9 in all, so a turn of 1 radian swings the feather 9 radians past its
        // starting angle.
        feather->swingTo(1, turn * 0.1f * 90.0f + angle, FEATHER_DRIFT_TIME);
        feather->setScale(size * (1.0f - d * d * 0.5f));
        layer->appendChild(feather);
    }
}
