#pragma once
// "Egg Billiards": four turrets take the corners of the play field while
// curved barrier segments line its edges like a table's cushions, six along
// the bottom and top, four along each side. The intro rings the middle as a
// safe zone. In play the server swings the scroll to the next corner every
// 3 s: top right, top left, bottom left, bottom right, and round again.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;

class Wave4Chainguns : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t TURRETS = 4;
    static constexpr int32_t ROW_SEGMENTS = 6;
    static constexpr int32_t COLUMN_SEGMENTS = 4;
    // The scroll eases to a new corner in 0.5 s.
    static constexpr float SCROLL_SPEED = 2.0f;

    // The scroll steps, on the server only and never sent: seconds since the
    // last step, the time between steps, the corner last sent (-1: none yet).
    double stepTimer = 0.0;
    double stepInterval = 3.0;
    int32_t directionIndex = -1;

    Wave4Chainguns();
    // The base tick; then, on the server, a step to the next corner once the
    // interval has passed. The timer starts again from 0, so a long frame
    // gives one step, never several.
    void tick(double time, double delta) override;
    // The base intro, then the safe-zone ring round the middle.
    void local_showIntro() override;
    // The turrets, then the bottom and top cushions, then the sides.
    void local_createWave(ReceivedPacket* from) override;

    // Corner k's direction (0 top right, 1 top left, 2 bottom left, 3 bottom
    // right) on a field of that half size.
    static float cornerAngle(int32_t k, float halfWidth, float halfHeight);

private:
    static bool buildTurret(OqaBase* enemies, int32_t j, float halfWidth, float halfHeight);
    // Segment i of a cushion with its entry from start to place.
    static bool buildSegment(OqaBase* enemies, int32_t kind, const Vector& start, const Vector& startArm,
                             const Vector& place, const Vector& placeArm);
};
