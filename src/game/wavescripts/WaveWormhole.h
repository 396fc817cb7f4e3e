#pragma once
// "Wormhole": a ring of 79 enemies (barriers outside, chicks, then two
// circles of chickens) gathers round a centre that wanders about the middle
// of the field. Every enemy enters from the edge opposite its place, crosses
// the middle and glides onto its knot over 4 s; the ring turns slowly and
// its knots circle in a travelling wobble. The intro marks the middle as a
// safe zone.
#include <cstdint>

#include "game/waves/WaveScript.h"

class DummyEnemy;
class Enemy;
class HelperGrid;
struct RectF;

class WaveWormhole : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 32;
    static constexpr int32_t ROWS = 4;

    WaveWormhole();
    // The base intro, then the safe ring (clients only).
    void local_showIntro() override;
    // The wandering centre, the ring turning round it, then the enemies
    // column by column.
    void local_createWave(ReceivedPacket* from) override;

private:
    static DummyEnemy* buildCentre(OqaBase* enemies);
    static HelperGrid* buildRing(OqaBase* enemies, DummyEnemy* centre);
    // The holder and the enemy of knot (column, row), gliding in from the
    // entry rectangle. False when this peer's role refused an object.
    static bool buildRingEnemy(OqaBase* enemies, HelperGrid* ring, const RectF& entry, int32_t column, int32_t row);
    // What row r calls for, set up; NULL when refused.
    static Enemy* makeRingEnemy(int32_t column, int32_t row);
};
