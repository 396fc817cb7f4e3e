#pragma once
// "Overarching Razizors": three flights, one after another, of two ribbons
// of chicks and chickens on 12 x 2 lattices that rise from below the field
// on either side, arch over the centre crossing each other and dive out
// below the other side; each flight carries more chickens. The intro marks
// a safe ring under the arches.
#include <cstdint>

#include "game/waves/WaveScript.h"

class EnemyGroup;

class WaveUShape : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t FLIGHTS = 3;
    static constexpr int32_t COLUMNS = 12;
    static constexpr int32_t ROWS = 2;
    static constexpr int32_t ARCH_KNOTS = 5;

    WaveUShape();
    // The base intro, then the safe ring (clients only).
    void local_showIntro() override;
    // The flight queue, then each flight with its flock and two ribbons.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Ribbon j of flight i: its lattice, arch, end and 24 birds.
    static bool buildRibbon(EnemyGroup* flight, EnemyGroup* flock, int32_t i, int32_t j, float halfWidth,
                            float halfHeight);
};
