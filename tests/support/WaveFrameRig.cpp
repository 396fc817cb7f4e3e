/*
 * Drives a wave on the server's controller while both roles run their frames. Starting a wave only
 * sets its index and the setup state; the frames stepped afterwards carry it through the build
 * into play. The stepping functions all go through step, so the ships are sheltered before every
 * frame.
 */
#include "support/WaveFrameRig.h"

#include "game/controller/GameController.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/session/GameServer.h"
#include "game/vocabulary/ControllerState.h"
#include "support/WaveHarness.h"

WaveFrameRig::WaveFrameRig() = default;

GameController* WaveFrameRig::gs() const { return GameRig::controllerOf(rig.server); }

void WaveFrameRig::startWave(int32_t waveIndex, const std::function<void()>& before) {
    GameController* server = gs();
    rig.onServer([&] {
        // Runs ahead of setWave, so what it changes on the server is in place when the wave is
        // chosen.
        if (before) before();
        server->setWave(waveIndex);
        server->gotoState(GC_WAVESETUP, 0);
    });
}

void WaveFrameRig::step(int frames) {
    GameController* server = gs();
    for (int i = 0; i < frames; ++i) {
        WaveHarness::shelterShips(server);
        rig.step(1);
    }
}

testing::AssertionResult WaveFrameRig::stepUntilPlay(int maxFrames) {
    GameController* server = gs();
    // The state is tested before each step, so a server already playing uses up no frames.
    for (int i = 0; i < maxFrames && server->state != GC_PLAY; ++i) step(1);
    if (server->state != GC_PLAY)
        return testing::AssertionFailure()
               << "the server is in state " << server->state << " after " << maxFrames << " frames, not playing";
    return testing::AssertionSuccess();
}

testing::AssertionResult WaveFrameRig::playWave(int32_t waveIndex, const std::function<void()>& before) {
    startWave(waveIndex, before);
    return stepUntilPlay();
}

bool WaveFrameRig::showsSafeZoneRing(GameController* controller) {
    // Looks at the layer's direct children only, not at objects nested below them.
    for (BasicLink* link = controller->getLayer(LAYER_EFFECTS_BACK)->firstChild; link; link = link->next)
        if (dynamic_cast<const SafeZoneStrip*>(static_cast<const Renderable*>(link))) return true;
    return false;
}
