#pragma once
// "Flower Power": three flowers side by side in the upper half of the play
// field. Each is an anchor drifting on short legs to random points in its
// box, a frame that follows it without turning, a six-petalled loop that
// sixteen chicks at a time ride around the frame, and one chicken at the
// anchor's centre. Four squads of chicks and four chickens per flower, each
// released when the one before is gone.
#include <cstdint>

#include "game/waves/WaveScript.h"

class DummyEnemy;
class HelperBezierPath;

class WaveFlowers : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t FLOWERS = 3;
    static constexpr int32_t SQUADS = 4;
    static constexpr int32_t CHICKS_PER_SQUAD = 16;
    static constexpr int32_t CHICKENS = 4;
    static constexpr int32_t PETAL_KNOTS = 12;

    WaveFlowers();
    // The petal loop, the anchors and frames, then each flower's birds.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Flower g's squads and chickens, flying in from its spawn point. False
    // when this peer's role refused an object (the rest is not built).
    static bool buildFlower(OqaBase* enemies, HelperBezierPath* petals, DummyEnemy* anchor, DummyEnemy* frame,
                            int32_t flower, float width, float height);
};
