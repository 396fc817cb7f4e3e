#pragma once
// The boss wave of the tenth planet: "Giant Robotic Space Crab v2.0" and
// "New and Improved!" to the boss music at zoom 1.25, the crab boss in the
// enemy layer.
#include "game/waves/Wave.h"

class WaveBossCrabV2 : public Wave {
    OQA_DECLARE_CLASS();

public:
    static constexpr float FIGHT_ZOOM = 1.25f;

    WaveBossCrabV2();
    ~WaveBossCrabV2() override = default;

    // A boss wave, then the zoom.
    void local_showIntro() override;
    // Every peer: the crab, built in the one creation order, into the enemy layer.
    void local_createWave(ReceivedPacket* from) override;
};
