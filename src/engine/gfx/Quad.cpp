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
    // Nearest filtering picks the texel under a fragment that falls on a
    // texel's edge by the rounding of its texture coordinates, which other
    // triangles than the whole quad's tip more often: it keeps the
    // rectangle, split as the quad is. Bilinear filtering gives such a
    // fragment the same colour either way (weights 0 and 1).
    const bool bCut = graphics->bCutCorners && graphics->bBilinearFilter;
    const TexelOutline outline = bCut ? visibleOutline : TexelOutline::ofRect(visibleOutline.bounds());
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
    if (outline.isEmpty() || outline.isRect(frame) || !showsWholeFrame(v, uv)) return false;
    // One colour: the outline's corners need no blend of the quad's.
    if (v[1].color != v[0].color || v[2].color != v[0].color || v[3].color != v[0].color) return false;

    // The outline's corners on the same parallelogram, moved from the
    // left-top corner along the frame's top and left edges, with the texture
    // coordinates of their texels. They zigzag down a strip from the highest
    // corner and the next: a rectangle is split along the same diagonal as
    // the whole quad, which keeps each fragment's texture coordinates closest
    // to the whole quad's.
    if (!trimmed) trimmed = std::make_unique<VertexBuffer>(TexelOutline::MAX_CORNERS);
    trimmed->resize(outline.count);
    const float frameWidth = float(frame.width());
    const float frameHeight = float(frame.height());
    const float across = float(Texture::getTexelsPerUnit()) * float(pTexture->width);
    const float down = float(Texture::getTexelsPerUnit()) * float(pTexture->height);
    auto along = [&](float Vertex::*field, float a, float b) {
        return v[0].*field + (v[1].*field - v[0].*field) * a / frameWidth +
               (v[2].*field - v[0].*field) * b / frameHeight;
    };
    Vertex* out = trimmed->data;
    for (int32_t i = 0; i < outline.count; ++i) {
        // 0, 1, n - 1, 2, n - 2, ...
        const int32_t k = i == 0 ? 0 : (i & 1) ? (i + 1) / 2 : outline.count - i / 2;
        const TexelOutline::Corner& c = outline.corners[k];
        const float a = c.x - float(frame.left);
        const float b = c.y - float(frame.top);
        Vertex& o = out[i];
        o.x = along(&Vertex::x, a, b);
        o.y = along(&Vertex::y, a, b);
        o.z = along(&Vertex::z, a, b);
        // As the texture gives a frame's corners.
        o.u = c.x / across;
        o.v = c.y / down;
        o.color = v[0].color;
    }
    trimmed->draw(pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, 0, -1);
    return true;
}
