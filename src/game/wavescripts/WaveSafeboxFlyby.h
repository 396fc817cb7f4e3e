#pragma once
// "Satellite Fly-by": a swaying formation of thirteen columns and three rows
// fills from beyond the edges, barriers in every fourth column and birds
// that get tougher with the variant elsewhere, while a safe crosses the top
// of the field once in 20 s. The first time (variant 0) only the barriers
// stand and two tips tell about satellites, one as the wave is built and
// one, for a mouse player, as it ends.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class HelperGrid;
struct RectF;

class WaveSafeboxFlyby : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 13;
    static constexpr int32_t ROWS = 3;

    // What stands at a knot.
    enum Kind { KIND_NONE, KIND_BARRIER_B1, KIND_BARRIER_B2, KIND_CHICK, KIND_RAZIZOR, KIND_PILOT, KIND_METAL };

    WaveSafeboxFlyby();
    void local_createWave(ReceivedPacket* from) override;
    // The base's clean-up; then, in variant 0 and for a mouse player, the
    // tip about firing satellites with the main weapon.
    void local_endWave() override;

    // The kind at knot (column, row) in the variant; a variant above 7 is
    // read as the toughest row.
    static Kind kindAt(int32_t variant, int32_t column, int32_t row);

private:
    static HelperGrid* buildFormation(OqaBase* enemies);
    // The knot's group and its enemy; false when this peer's role refused an
    // object (the rest is not built).
    bool buildKnot(OqaBase* enemies, HelperGrid* formation, const RectF& entry, float halfHeight, int32_t column,
                   int32_t row) const;
    static Enemy* makeEnemy(Kind kind, int32_t row);
    static bool buildSafe(OqaBase* enemies, float halfWidth, float halfHeight);
};
