#pragma once
// "Look in All Directions": thirty enemies, chicks and chicken saucers in
// turn, cross the field one after another on straight random lines that
// come from the left, the top or the right but never straight up from the
// bottom; one that is not shot is taken off at the far edge. Two danger
// rings mark the lower corners in the intro.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/waves/WaveScript.h"

class GroupDelay;
struct RectF;

class Wave360Crossing : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t ENEMIES = 30;

    // A crossing: where the enemy enters and where it is taken off.
    struct Line {
        Vector start;
        Vector end;
    };

    Wave360Crossing();
    // The base intro, then the two danger rings (clients only).
    void local_showIntro() override;
    // The release group, then the thirty enemies, each on its line.
    void local_createWave(ReceivedPacket* from) override;

    // The line at angle a (travel runs the other way, a + pi) through the
    // point at distance r from the centre across it, from edge to edge of
    // the rectangle.
    static Line crossingLine(const RectF& rect, float a, float r);

private:
    // Enemy k: a chick when k is even, a chicken saucer otherwise. False
    // when this peer's role refused an object.
    static bool buildEnemy(GroupDelay* release, int32_t k, const RectF& rect, float halfHeight);
};
