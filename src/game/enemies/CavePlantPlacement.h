#pragma once
// What a cave plant reads of the editor plant that places it; the level's
// editor plant implements it.
#include <cstdint>

#include "engine/core/math/Vector.h"

class CavePlantPlacement {
public:
    virtual uint32_t plantFruitColor() const = 0;
    // Where the bulb stands: the head of the plant's stem.
    virtual Vector plantHeadPoint() = 0;
    // The turn of the stem's end.
    virtual float plantHeadAngle() const = 0;
    virtual float plantScaling() const = 0;

protected:
    ~CavePlantPlacement() = default;
};
