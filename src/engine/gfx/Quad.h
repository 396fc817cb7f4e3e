#pragma once
// One textured rectangle: a four-vertex triangle strip centred on (0, 0),
// cut from a texture by a texel rectangle, or tiling the texture across its
// size. Texture atlases make one per frame.
#include <cstdint>

#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Skin.h"

class Texture;

// Texture coordinates of a rectangle's left-top and right-bottom corners.
struct UVRect {
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 1.0f;
    float vBottom = 1.0f;
};

class Quad : public Skin {
    OQA_DECLARE_CLASS();

public:
    // Texture coordinates follow the positions (one texel per unit) instead
    // of uv; the texture repeats.
    bool bTiled = false;
    // Shift of the tiled texture, in texels.
    struct {
        float x = 0.0f;
        float y = 0.0f;
    } tileOffset;
    // Not owned.
    Texture* pTexture = nullptr;
    UVRect uv;
    // The frame in the texture's texels: left, top, bottom, right.
    ImageRect texelRect;

    // Four vertices, not yet written.
    Quad();
    ~Quad() override = default;

    // Width and height from the texture's size (without its hq2x factor) and
    // uv, then setSize. Nothing without a texture.
    virtual void updateSizeFromTexture();

    // Stores the size and rewrites the four vertices: left-top, right-top,
    // left-bottom, right-bottom, white, z 0. Counts one buffer write.
    void setSize(float w, float h);

    // The renderable's colour into the vertices, then one triangle strip.
    void draw(Renderable* renderable) override;
};
