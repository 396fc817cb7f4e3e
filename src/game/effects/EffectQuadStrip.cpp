/*
 * Lays a quad as a straight strip with a repeating texture and scrolls it by shifting the
 * vertices' u. The source skin has to be set before the length, which reads its height, texture
 * and v range. Setting the length again rewrites u and so restarts the scroll.
 */
#include "game/effects/EffectQuadStrip.h"

#include "game/effects/EffectSkinSource.h"
#include "platform/Color.h"

void EffectQuadStrip::setSourceSkin(const Quad& source) {
    pSourceSkin = &source;
    pTexture = source.pTexture;
    texelRect = source.texelRect;
    uv = effectSkinSourceUV(source);
}

void EffectQuadStrip::setLength(float length) {
    const float L = length;
    const float H = pSourceSkin ? pSourceSkin->size.height : 0.0f;
    size.width = L;
    size.height = H;
    const float textureWidth = pTexture ? static_cast<float>(pTexture->width) : 0.0f;
    // Corner order is upper left, upper right, lower left, lower right; all three tables have to
    // agree on it.
    const float xs[4] = {-L * 0.5f, L * 0.5f, -L * 0.5f, L * 0.5f};
    const float ys[4] = {H * 0.5f, H * 0.5f, -H * 0.5f, -H * 0.5f};
    const float vs[4] = {uv.vTop, uv.vTop, uv.vBottom, uv.vBottom};
    Vertex* v = vertexBuffer.data;
    // With no tile offset, a length of 200 on a texture 64 wide runs u from -1.5625 to 1.5625.
    for (int i = 0; i < 4; ++i) {
        // One texel per world unit: the texture repeats along the strip.
        const float u = textureWidth != 0.0f ? (xs[i] - tileOffset.x) / textureWidth : 0.0f;
        v[i] = Vertex{u, vs[i], WHITE, xs[i], ys[i], 0.0f};
    }
    vertexBuffer.markWritten();
}

void EffectQuadStrip::tick(double, double delta) {
    const float shift = scrollSpeed * static_cast<float>(delta);
    for (int i = 0; i < vertexBuffer.vertexCount; ++i) vertexBuffer.data[i].u += shift;
    vertexBuffer.markWritten();
}
