#include "game/screens/StoryScenery.h"

#include <cmath>

#include "app/GodCorona.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "game/effects/SunGlow.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/AnimatedProp.h"
#include "menu/Starfield.h"
#include "platform/ProgramRandom.h"

namespace {
constexpr const wchar_t* CORONA_SKIN = L"godcorona2:0";
constexpr uint32_t SUN_COLOUR = 0xffffffffu;
constexpr uint32_t CORONA_COLOUR = 0x800080ffu;
// The shadow turns slowly; its ripples move at the corona's pace.
constexpr float SHADOW_TURN_RATE = 0.1f;
constexpr double SHADOW_PHASE_SPEED = 1.0;
constexpr float SHADOW_SCALE = 2.0f;
// A feather's drift: a tenth of its swing rate for 90 s.
constexpr double FEATHER_SWING_TIME = 90.0;
}  // namespace

void addStoryStarfield(OqaBase* layer) {
    if (OQA->pResourceManager) layer->appendChild(new Starfield(false));
}

SunGlow* addStorySun(OqaBase* layer, float x, float y, float scale, float coronaScale) {
    if (!OQA->pResourceManager) return nullptr;
    auto* sun = new SunGlow(SUN_COLOUR, CORONA_SKIN, CORONA_COLOUR, x, y, 0.0f, scale, coronaScale);
    layer->appendChild(sun);
    return sun;
}

GodCorona* addSunShadow(OqaBase* layer, float x, float y, uint32_t colour) {
    auto* frame = dynamic_cast<const Quad*>(findSkinResource(CORONA_SKIN));
    if (!frame) return nullptr;
    auto* shadow = new GodCorona(frame, SHADOW_TURN_RATE, SHADOW_PHASE_SPEED);
    const Vector at(x, y, 0.0f);
    const Vector sized(SHADOW_SCALE, SHADOW_SCALE, 1.0f);
    shadow->color = colour;
    shadow->setTransform(nullptr, &at, nullptr, &sized, nullptr);
    layer->appendChild(shadow);
    return shadow;
}

void addSunFeathers(OqaBase* layer, int count, const Vector& centre, const wchar_t* skin, const FeatherSpread& spread) {
    Skin* picture = findSkinResource(skin);
    for (int i = 0; i < count; ++i) {
        const float d = programRandomFraction();
        const float a = programRandomFraction() * spread.turn + spread.firstAngle;
        const float r = spread.reach * d * d;
        const float s = programRandomFraction() * 2.0f * PI;
        const float swing = (programRandomFraction() * PI - PI / 2.0f) * 0.1f * 90.0f + s;
        const float size = (programRandomFraction() * 0.5f + 0.5f) * (1.0f - d * d * 0.5f);

        auto* feather = new AnimatedProp();
        if (picture) feather->setTransform(picture, nullptr, nullptr, nullptr, nullptr);
        feather->setPosition(centre.x + r * std::cos(a), centre.y + r * std::sin(a), centre.z);
        feather->setAngle(s);
        feather->swingTo(1, swing, FEATHER_SWING_TIME);
        feather->setScale(size);
        layer->appendChild(feather);
    }
}
