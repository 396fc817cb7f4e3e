#pragma once
// A campaign wave as a local game's client draws it headless: the frame rig
// whose server starts a wave and plays it with the players' ships sheltered
// (see WaveHarness::shelterShips), so that only the wave moves what is drawn.
//
//   WaveFrameRig f;
//   ASSERT_NE(f.gc(), nullptr);
//   ASSERT_TRUE(f.playWave(87));
//   f.step(150);
//   f.draw();
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "support/HudFrameRig.h"

class GameController;

class WaveFrameRig : public HudFrameRig {
public:
    WaveFrameRig();

    // The server's controller.
    GameController* gs() const;
    // The server sets the wave of the index up (state 5); `before` runs first
    // with the server current.
    void startWave(int32_t waveIndex, const std::function<void()>& before = {});
    // Frames of both roles, the ships sheltered before each.
    void step(int frames);
    // Sheltered frames until the server plays the wave (state 7), at most maxFrames.
    testing::AssertionResult stepUntilPlay(int maxFrames = 400);
    // startWave, then stepUntilPlay.
    testing::AssertionResult playWave(int32_t waveIndex, const std::function<void()>& before = {});
    // Whether the controller's back effects layer holds a SAFE ZONE ring.
    static bool showsSafeZoneRing(GameController* controller);
};
