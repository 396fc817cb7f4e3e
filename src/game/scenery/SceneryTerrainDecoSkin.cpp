#include "game/scenery/SceneryTerrainDecoSkin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "game/level/EditorTerrain.h"
#include "game/scenery/SceneryTerrainDeco.h"

namespace {

constexpr float HALF_SQRT2 = 0.70710677f;
// Columns drawn beyond the visible segments on either side.
constexpr int32_t CULL_MARGIN = 9;
// Up to this many columns are always drawn.
constexpr int32_t ALWAYS_DRAWN = 7;

using Deco = SceneryTerrainDeco;

}  // namespace

SceneryTerrainDecoSkin::SceneryTerrainDecoSkin(SceneryTerrainDeco* owner) { deco.set(owner); }

SceneryTerrainDecoSkin::~SceneryTerrainDecoSkin() = default;

float SceneryTerrainDecoSkin::profile(int32_t flags, int32_t i, int32_t columns) {
    const float t = columns > 1 ? static_cast<float>(i) / static_cast<float>(columns - 1) : 0.0f;
    float f = 1.0f;
    const bool bRising = (flags & Deco::FLAG_RISING) != 0;
    const bool bFalling = (flags & Deco::FLAG_FALLING) != 0;
    if (bRising && bFalling) {
        f = std::sin(PI * t);
    } else if (bRising) {
        f = std::sin(PI / 2 * t);
    } else if (bFalling) {
        f = std::sin(PI / 2 + PI / 2 * t);
    }
    // A quarter of the columns at either end fades.
    const int32_t q = columns / 4;
    if ((flags & Deco::FLAG_FADE_IN) && i < q) {
        const float k = 1.0f - static_cast<float>(i) / static_cast<float>(q);
        f = 1.0f - k * k;
    }
    const int32_t s = columns - 1 - q;
    if ((flags & Deco::FLAG_FADE_OUT) && i > s) {
        const int32_t e = columns - 1;
        const float span = e == s ? 1.0f : static_cast<float>(e - s);
        const float k = static_cast<float>(i - s) / span;
        f = 1.0f - k * k;
    }
    return f;
}

