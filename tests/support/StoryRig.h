#pragma once
// The stage of the story-scene tests: the game-test fixture without roles
// (logical 800 x 480, language, audio on the dummy device, a current profile,
// the small font), every data-set resource as a stub of one frame except the
// props' frame counts below, the battleship's four and the planets' four, and
// a screen stack whose ring cover stands for the star streaks. A scene is
// ticked as its stack ticks it, with the engine's frame time set to the step.
//
//   StoryRig rig;
//   StoryGalaxyZoom scene;
//   rig.run(scene, 10.0, 0.5);           // 20 steps of 0.5 s
#include <memory>

#include "support/GameRig.h"

class Context;
class ContextManager;
class RingTransition;

struct StoryRig {
    // Frames of the props' pictures: one for the fortune teller and the
    // puppet, two for the burger.
    static constexpr int BURGER_FRAMES = 2;

    GameRig game;
    std::unique_ptr<ContextManager> stack;
    // The test whose frames the engine's clock counts.
    const testing::TestInfo* clockTest = nullptr;

    StoryRig();
    ~StoryRig();
    StoryRig(const StoryRig&) = delete;
    StoryRig& operator=(const StoryRig&) = delete;

    // One frame of the scene: the engine's step, then the scene's tick. A
    // stage kept for a whole suite starts each test's clock at zero, as a new
    // stage does, so that a cue falls on the same step whatever ran before.
    void frame(Context& scene, double delta);
    // Frames of delta until the scene's clock has reached the time.
    void run(Context& scene, double until, double delta);
    // The star streaks' target.
    RingTransition& streaks() const;
};
