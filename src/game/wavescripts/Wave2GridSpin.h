#pragma once
// "Spin Class": two lattices sit at the ends of an oval round a safe ring
// in the middle of the field and take turns to travel half a lap
// clockwise, so they swap sides every 7 s after a 3-s hold. Every knot
// holds an enemy that flies in from beyond a side edge; the row nearest
// the centre is a row of barriers that leave once the birds are gone. The
// first form holds grey chickens in a checkerboard with chicks; the later
// form, on a field a quarter larger and turned upside down, larger
// lattices with a row of chick saucers on the outer side.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class EnemyGroup;
class HelperBezierPath;
class HelperGrid;

class Wave2GridSpin : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t LATTICES = 2;

    Wave2GridSpin();
    // The base intro, then the form's scroll direction and zoom and the
    // safe ring round the centre.
    void local_showIntro() override;
    // The oval, the groups, the two lattices, then their enemies.
    void local_createWave(ReceivedPacket* from) override;

    // What stands on knot (column, row) of a lattice of rowCount rows, made
    // in order and returned for the caller to place; NULL when this peer's
    // role refused it. Every form but the first builds the later one.
    Enemy* createEnemy(int32_t setIndex, int32_t column, int32_t row, int32_t rowCount) const;

    // Knots across and down for the wave's form.
    int32_t columns() const { return isLaterForm() ? 8 : 7; }
    int32_t rows() const { return isLaterForm() ? 5 : 4; }

private:
    // Lattice k sitting on the oval at fraction k / 2 and touring it; in
    // A, bound to B. NULL when refused.
    HelperGrid* buildLattice(HelperBezierPath* oval, EnemyGroup* all, EnemyGroup* birds, int32_t k) const;
    // Knot (column, row) of lattice k: its enemy in B, started beyond the
    // side edge and glued to the knot. False when refused.
    bool buildKnot(HelperGrid* lattice, EnemyGroup* birds, int32_t k, int32_t column, int32_t row) const;
};
