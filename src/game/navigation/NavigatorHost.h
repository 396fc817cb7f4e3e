#pragma once
// What a navigator's commands use of the enemy that hosts a navigator (and
// of a grid the enemy glues to), beyond the game object it is: the enemies,
// which build above the navigators, implement it.
#include <cstdint>

#include "engine/core/math/Vector.h"

class Navigator;

class NavigatorHost {
public:
    // The host's own navigator, or NULL.
    virtual Navigator* getHostNavigator() const = 0;
    // The host's attack record, sent: one shot of attackType at position.
    virtual void sendHostAttack(const Vector& position, int32_t attackType) = 0;

protected:
    ~NavigatorHost() = default;
};

// A lattice whose knots a navigator glues its host to.
class KnotGrid {
public:
    // A knot's position (clamped to the lattice) in the grid's local space or
    // in the world, and with a heading pointer the lattice's direction there.
    virtual Vector getKnotPosition(int32_t column, int32_t row, float* heading, bool bLocal) = 0;

protected:
    ~KnotGrid() = default;
};
