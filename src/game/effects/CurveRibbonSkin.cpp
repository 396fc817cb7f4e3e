/*
 * Builds a textured ribbon from pairs of vertices, an upper and a lower one per knot, along a path
 * it does not own. The source skin has to be set before the ribbon is laid, because it supplies
 * the texture coordinates and the height that the width is scaled from; without it the ribbon has
 * no width. Laying rewrites the vertices in place, so it has to be repeated whenever the path or a
 * shape setting changes.
 */
#include "game/effects/CurveRibbonSkin.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/MathConstants.h"
#include "game/effects/EffectSkinSource.h"
#include "game/paths/BezierPath.h"
#include "platform/Color.h"

CurveRibbonSkin::CurveRibbonSkin(int numKnots_) : numKnots(std::max(0, numKnots_)) {
    vertexBuffer.resize(2 * numKnots);
    for (int i = 0; i < vertexBuffer.vertexCount; ++i) vertexBuffer.data[i] = Vertex{0.0f, 0.0f, WHITE, 0.0f, 0.0f, 0.0f};
}

Vector CurveRibbonSkin::getBoundsCorner() const {
    // An empty ribbon has no last vertex to read, so the centre stands in.
    if (vertexBuffer.vertexCount <= 0) return centre;
    const Vertex& last = vertexBuffer.data[vertexBuffer.vertexCount - 1];
    return Vector(last.x, last.y, last.z);
}

void CurveRibbonSkin::setSourceSkin(const Quad& source) {
    pSourceSkin = &source;
    pTexture = source.pTexture;
    texelRect = source.texelRect;
    uv = effectSkinSourceUV(source);
    Vertex* v = vertexBuffer.data;
    for (int i = 0; i < numKnots; ++i) {
        v[2 * i] = Vertex{0.0f, uv.vTop, WHITE, 0.0f, 0.0f, 0.0f};
        v[2 * i + 1] = Vertex{0.0f, uv.vBottom, WHITE, 0.0f, 0.0f, 0.0f};
    }
}

void CurveRibbonSkin::layAlongPath(float d0, float d1, float lo, float hi) {
    // Without a path, or with an empty one, the previous vertices and size stay as they were.
    if (!pPath || pPath->getSegmentCount() == 0) return;
    const float sourceWidth = pSourceSkin ? pSourceSkin->size.width : 0.0f;
    const float sourceHeight = pSourceSkin ? pSourceSkin->size.height : 0.0f;
    const float fadeSpan = sourceHeight * endFade;
    Vector first;
    Vertex* v = vertexBuffer.data;
    for (int i = 0; i < numKnots; ++i) {
        // A single knot sits at the start; the test avoids dividing by zero.
        const float t = numKnots > 1 ? static_cast<float>(i) / static_cast<float>(numKnots - 1) : 0.0f;
        const float e = numKnots > 1 ? std::sin(PI * t) : 0.0f;

        // Texture along the ribbon: by length, or the source frame once end to end.
        const float u = bTextureByLength
                            ? textureScroll + (sourceWidth != 0.0f ? pPath->totalLength / sourceWidth : 0.0f) * t
                            : textureScroll + uv.uLeft + (uv.uRight - uv.uLeft) * t;

        // Where along the path, and how wide there.
        const float d = std::clamp(d0 + (d1 - d0) * t, lo, hi);
        // With a taper of 0.5 the ends keep half the width and the middle, where e is 1, keeps all
        // of it.
        float w = widthScale * sourceHeight * (1.0f - taper + e * taper);
        // For a source height of 32 and endFade 2 the span is 64, so a knot 16 past lo gets a
        // quarter of its width.
        if (endFade > 0.0f) w *= fadeSpan != 0.0f ? std::clamp((d - lo) / fadeSpan, 0.0f, 1.0f) : 0.0f;

        // Across the path's heading, relative to the first knot's point.
        float heading = 0.0f;
        const Vector p = pPath->evaluate(d, &heading, true, true);
        // The first knot's point becomes the local origin, so whoever draws the ribbon has to
        // place it at that point.
        if (i == 0) first = p;
        const float dx = p.x - first.x, dy = p.y - first.y, dz = p.z - first.z;
        const float nx = std::cos(heading + HALF_PI), ny = std::sin(heading + HALF_PI);
        const float up = centreShare * w, down = (1.0f - centreShare) * w;
        v[2 * i] = Vertex{u, uv.vTop, WHITE, dx + up * nx, dy + up * ny, dz};
        v[2 * i + 1] = Vertex{u, uv.vBottom, WHITE, dx - down * nx, dy - down * ny, dz};
    }
    // The whole path's length, even when d0 to d1 covers only part of it.
    size.width = pPath->totalLength;
    size.height = widthScale * sourceHeight;
    vertexBuffer.markWritten();
}
