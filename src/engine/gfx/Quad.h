#pragma once
// One textured rectangle: a four-vertex triangle strip centred on (0, 0),
// cut from a texture by a texel rectangle, or tiling the texture across its
// size. Texture atlases make one per frame.
#include <cstdint>
#include <memory>

#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/TexelOutline.h"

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
    // The part of texelRect that can show anything: outside it every
    // fragment's texels have alpha 0. Set by the texture from its pixels for
    // the frame in visibleOfRect; empty while unknown.
    TexelOutline visibleOutline;
    ImageRect visibleOfRect;
    // Every fragment of the frame in visibleOfRect is opaque: drawn in white
    // or an opaque tint, blending would change nothing.
    bool bOpaqueFrame = false;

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
    // While the vertices still show the whole frame of an alpha-blended
    // picture, a strip round the visible texels takes its place, and an
    // opaque frame in an opaque colour is drawn without blending: the same
    // pixels from fewer and cheaper fragments.
    void draw(Renderable* renderable) override;

private:
    // Draws the strip round visibleOutline, or the opaque frame without
    // blending; false when neither applies.
    bool drawTrimmed();
    // The strip round the outline, made on the first trimmed draw.
    std::unique_ptr<VertexBuffer> trimmed;
};
