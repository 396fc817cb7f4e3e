/*
 * Combines fixed animations with a random emitter. The constructor starts the battleship's
 * crossing and growth at once, without the timeline, which carries just the subtitles and the
 * close. Each tick darkens the corona, calls emitFeather when a burst is due, then lets the base
 * class run the timeline and the children.
 */
#include "game/screens/StoryIntroFeathers.h"

#include <algorithm>
#include <cmath>

#include "app/GodCorona.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/AnimatedProp.h"
#include "game/screens/StoryScenery.h"
#include "platform/ProgramRandom.h"

namespace {

constexpr StoryLine FEATHERS_LINES[] = {
    {5.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO4X1, 4, false},
    {11.1, StoryLine::SUBTITLE, TEXT_CUTSCENEINTRO4X2, 4, false},
};

// The battleship's crossing and growth.
constexpr double BATTLESHIP_CROSSING_TIME = 25.0;
// Both animations outlast the 16.1 s scene, so the battleship is still moving and growing at the
// close.
constexpr double BATTLESHIP_GROWTH_TIME = 20.0;
// A feather flies at most this far, and grows in half its life.
constexpr float FEATHER_REACH = 400.0f;

}  // namespace

StoryIntroFeathers::StoryIntroFeathers() : StoryOverlay(L"StoryIntroFeathers", 0.0) {
    const int w2 = screenWidth() / 2;
    const int h2 = screenHeight() / 2;
    addStoryStarfield(propLayer);
    addStorySun(propLayer, WHITE_SUN, PURPLE_CORONA, 0.0f, 0.0f, 3.0f, 4.0f);
    // Fully transparent at first; tickContents raises the alpha byte.
    corona = addSunShadow(propLayer, 0.0f, 0.0f, 2.0f, 0x00000000u);
    // Appended before the battleship to keep the feathers beneath it, however late they are added.
    featherLayer = new OqaBase();
    propLayer->appendChild(featherLayer);

    battleship = new AnimatedProp();
    battleship->setTransform(findSkinResource(L"henterpriseCutscene:0"), nullptr, nullptr, nullptr, nullptr);
    battleship->setPosition(static_cast<float>(w2 * 0.6), static_cast<float>(h2 * 0.3), 0.0f);
    battleship->moveTo(1, static_cast<float>(-w2), static_cast<float>(h2 * -0.3), 0.0f, BATTLESHIP_CROSSING_TIME);
    battleship->setScale(0.75f);
    battleship->scaleTo(1, 1.25f, BATTLESHIP_GROWTH_TIME);
    propLayer->appendChild(battleship);

    addLines(FEATHERS_LINES);
    closeAt(LENGTH, false);
}

void StoryIntroFeathers::tickContents(double time, double delta) {
    // The sun goes black.
    const double c = std::clamp((time - DARKEN_FROM) / DARKEN_TIME, 0.0, 1.0);
    // Replaces the alpha byte and keeps the colour bits. At 16.1 s c is 0.74, its square about
    // 0.55 and the alpha 139, so the corona closes a little over half opaque.
    if (corona)
        corona->color = (corona->color & 0x00ffffffu) | (static_cast<uint32_t>(static_cast<int>(c * c * 255.0)) << 24);

    // A burst of 1 to 4 feathers.
    if (time > nextFeatherTime) {
        const uint32_t count = (programRandom() & 3u) + 1u;
        for (uint32_t i = 0; i < count; ++i) emitFeather();
        // Counted from the current time, not from the missed due time, so a long frame yields one
        // burst and no backlog.
        nextFeatherTime = time + programRandomFraction() * 0.4 + 0.1;
    }
    StoryOverlay::tickContents(time, delta);
}

void StoryIntroFeathers::emitFeather() {
    // Directions span -90 to 180 degrees. The quarter left out points left and down, the way the
    // battleship travels, so feathers are not thrown ahead of it.
    const float direction = programRandomFraction() * THREE_HALF_PI - HALF_PI;
    const float distance = programRandomFraction() * FEATHER_REACH;
    const float angle = programRandomFraction() * TWO_PI;
    const float spin = programRandomFraction() * PI - HALF_PI;
    const float size = programRandomFraction() * 0.75f + 0.25f;
    const double life = programRandomFraction() * 2.0 + 4.0;

    // Copies where the battleship is at this moment in its animation, so each feather starts from
    // the ship and then flies independently.
    const Vector from = battleship->animPosition.value;
    auto* feather = new AnimatedProp();
    feather->setTransform(findSkinResource(L"henterpriseCutscene:1"), nullptr, nullptr, nullptr, nullptr);
    feather->setPosition(from.x, from.y, from.z);
    feather->moveTo(3, from.x + distance * std::cos(direction), from.y + distance * std::sin(direction), from.z, life);
    feather->setAngle(angle);
    // Turning lasts longer than flying: with a life of 4 s the feather is full-grown at 2 s, stops
    // at 4 s and turns until 5 s. A spin of 1 then gives 4 radians in all.
    feather->rotateTo(3, static_cast<float>(spin * life + angle), 1.25 * life);
    feather->setScale(0.0f);
    feather->scaleTo(3, size, 0.5 * life);
    featherLayer->appendChild(feather);
}
