#pragma once
// A quad bent into a closed ring of segments (warning circles): an inner and
// an outer circle of vertices drawn as one triangle strip.
#include "engine/gfx/Quad.h"

class RingQuad : public Quad {
public:
    // Number of segments n; the ring has 2n + 2 vertices.
    int segments = 0;

    explicit RingQuad(int segments);
    ~RingQuad() override = default;

    // The quad's texture and coordinates, repeated uRepeat times round the
    // ring; inner vertices at vTop, outer at vBottom; radii 0.
    void setSource(const Quad& quad, float uRepeat);
    // Inner and outer radius; the last pair closes the ring on the first.
    void setRadii(float inner, float outer);
};
