#pragma once
// What a renderable looks like: a drawing in its own small coordinate system
// (x right, y up) with a size, a centre and an origin, drawn through its own
// vertex buffer. The base class draws nothing; quads, grids, mesh and strip
// skins fill in the drawing.
#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/VertexBuffer.h"

class Renderable;

class Skin : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Size of the drawing in world units.
    struct Size {
        float width = 0.0f;
        float height = 0.0f;
    };

    // The point of the skin's coordinates placed at the renderable's position.
    Vector origin;
    // Middle of the drawing; (0, 0, 0) for quads.
    Vector centre;
    VertexBuffer vertexBuffer;
    Size size;

    Skin() = default;
    ~Skin() override = default;

    // Multiplies the model-view matrix by a translation by -origin. The
    // renderable calls it last, so the vertices are in the skin's coordinates.
    virtual void applyXform();
    // -width/2 <= x < width/2 and -height/2 <= y < height/2: the right and top
    // edges are outside.
    virtual bool isPointOver(float x, float y) const;
    // Draws the skin for that renderable; nothing here.
    virtual void draw(Renderable* renderable);
    // centre + (width/2, height/2), with centre's z.
    virtual Vector getBoundsCorner() const;
    // From the flat rectangle onto the drawn surface, and back; the identity
    // here.
    virtual Vector warpPoint(Vector p) const;
    virtual Vector unwarpPoint(Vector p) const;
    // The same two mappings for the shape of the previous frame.
    virtual Vector warpPointPrevious(Vector p) const;
    virtual Vector unwarpPointPrevious(Vector p) const;

    // Puts a point of the drawing laid out like a numeric keypad (7 8 9 on
    // top, 1 2 3 at the bottom, 0 and 5 the centre) on the renderable's
    // position, replacing the whole origin. Any other anchor changes nothing.
    void setOriginAlignment(unsigned anchor);
};
