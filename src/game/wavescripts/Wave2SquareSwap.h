#pragma once
// "Interchangeable Parts": two square 7 x 7 lattices hang side by side in
// the upper half of the field and turn the opposite ways, a quarter turn
// every 4 s after a still first 4 s. Every knot's enemy drops in from
// above the top edge; the outer ones change places every 5 s, half with
// the same knot of the other lattice, half with the knot mirrored across
// their own lattice's diagonal. Each centre holds a chick saucer boxed in
// by four barriers that leave once the birds are gone.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class HelperGrid;

class Wave2SquareSwap : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t LATTICES = 2;
    static constexpr int32_t KNOTS = 7;

    Wave2SquareSwap();
    // The two lattices with their turns, then every knot's enemy.
    void local_createWave(ReceivedPacket* from) override;

    // What stands on knot (column, row) of a knotsX x knotsY lattice, made
    // in order and returned for the caller to place; NULL when this peer's
    // role refused it.
    static Enemy* createEnemy(int32_t column, int32_t row, int32_t knotsX, int32_t knotsY);

private:
    // Lattice q at its place, turning a quarter every 4 s. NULL when refused.
    static HelperGrid* buildLattice(OqaBase* enemies, int32_t q, float halfWidth, float halfHeight);
    // Knot (c, r) of lattice q: its enemy dropped in from a random point
    // above the top edge and its stations. False when refused.
    static bool buildKnot(OqaBase* enemies, HelperGrid* const lattices[LATTICES], int32_t q, int32_t c, int32_t r,
                          float halfWidth, float halfHeight);
};
