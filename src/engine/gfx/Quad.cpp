#include "engine/gfx/Quad.h"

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

void Quad::draw(Renderable* renderable) {
    vertexBuffer.setColor(renderable->color);
    vertexBuffer.draw(pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, 0, -1);
}
