#pragma once
// "Interdimensional Portals": a portal descends to the centre of the field
// and starts to spin; two 5 x 4 lattices hang left and right of it, their
// rows swaying sideways in opposite phase. The portal sends chickens and
// chicks out in mirrored pairs, one per lattice, onto the knots in a
// checkerboard; once both lattices are filled it waits until every bird it
// sent is gone, then fills them again, three times in all.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/waves/WaveScript.h"

class GroupSpawner;
class HelperGrid;

class WaveSpawnerIntroduction : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t LATTICES = 2;
    static constexpr int32_t COLUMNS = 5;
    static constexpr int32_t ROWS = 4;
    static constexpr int32_t PASSES = 3;

    WaveSpawnerIntroduction();
    // The two lattices, the portal with its descent and spin, then every
    // pass's birds into the portal.
    void local_createWave(ReceivedPacket* from) override;

    // Lattice g's place: (-200, 50) and (200, 50).
    static Vector latticePosition(int32_t g);
    // The chickens' body frame in pass e: -4, 4, 12.
    static int32_t bodyFrame(int32_t pass);

private:
    // The bird for column c, row r of lattice g in pass e, with its fly-out
    // and glue. False when this peer's role refused an object.
    static bool buildBird(GroupSpawner* portal, HelperGrid* lattice, int32_t g, int32_t e, int32_t c, int32_t r);
};
