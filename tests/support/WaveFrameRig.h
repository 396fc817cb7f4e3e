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

#include "game/controller/GameController.h"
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
    // The layer's objects of class T (or derived) not yet to be destroyed:
    // the first (null without one), and how many.
    template <class T>
    static T* firstLive(GameController* controller, PlayLayer which) {
        for (BasicLink* l = controller->getLayer(static_cast<PlayLayer>(which))->firstChild; l; l = l->next)
            if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && !t->bDestroyRequested) return t;
        return nullptr;
    }
    template <class T>
    static int countLive(GameController* controller, PlayLayer which) {
        int n = 0;
        for (BasicLink* l = controller->getLayer(static_cast<PlayLayer>(which))->firstChild; l; l = l->next)
            if (auto* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && !t->bDestroyRequested) ++n;
        return n;
    }
    // Whether the controller's back effects layer holds a SAFE ZONE ring.
    static bool showsSafeZoneRing(GameController* controller);
};
