#pragma once
// "Do the Backstroke": ten fish-shaped schools of chicks and chickens swim
// straight across the field one after another, alternately from the right
// and from the left, at random heights and of random size, wriggling ten
// units up and down; a school that reaches the far side takes its
// survivors off with it.
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "game/waves/WaveScript.h"

class GroupDelay;

class WaveSwimming5 : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t SCHOOLS = 10;
    // A path never has more knots than this, however narrow the field.
    static constexpr int32_t MAX_KNOTS = 999;

    WaveSwimming5();
    // The release group, then each school with its lattice, path and fish.
    void local_createWave(ReceivedPacket* from) override;

    // The knots of a school's path across a field of the given width: from
    // 1.1 half-widths plus half the lattice beyond one side (s = +1: the
    // left) to the first knot beyond the same distance on the other side,
    // an eighth of the width apart, alternately 10 below and above yb.
    static std::vector<Vector> pathKnots(float width, int32_t columns, float s, float yb);
    // The control offset every knot of that path carries.
    static Vector pathControl(float width, float s);

private:
    // School i into the release group's reserve. False when this peer's
    // role refused an object (the rest is not built).
    static bool buildSchool(GroupDelay* release, int32_t i, float width, float height);
};
