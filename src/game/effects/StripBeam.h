#pragma once
// A straight scrolling stripe from its position along +x: the warning line
// before an attack. Invisible while its delay runs, then shown for its
// lifetime; ends at once when the object it is attached to dies.
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Renderable.h"

class EffectQuadStrip;
class Quad;

class StripBeam : public Renderable {
public:
    // Seconds shown once the delay is over; a beam left at 0 ends at its first tick.
    double lifetime = 0.0;
    // Seconds before it shows.
    double delay = 0.0;
    ObjectRef<OqaBase> pFollowed{this};
    bool bAttached = false;

    // scrollSpeed: texture u per second.
    StripBeam(const Quad& source, float scrollSpeed);
    ~StripBeam() override = default;

    void tick(double time, double delta) override;
    // Nothing while the delay runs.
    void render() override;

    // The beam starts at the position.
    void setLength(float length);
    // Ends with that object.
    void attachTo(OqaBase* object);

    EffectQuadStrip* strip() const;
};
