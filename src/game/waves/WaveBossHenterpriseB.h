#pragma once
// The boss wave of the seventh planet: "Boldly Goes Wherever it Pleases" to
// the villain's music at zoom 2, the background scrolling to the left, the
// second Henterprise fight in the enemy layer.
#include <cstdint>

#include "engine/gfx/MathConstants.h"
#include "game/waves/Wave.h"

class WaveBossHenterpriseB : public Wave {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t MUSIC_VILLAIN = 5;
    static constexpr float FIGHT_ZOOM = 2.0f;
    // The ship lies at the left edge: the background runs away from it.
    static constexpr float FIGHT_SCROLL_ANGLE = PI;

    WaveBossHenterpriseB();
    ~WaveBossHenterpriseB() override = default;

    // A boss wave with the villain's music, then the zoom and the scroll.
    void local_showIntro() override;
    // Every peer: the fight, built in the one creation order, into the enemy layer.
    void local_createWave(ReceivedPacket* from) override;
};
