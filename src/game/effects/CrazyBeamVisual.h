#pragma once
// The crazy beam: a ribbon along a three-knot path whose middle and end swing
// slowly at random; long beams bend less. Its texture runs toward the start.
#include "fx/InterpolatedValue.h"
#include "game/effects/BeamVisual.h"
#include "game/paths/BezierPath.h"

class CurveRibbonSkin;

class CrazyBeamVisual : public BeamVisual {
public:
    BezierPath path;
    // Angles: the middle knot's heading, and the source of the end's swing.
    InterpolatedValue midWobble{1, true, true, 5.1f};
    InterpolatedValue endWobble{1, true, true, 3.1f};

    CrazyBeamVisual();
    ~CrazyBeamVisual() override = default;

    void tick(double time, double delta) override;
    void setLength(float length, float bend, bool bHit) override;

    void setWidthScale(float value);
    CurveRibbonSkin* ribbon() const;
    // Length of the control vectors for a beam of that length.
    static float controlLength(float length);
};
