#pragma once
// A curve a skin is laid along: a point and its heading at a share of the
// curve's length. The level model's paths implement it, so that the skins
// below them need not know the level.
#include "engine/core/math/Vector.h"

class SkinPath {
public:
    // Point (local) and direction at fraction x length; the flags extend an
    // open curve straight past its ends.
    virtual Vector evaluateFraction(float fraction, float* angle, bool bExtendBefore, bool bExtendAfter) const = 0;
    virtual float skinPathLength() const = 0;

protected:
    ~SkinPath() = default;
};
