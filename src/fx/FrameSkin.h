#pragma once
// Draws a quad's picture as a resizable frame of nine parts: the corners keep
// their size, the edges stretch one way and the middle both ways.
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"

class FrameSkin : public Skin {
public:
    // The quad whose picture is framed; not owned, must outlive the skin.
    Quad* source = nullptr;
    // Texture coordinates of the middle part.
    UVRect innerUV{0.0f, 0.0f, 0.0f, 0.0f};
    // Border widths in texels (world units).
    struct Insets {
        int left = 0;
        int top = 0;
        int bottom = 0;
        int right = 0;
    } insets;

    explicit FrameSkin(Quad* source);
    ~FrameSkin() override = default;

    // Stores the borders, works out the middle's coordinates and resets the size.
    void setInsets(int left, int top, int bottom, int right);
    // Rebuilds the three rows of 8 vertices; 0 or less keeps the source's width or height.
    void resize(float width, float height);
    // resize to the source's natural size.
    virtual void resetSize();
    // Three triangle strips in the renderable's colour; only the middle one
    // without top and bottom borders.
    void draw(Renderable* renderable) override;
};
