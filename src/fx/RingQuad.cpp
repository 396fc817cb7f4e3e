/*
 * Builds a ring as pairs of inner and outer vertices, one pair per segment plus a closing pair.
 * setSource fixes the texture coordinates and colours, then collapses the ring to radius 0;
 * setRadii moves only the positions and can be called again whenever the size changes.
 */
#include "fx/RingQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Texture.h"
#include "platform/Color.h"

RingQuad::RingQuad(int segments_) : segments(std::max(0, segments_)) {
    // The extra pair closes the ring: 4 segments need 10 vertices. Even with 0 segments two
    // vertices exist, so the loops below stay inside the buffer.
    vertexBuffer.resize(2 * segments + 2);
    for (int i = 0; i < vertexBuffer.vertexCount; ++i) vertexBuffer.data[i] = Vertex{0.0f, 0.0f, WHITE, 0.0f, 0.0f, 0.0f};
}

void RingQuad::setSource(const Quad& quad, float uRepeat) {
    pTexture = quad.pTexture;
    uv = quad.uv;
    // The size rule of a plain quad; the ring's vertices are written below.
    if (pTexture) {
        size.width = float(pTexture->width) * (uv.uRight - uv.uLeft);
        size.height = float(pTexture->height) * std::fabs(uv.vTop - uv.vBottom);
    }
    const int n = segments;
    Vertex* v = vertexBuffer.data;
    for (int j = 0; j <= n; ++j) {
        // The closing pair gets u = uRepeat, not 0, which is why it cannot share the first pair's
        // vertices.
        const float u = n > 0 ? float(j) / float(n) * uRepeat : 0.0f;
        v[2 * j].u = v[2 * j + 1].u = u;
        v[2 * j].v = uv.vTop;
        v[2 * j + 1].v = uv.vBottom;
        v[2 * j].color = v[2 * j + 1].color = WHITE;
    }
    setRadii(0.0f, 0.0f);
}

void RingQuad::setRadii(float inner, float outer) {
    size.width = size.height = 2.0f * std::max(inner, outer);
    const int n = segments;
    Vertex* v = vertexBuffer.data;
    for (int j = 0; j < n; ++j) {
        const float theta = float(j) / float(n) * TWO_PI;
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        v[2 * j].x = inner * c;
        v[2 * j].y = inner * s;
        v[2 * j].z = 0.0f;
        v[2 * j + 1].x = outer * c;
        v[2 * j + 1].y = outer * s;
        v[2 * j + 1].z = 0.0f;
    }
    // Copied instead of computed at a full turn, so rounding cannot open a gap at the seam.
    for (int k = 0; k < 2; ++k) {
        v[2 * n + k].x = v[k].x;
        v[2 * n + k].y = v[k].y;
        v[2 * n + k].z = v[k].z;
    }
    vertexBuffer.markWritten();
}
