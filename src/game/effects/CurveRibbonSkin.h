#pragma once
// A ribbon laid along a path between two distances, its knots relative to the
// path's point at the first knot, thinner towards the ends by the taper and
// optionally growing out of the low clamp.
#include "engine/gfx/Quad.h"

class BezierPath;

class CurveRibbonSkin : public Quad {
public:
    // The texture repeats once per source width along the path.
    bool bTextureByLength = false;
    float widthScale = 1.0f;
    // 0: even width; 1: none at the ends.
    float taper = 0.0f;
    // Share of the width on the upper side of the path.
    float centreShare = 0.5f;
    float textureScroll = 0.0f;
    // Source heights of distance over which the ribbon grows from the low
    // clamp; 0: no growth.
    float endFade = 0.0f;
    // Not owned.
    const BezierPath* pPath = nullptr;
    const Quad* pSourceSkin = nullptr;
    int numKnots = 0;

    explicit CurveRibbonSkin(int numKnots);
    ~CurveRibbonSkin() override = default;

    // The far end of the ribbon: its last vertex.
    Vector getBoundsCorner() const override;

    void setPath(const BezierPath* path) { pPath = path; }
    void setSourceSkin(const Quad& source);
    // From distance d0 to d1, every distance clamped to lo..hi.
    void layAlongPath(float d0, float d1, float lo, float hi);
};
