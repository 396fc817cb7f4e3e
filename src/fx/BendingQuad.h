#pragma once
// A quad drawn as a strip of segments that can curl along a circular arc
// around its left end (upwards for a positive angle). Point mappings between
// the straight and the bent shape, now and one frame earlier, let point
// tests follow the bend.
#include "engine/gfx/Quad.h"

class BendingQuad : public Quad {
public:
    // Vertex pairs along the length (at least 1); the strip has twice as many vertices.
    int stripPairs = 2;
    // Total turn of the arc, radians; 0 is straight.
    float bendAngle = 0.0f;
    // width / bendAngle, set when bent.
    float bendRadius = 0.0f;
    // Half the extent along x and along y.
    float halfLength = 0.0f;
    float halfThickness = 0.0f;
    // The texture's vertical axis runs along the quad's length.
    bool bRotatedTexture = false;
    // Engine frame when the previous shape was last saved.
    int lastBendFrame = -1;
    // The bend at the start of the frame.
    float prevBendAngle = 0.0f;
    float prevBendRadius = 0.0f;

    BendingQuad();
    ~BendingQuad() override = default;

    // Resizes the strip to stripPairs pairs, white, z 0, then the size from the texture.
    virtual void rebuildStrip();
    // Writes the vertex positions for the current bend.
    virtual void bend();
    // Size, half extents and texture coordinates of every pair, then bend.
    void updateSizeFromTexture() override;

    // The other quad's texture and texel rectangle, then the size.
    void copyFrom(const Quad& other);
    // Remembers the frame's first shape, then bends to the angle.
    void setBendAngle(float angle);
    // The keypad anchor taken on the straight quad, mapped onto the bent one.
    void setOriginAlignment(unsigned anchor);

    // Straight to bent, bent to straight, now and for the previous shape.
    Vector localToSkin(Vector p) const;
    Vector skinToLocal(Vector p) const;
    Vector localToSkinPrevious(Vector p) const;
    Vector skinToLocalPrevious(Vector p) const;
    Vector warpPoint(Vector p) const override { return localToSkin(p); }
    Vector unwarpPoint(Vector p) const override { return skinToLocal(p); }
    Vector warpPointPrevious(Vector p) const override { return localToSkinPrevious(p); }
    Vector unwarpPointPrevious(Vector p) const override { return skinToLocalPrevious(p); }
    // Far enough out for any bend up to a half circle.
    Vector getBoundsCorner() const override;
};
