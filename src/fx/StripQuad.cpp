/*
 * Lays a texture along the x axis as pairs of top and bottom vertices, one pair per column.
 * setSource stores the texture and its coordinates, and setShape then works out positions and u
 * from them and marks the buffer written, so a new source needs a setShape call after it.
 */
#include "fx/StripQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Texture.h"
#include "platform/Color.h"

StripQuad::StripQuad(int columns_) : columns(std::max(0, columns_)) {
    vertexBuffer.resize(2 * columns);
    for (int i = 0; i < 2 * columns; ++i) vertexBuffer.data[i] = Vertex{0.0f, 0.0f, WHITE, 0.0f, 0.0f, 0.0f};
}

void StripQuad::setSource(const Quad& quad) {
    pTexture = quad.pTexture;
    uv = quad.uv;
    // The size rule of a plain quad; the strip's own vertices are not four
    // corners, so they are left to the loop below and to setShape.
    if (pTexture) {
        size.width = float(pTexture->width) * (uv.uRight - uv.uLeft);
        size.height = float(pTexture->height) * std::fabs(uv.vTop - uv.vBottom);
    }
    Vertex* v = vertexBuffer.data;
    for (int i = 0; i < columns; ++i) {
        v[2 * i].v = uv.vTop;
        v[2 * i + 1].v = uv.vBottom;
        v[2 * i].color = v[2 * i + 1].color = WHITE;
    }
}

void StripQuad::setShape(float length, float startWidth, float endWidth) {
    size.width = length;
    size.height = std::max(startWidth, endWidth);
    const int n = columns;
    const bool bTileNow = bTiled && pTexture && pTexture->width != 0;
    Vertex* v = vertexBuffer.data;
    for (int i = 0; i < n; ++i) {
        // A single column would divide by 0, so it takes t = 0 and sits at +length/2.
        const float t = n > 1 ? float(i) / float(n - 1) : 0.0f;
        const float x = length / 2 - length * t;
        // Columns run from +length/2 (t = 0, endWidth) to -length/2 (t = 1, startWidth). Length
        // 10, startWidth 2, endWidth 6 and 3 columns give x = 5, 0, -5 and half = 3, 2, 1.
        const float half = endWidth / 2 + t * (startWidth / 2 - endWidth / 2);
        // Tiled, u follows x in texture widths, so the picture keeps its size when the length
        // changes; otherwise it is stretched once over the whole strip.
        const float u = bTileNow ? (x - tileOffset.x) / float(pTexture->width) : uv.uRight + t * (uv.uLeft - uv.uRight);
        v[2 * i].x = x;
        v[2 * i].y = half;
        v[2 * i].z = 0.0f;
        v[2 * i].u = u;
        v[2 * i + 1].x = x;
        v[2 * i + 1].y = -half;
        v[2 * i + 1].z = 0.0f;
        v[2 * i + 1].u = u;
    }
    vertexBuffer.markWritten();
}
