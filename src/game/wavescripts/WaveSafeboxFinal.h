#pragma once
// "Satellite Stock": a ring of three circles of enemies turns round a slowly
// wandering centre. Four safes stand on the middle circle, and electric
// fences strung between the chicks of the outer circle close it. Every
// enemy starts beyond the field on the side opposite its place and glides
// in over 4 s; the intro marks the middle of the field as a safe zone.
#include <cstdint>

#include "game/waves/WaveScript.h"

class DummyEnemy;
class Enemy;
class HelperGrid;
struct RectF;

class WaveSafeboxFinal : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    // Column 11 lies on column 0 and stays empty.
    static constexpr int32_t COLUMNS = 12;
    static constexpr int32_t ROWS = 3;

    WaveSafeboxFinal();
    // The base intro, then the safe ring (clients only).
    void local_showIntro() override;
    // The wandering centre, the ring turning round it, then the enemies row
    // by row, the outer row's fences as it fills.
    void local_createWave(ReceivedPacket* from) override;

private:
    static DummyEnemy* buildCentre(OqaBase* enemies);
    static HelperGrid* buildRing(OqaBase* enemies, DummyEnemy* centre);
    // The enemy of knot (column, row) gliding in from the entry rectangle;
    // NULL when this peer's role refused an object.
    static Enemy* buildRingEnemy(OqaBase* enemies, HelperGrid* ring, const RectF& entry, int32_t column, int32_t row);
    // A fence between two enemies of the outer circle; false when refused.
    static bool buildFence(OqaBase* enemies, Enemy* from, Enemy* to);
};