bool SceneryTerrainDecoSkin::build() {
    if (!deco) return false;
    EditorTerrain* terrain = deco->pTerrain.get();
    const Quad* picture = deco->pSkinRefQuad;
    if (!terrain || terrain->segments < 1 || !picture || deco->skinSegmentsX < 2 || deco->skinSegmentsY < 2)
        return false;
    const int32_t flags = deco->skinFlags;
    const int32_t nx = deco->skinSegmentsX;
    const int32_t ny = deco->skinSegmentsY;
    const int32_t start = deco->skinStartingSegmentX;
    const int32_t lastSegment = terrain->segments - 1;
    const int r = (flags & Deco::FLAG_SECOND_EDGE) ? 1 : 0;
    const float segmentWidth = static_cast<float>(terrain->segmentWidth);
    const float pictureHeight = picture->size.height;
    const float textureWidth =
        picture->pTexture && picture->pTexture->width > 0 ? static_cast<float>(picture->pTexture->width) : 1.0f;
    const float texScaleX = deco->skinTexScale.x != 0.0f ? deco->skinTexScale.x : 1.0f;
    const float fullHeight = pictureHeight * deco->skinTexScale.y;

    // Lattice and picture.
    init(nx, ny);
    setFromQuad(picture, false, false, false);

    const int32_t firstSegment = std::clamp(start, 0, lastSegment);
    const float baseHeight = terrain->heights[r][firstSegment];
    for (int32_t i = 0; i < nx; ++i) {
        // Past the terrain's end the last segment repeats.
        const int32_t seg = std::clamp(start + i, 0, lastSegment);
        // Direction.
        const Vector d = (flags & Deco::FLAG_VERTICAL) ? Vector(0.0f, 1.0f, 0.0f) : terrain->normals[r][seg];
        // Root point, relative to the first column.
        const Vector p(static_cast<float>(i) * segmentWidth, terrain->heights[r][seg] - baseHeight, 0.0f);
        // Texture u along the terrain.
        const int32_t uColumn = (flags & Deco::FLAG_ABSOLUTE_U) ? start + i : i;
        const float u = static_cast<float>(uColumn) * segmentWidth / textureWidth / texScaleX;
        // Profile and height.
        const float f = profile(flags, i, nx);
        float h = (flags & Deco::FLAG_THICKNESS) ? terrain->heights[0][seg] - terrain->heights[1][seg]
                                                 : f * fullHeight;
        if (flags & Deco::FLAG_NEGATE) h = -h;
        // Texture v at tip and root; a cut texture shows only |h| of the
        // picture from its root, a column hanging the other way included, and
        // never more than the picture's own v span (an atlas frame's).
        float tipV = vFrom, rootV = vTo;
        if (flags & Deco::FLAG_FLIP_V) std::swap(tipV, rootV);
        if ((flags & Deco::FLAG_CUT_TEXTURE) && fullHeight != 0.0f) {
            const float share = std::min(std::fabs(h / fullHeight), 1.0f);
            tipV = rootV + (tipV - rootV) * share;
        }
        // Offset along the column.
        const float n = f * deco->skinNudge.y + deco->skinNudgeAbs.y;
        // Tip and root.
        const float absH = std::fabs(h);
        Vertex tip{}, root{};
        tip.x = p.x + (n + h) * d.x;
        tip.y = p.y + (n + h) * d.y;
        tip.z = -absH * deco->zSlantLeaf;
        tip.u = u;
        tip.v = tipV;
        root.x = p.x + n * d.x;
        root.y = p.y + n * d.y;
        root.z = -absH * deco->zSlantRoot;
        root.u = u;
        root.v = rootV;
        if (flags & Deco::FLAG_TURN_TEXTURE) {
            std::swap(tip.u, tip.v);
            std::swap(root.u, root.v);
        }
        // Row 0 the tip, the last row the root.
        setColumn(i, tip, root);
        // The middle rows bulge in depth.
        if (flags & Deco::FLAG_BULGE_Z) {
            for (int32_t j = 0; j < ny; ++j) {
                const float fj = static_cast<float>(j) / static_cast<float>(ny - 1);
                knotAt(j, i).z += (std::sin(PI / 4 + PI / 2 * fj) - HALF_SQRT2) * absH;
            }
        }
    }

    // Strips, size and base point from the last root.
    buildStripIndices();
    const float lastX = knotAt(ny - 1, nx - 1).x;
    size.width = lastX;
    size.height = lastX;
    centre = Vector(lastX / 2, 0.0f, 0.0f);
    return true;
}

bool SceneryTerrainDecoSkin::visibleColumns(const Camera* camera, int32_t* first, int32_t* last) const {
    const int32_t columns = _knotsX;
    *first = 0;
    *last = columns - 1;
    if (columns <= ALWAYS_DRAWN) return columns > 0;
    EditorTerrain* terrain = deco ? deco->pTerrain.get() : nullptr;
    if (!camera || !terrain) return true;

    // The segments under the corners of what depth 0 shows.
    const Rect view = camera->getVisibleRect(0.0f, camera->eye.x, camera->eye.y, camera->eye.z);
    const Vector corners[4] = {{view.left, view.top, 0.0f},
                               {view.right, view.top, 0.0f},
                               {view.left, view.bottom, 0.0f},
                               {view.right, view.bottom, 0.0f}};
    int32_t lo = 999999, hi = -1;
    for (const Vector& corner : corners) {
        const int32_t index = terrain->getSegmentIndexAt(corner);
        lo = std::min(lo, index);
        hi = std::max(hi, index);
    }
    const int32_t start = deco->skinStartingSegmentX;
    *first = std::max(lo - start - CULL_MARGIN, 0);
    *last = std::min(hi - start + CULL_MARGIN, columns - 1);
    return *last >= *first;
}

void SceneryTerrainDecoSkin::draw(Renderable* renderable) {
    if (strips < 1) return;
    // The decoration's colour.
    vertexBuffer.setColor(renderable->color);
    // Columns near the visible area.
    const Context* context = OQA->currentContext;
    int32_t first = 0, last = 0;
    if (!visibleColumns(context ? context->pCamera : nullptr, &first, &last)) return;
    // One strip per pair of knot rows.
    for (int32_t r = 0; r < strips; ++r)
        vertexBuffer.draw(texture, VertexBuffer::PRIM_TRIANGLE_STRIP, 2 * (r * _knotsX + first),
                          (last - first) * 2 + 2);
}
