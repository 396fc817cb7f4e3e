#pragma once
// "Taking Turns": four lattices of twelve take four stops on one closed
// path and then, every 6 s, all glide on to the next stop together. The
// first form fills them with grey-shaded chickens, two per lattice shut in
// egg shells; the later form, on a field a quarter larger, with pilot
// chickens and two barrier spheres per lattice that leave at the wave's end.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class HelperBezierPath;
class HelperGrid;

class Wave4CyclicGroups : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t LATTICES = 4;
    static constexpr int32_t COLUMNS = 3;
    static constexpr int32_t ROWS = 4;
    // Stops as fractions of the loop; the fifth closes the lap.
    static constexpr float STOPS[LATTICES + 1] = {0.0f, 0.29f, 0.5f, 0.695f, 1.0f};

    Wave4CyclicGroups();
    // The base intro, then the later form's larger field.
    void local_showIntro() override;
    // The closed path, then each lattice with its tour and knots.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Lattice g, parked high above the field, flown onto its stop and
    // touring from there. NULL when this peer's role refused an object.
    static HelperGrid* buildLattice(HelperBezierPath* path, int32_t g, float height);
    // What stands on knot (c, r) of lattice g, in the enemy layer and glued
    // to the knot; false when refused (the rest is not built).
    bool buildKnot(HelperGrid* lattice, int32_t g, int32_t c, int32_t r);
    // The knot's occupant for each form; NULL when refused.
    static Enemy* makeFirstFormOccupant(int32_t g, int32_t r, bool bSpecial);
    static Enemy* makeLaterFormOccupant(int32_t c, int32_t r, bool bSpecial);
};
