#pragma once
// "Concentric Triangles": six equilateral triangles of growing size share a
// centre a little above the middle of the field. Eighty birds swoop in from
// above the top corners and then lap the triangles for ever, neighbouring
// triangles in opposite ways, every lap 16 s whatever its size; the outer
// triangles are crowded, the inner ones sparse.
#include <cstdint>

#include "game/waves/WaveScript.h"

class EnemyGroup;
class HelperBezierPath;

class WaveConcentricTriangles : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TRIANGLES = 6;
    static constexpr int32_t ROWS = 32;
    // The triangles' centre, and the radii: 50 for the innermost, 50 more
    // for each next one.
    static constexpr float CENTRE_Y = 50.0f;
    static constexpr float INNER_RADIUS = 50.0f;
    static constexpr float RADIUS_SPREAD = 250.0f;
    // Entries start 1.1 half widths out and 1.15 half heights up from
    // their aim points.
    static constexpr double ENTRY_REACH_X = 1.1;
    static constexpr double ENTRY_REACH_Y = 1.15;

    WaveConcentricTriangles();
    // The triangles, the row queue, then each row with its birds.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Row m's bird on triangle j, swooping in and lapping it.
    static bool buildBird(EnemyGroup* row, HelperBezierPath* triangle, int32_t m, int32_t j, const Bounds& bounds);
};
