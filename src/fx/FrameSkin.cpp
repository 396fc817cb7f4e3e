/*
 * Lays the source's picture out as a grid of 4 columns and 4 lines, kept as 24 vertices in three
 * strips. setInsets stores the borders and the inner texture coordinates, then goes through
 * resetSize to resize, which writes the vertices that draw colours and submits. A resize before
 * setInsets would use an innerUV of zeros.
 */
#include "fx/FrameSkin.h"

#include <cmath>

#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "platform/Color.h"

FrameSkin::FrameSkin(Quad* source_) : source(source_) {
    vertexBuffer.resize(24);
    for (int i = 0; i < 24; ++i) vertexBuffer.data[i] = Vertex{0.0f, 0.0f, WHITE, 0.0f, 0.0f, 0.0f};
}

void FrameSkin::setInsets(int left, int top, int bottom, int right) {
    insets = Insets{left, top, bottom, right};
    if (source && source->pTexture) {
        const int k = Texture::getTexelsPerUnit();
        const ImageRect& r = source->texelRect;
        // The insets are in world units and texelRect in texels, hence the factor k: with k = 2, a
        // left inset of 10 moves the inner edge 20 texels in.
        const ImageRect inner{r.left + k * left, r.top + k * top, r.bottom - k * bottom, r.right - k * right};
        innerUV = source->pTexture->pixelRectToUV(inner);
    }
    resetSize();
}

void FrameSkin::resize(float w, float h) {
    if (!source) return;
    if (w <= 0.0f) w = source->size.width;
    if (h <= 0.0f) h = source->size.height;
    size.width = w;
    size.height = h;

    // The borders keep their width whatever w is: w = 100 with insets 10 and 20 gives -50, -40,
    // 30, 50. Below left + right the inner columns would cross.
    const float xs[4] = {-w / 2, -w / 2 + float(insets.left), w / 2 - float(insets.right), w / 2};
    const float us[4] = {source->uv.uLeft, innerUV.uLeft, innerUV.uRight, source->uv.uRight};
    const float ys[4] = {h / 2, h / 2 - float(insets.top), -h / 2 + float(insets.bottom), -h / 2};
    const float vs[4] = {source->uv.vTop, innerUV.vTop, innerUV.vBottom, source->uv.vBottom};

    // Row r is one strip of 8: down each column from row r to row r + 1.
    Vertex* v = vertexBuffer.data;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            v[8 * r + 2 * c] = Vertex{us[c], vs[r], WHITE, xs[c], ys[r], 0.0f};
            v[8 * r + 2 * c + 1] = Vertex{us[c], vs[r + 1], WHITE, xs[c], ys[r + 1], 0.0f};
        }
    }
    vertexBuffer.markWritten();
}

void FrameSkin::resetSize() {
    if (!source) return;
    if (!source->pTexture) {
        resize(source->size.width, source->size.height);
        return;
    }
    const UVRect& uv = source->uv;
    // The uv span is the share of the texture shown: a width of 256 with u from 0.25 to 0.75 gives
    // 128. fabs keeps the height positive whichever way v runs.
    resize(float(source->pTexture->width) * (uv.uRight - uv.uLeft),
           float(source->pTexture->height) * std::fabs(uv.vTop - uv.vBottom));
}

void FrameSkin::draw(Renderable* renderable) {
    if (!source) return;
    vertexBuffer.setColor(renderable->color);
    if (insets.top != 0 || insets.bottom != 0) {
        for (int r = 0; r < 3; ++r) vertexBuffer.draw(source->pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, 8 * r, 8);
    } else {
        // With both insets 0 the outer rows have no height, so the middle strip, starting at
        // vertex 8, covers the whole frame.
        vertexBuffer.draw(source->pTexture, VertexBuffer::PRIM_TRIANGLE_STRIP, 8, 8);
    }
}
