/*
 * Sets up the whole scene in its constructor; nothing here runs per frame. The sky, sun and
 * mirrored battleship go into the prop layer, and the ship's move and growth are started at once.
 * The subtitle and the closing are put on the inherited timeline, which plays them later.
 */
#include "game/screens/StoryRematch.h"

#include "engine/language/StringIds.h"
#include "game/framework/ResourceLookup.h"
#include "game/screens/AnimatedProp.h"
#include "game/screens/StoryScenery.h"

namespace {
constexpr double APPROACH_TIME = 12.0;
constexpr double GROW_TIME = 10.0;
constexpr float START_SCALE = 0.75f;

constexpr StoryLine REMATCH_LINES[] = {
    {5.1, StoryLine::SUBTITLE, TEXT_CUTSCENEPLANETEARTHDONE4X1, 5, false},
};
}  // namespace

StoryRematch::StoryRematch() : StoryOverlay(L"StoryRematch", 0.0) {
    music = findStreamResource(L"musicVillain");
    const int w = screenWidth();
    const int h = screenHeight();

    addStoryStarfield(propLayer);
    addStorySun(propLayer, WHITE_SUN, PURPLE_CORONA, 0.0f, 0.0f, 3.0f, 4.0f);

    // The battleship, facing the other way, closes in and grows.
    battleship = new AnimatedProp();
    battleship->setTransform(findSkinResource(L"henterpriseCutscene:0"), nullptr, nullptr, nullptr, nullptr);
    battleship->baseScale.x = -1.0f;
    // On an 800 x 600 screen the ship starts at (-240, 90) and ends in the centre.
    battleship->setPosition(static_cast<float>((w / 2) * -0.6), static_cast<float>((h / 2) * 0.3), 0.0f);
    battleship->moveTo(3, 0.0f, 0.0f, 0.0f, APPROACH_TIME);
    battleship->setScale(START_SCALE);
    battleship->scaleTo(1, 1.0f, GROW_TIME);
    propLayer->appendChild(battleship);

    addLines(REMATCH_LINES);
    // Star streaks come at 11.1 s and the close at 12.1 s, just after the 12 s approach; false
    // keeps the music from fading.
    closeAt(LENGTH, false);
}
