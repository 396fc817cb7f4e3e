#include "engine/gfx/Quad.h"

#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "platform/Color.h"

OQA_IMPLEMENT_CLASS(Quad, OQA_PARENT(Skin), OQA_LINK_FACTORY(Quad))

Quad::Quad() { vertexBuffer.resize(4); }

void Quad::updateSizeFromTexture() {
    if (!pTexture) return;
    const float w = static_cast<float>(pTexture->width) * (uv.uRight - uv.uLeft);
    float h = static_cast<float>(pTexture->height) * (uv.vTop - uv.vBottom);
    if (h < 0.0f) h = -h;
    setSize(w, h);
}

void Quad::setSize(float w, float h) {
    size.width = w;
    size.height = h;

    // Left-top, right-top, left-bottom, right-bottom, y up.
    const float xs[4] = {-w * 0.5f, w * 0.5f, -w * 0.5f, w * 0.5f};
    const float ys[4] = {h * 0.5f, h * 0.5f, -h * 0.5f, -h * 0.5f};
    const float us[4] = {uv.uLeft, uv.uRight, uv.uLeft, uv.uRight};
    const float vs[4] = {uv.vTop, uv.vTop, uv.vBottom, uv.vBottom};

    // A tiled quad maps one texel per unit, so the texture repeats across it.
    const bool bTileNow = bTiled && pTexture && pTexture->width != 0 && pTexture->height != 0;
    Vertex* v = vertexBuffer.data;
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].z = 0.0f;
        v[i].color = WHITE;
        if (bTileNow) {
            v[i].u = (xs[i] - tileOffset.x) / static_cast<float>(pTexture->width);
            v[i].v = (-ys[i] - tileOffset.y) / static_cast<float>(pTexture->height);
        } else {
            v[i].u = us[i];
            v[i].v = vs[i];
        }
    }
    vertexBuffer.markWritten();
}

namespace {

bool sameRect(const ImageRect& a, const ImageRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Left-top, right-top, left-bottom, right-bottom on a parallelogram, the
// texture coordinates of the frame's corners on its corners.
bool showsWholeFrame(const Vertex* v, const UVRect& uv) {
    const bool bCorners = v[0].u == uv.uLeft && v[2].u == uv.uLeft && v[1].u == uv.uRight && v[3].u == uv.uRight &&
                          v[0].v == uv.vTop && v[1].v == uv.vTop && v[2].v == uv.vBottom && v[3].v == uv.vBottom;
    return bCorners && v[1].x - v[0].x == v[3].x - v[2].x && v[1].y - v[0].y == v[3].y - v[2].y &&
           v[1].z - v[0].z == v[3].z - v[2].z;
}

}  // namespace

void Quad::draw(Renderable* renderable) {
    vertexBuffer.setColor(renderable->color);
    if (drawTrimmed()) return;
    vertexBuffer.draw(pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, 0, -1);
}

bool Quad::drawTrimmed() {
    OqaGraphics* graphics = OQA->pGraphics;
    if (!graphics || !graphics->bTrimQuads || !pTexture || bTiled || vertexBuffer.vertexCount != 4) return false;
    // The texture finds the visible texels when it uploads its picture.
    pTexture->prepareForDraw();
    // Without the alpha test the transparent texels are written too.
    if (!pTexture->hasAlpha || !graphics->isBlendWanted()) return false;
    const ImageRect& frame = texelRect;
    const ImageRect& shown = visibleTexels;
    if (!sameRect(visibleOfRect, frame)) return false;
    const Vertex* v = vertexBuffer.data;
    const bool bOpaqueColour = (v[0].color & v[1].color & v[2].color & v[3].color) >> 24 == 0xFFu;
    if (bOpaqueFrame && bOpaqueColour && showsWholeFrame(v, uv)) {
        // Nothing to blend: the rasteriser may also drop what this covers.
        graphics->useAlphaBlend(false);
        vertexBuffer.draw(pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, 0, -1);
        graphics->useAlphaBlend(true);
        return true;
    }
    if (shown.width() <= 0 || shown.height() <= 0 || sameRect(shown, frame) || !showsWholeFrame(v, uv)) return false;

    // The cut corners on the same parallelogram, the texture coordinates of
    // the visible texels on them.
    if (!trimmed) trimmed = std::make_unique<VertexBuffer>(4);
    const float across[2] = {float(shown.left - frame.left), float(shown.right - frame.left)};
    const float down[2] = {float(shown.top - frame.top), float(shown.bottom - frame.top)};
    const float frameWidth = float(frame.width());
    const float frameHeight = float(frame.height());
    const UVRect cut = pTexture->pixelRectToUV(shown);
    Vertex* out = trimmed->data;
    for (int i = 0; i < 4; ++i) {
        const float a = across[i & 1];
        const float b = down[i >> 1];
        Vertex& o = out[i];
        o.x = v[0].x + (v[1].x - v[0].x) * a / frameWidth + (v[2].x - v[0].x) * b / frameHeight;
        o.y = v[0].y + (v[1].y - v[0].y) * a / frameWidth + (v[2].y - v[0].y) * b / frameHeight;
        o.z = v[0].z + (v[1].z - v[0].z) * a / frameWidth + (v[2].z - v[0].z) * b / frameHeight;
        o.u = (i & 1) ? cut.uRight : cut.uLeft;
        o.v = (i >> 1) ? cut.vBottom : cut.vTop;
        o.color = v[i].color;
    }
    trimmed->draw(pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, 0, -1);
    return true;
}
