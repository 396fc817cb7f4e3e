#pragma once
// The boss wave of the first planet: "Henterprise Hencounter" to the
// villain's music at zoom 2, the first Henterprise fight in the enemy layer.
#include <cstdint>

#include "game/waves/Wave.h"

class WaveBossHenterpriseA : public Wave {
    OQA_DECLARE_CLASS();

public:
    // The villain's music, kept through the boss wave's defaults.
    static constexpr int32_t MUSIC_VILLAIN = 5;
    static constexpr float FIGHT_ZOOM = 2.0f;

    WaveBossHenterpriseA();
    ~WaveBossHenterpriseA() override = default;

    // A boss wave with the villain's music, then the zoom.
    void local_showIntro() override;
    // Every peer: the fight, built in the one creation order, into the enemy layer.
    void local_createWave(ReceivedPacket* from) override;
};
