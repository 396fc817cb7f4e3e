#pragma once
// "Three-Stroke Engine": on a field a quarter larger, a carrier drops in
// from above and hangs three rippling lattices of chicks and chickens side
// by side; like the cylinders of an engine they take turns to sink 250
// units, rise and rest, while two columns of barriers between them ride
// with the carrier and leave when the birds are gone.
#include <cstdint>

#include "game/waves/WaveScript.h"

class DummyEnemy;
class Enemy;
class HelperGrid;

class Wave3DescendingGroups : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t LATTICES = 3;
    static constexpr int32_t COLUMNS = 4;
    static constexpr int32_t ROWS = 5;
    static constexpr int32_t BARRIERS_PER_SIDE = 4;

    Wave3DescendingGroups();
    // The base intro, then the larger field.
    void local_showIntro() override;
    // The carrier, the three lattices with their birds, then the barriers.
    void local_createWave(ReceivedPacket* from) override;

private:
    // The play field's width and height.
    struct Field {
        float width = 0;
        float height = 0;
    };

    // The carrier in the enemy layer with its fall; NULL when this peer's
    // role refused an object.
    static DummyEnemy* buildCarrier(OqaBase* enemies, const Field& field);
    // Lattice k hung from the carrier with its strokes and twenty birds;
    // false when refused (the rest is not built).
    static bool buildLattice(OqaBase* enemies, DummyEnemy* carrier, int32_t k, const Field& field);
    // The bird on knot (i, j) of lattice k, in the enemy layer; NULL when refused.
    static Enemy* makeBird(OqaBase* enemies, int32_t k, int32_t i, int32_t j);
    // Barrier m (bottom to top) of side b, held beside the carrier.
    static bool buildBarrier(OqaBase* enemies, DummyEnemy* carrier, int32_t b, int32_t m, const Field& field);
};
