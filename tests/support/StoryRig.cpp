/*
 * Builds the stage once and then moves scenes by a clock set by hand. frame() advances the
 * engine's frame time by the step before it ticks the scene, and run() repeats that until the
 * scene's own time arrives.
 */
#include "support/StoryRig.h"

#include "engine/core/Oqa.h"
#include "engine/gfx/Context.h"
#include "game/program/GameGlobal.h"
#include "menu/ContextManager.h"
#include "support/ShipPictures.h"

namespace {
GameRig::Setup stageOnly() {
    GameRig::Setup setup;
    setup.bStartRoles = false;
    return setup;
}
}  // namespace

StoryRig::StoryRig() : game(stageOnly()) {
    addFrameTexture(*game.resources, game.shipPictures, L"fortuneTeller", 1);
    addFrameTexture(*game.resources, game.shipPictures, L"razizorPuppet", 1);
    addFrameTexture(*game.resources, game.shipPictures, L"spaceBurger", BURGER_FRAMES);
    // The scenes' pictures by frame: the battleship's (feathers among them) and the planets'.
    addFrameTexture(*game.resources, game.shipPictures, L"henterpriseCutscene", 4);
    addFrameTexture(*game.resources, game.shipPictures, L"planets", 4);
    game.addDataSetStubs(1);
    // The screen stack's pointer.
    addFrameTexture(*game.resources, game.shipPictures, L"mousePointer", 1);
    stack = std::make_unique<ContextManager>();
    game.global->pContextManager = stack.get();
}

StoryRig::~StoryRig() {
    // The global holds a plain pointer to the stack, so it is cleared first and never points at a
    // destroyed one.
    game.global->pContextManager = nullptr;
    stack.reset();
}

void StoryRig::frame(Context& scene, double delta) {
    Oqa& engine = *OQA;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test != clockTest) {
        clockTest = test;
        engine.frameLimiter.frameTime = engine.frameLimiter.previousFrameTime = 0.0;
    }
    engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
    engine.frameLimiter.frameTime += delta;
    ++engine.frameCount;
    scene.tickContext(0.0, 0.0);
}

// The small term absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, and without it a
// run until 1.0 would take an eleventh frame.
void StoryRig::run(Context& scene, double until, double delta) {
    while (scene.time + 1e-9 < until) frame(scene, delta);
}

RingTransition& StoryRig::streaks() const { return *stack->pTransition; }
