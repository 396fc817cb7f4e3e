/*
 * Keeps a terrain band as two rows of heights, row 0 the upper edge and row 1 the lower, over
 * evenly spaced columns centred on the local origin. Heights, normals and headings are parallel
 * arrays of segments entries, replaced together by local_resizeTerrain. Height edits go through
 * setHeights, which keeps the lower edge at or below the upper one and refreshes the derived
 * values nearby. Pointer strokes edit columns and remember them in editRange, which later decides
 * what smoothing touches. Point and bounce queries convert to local space and share bandAt to find
 * the edges at an x.
 */
#include "game/level/EditorTerrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyArrayBase.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyRPCBase.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Matrix.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Skin.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTerrainRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorTerrain, 0xf8c7fdfcu, OQA_PARENT(A99Object), OQA_LINK_FACTORY(EditorTerrain))

namespace {
// Tells setHeights to leave that edge as it is. It is compared exactly, so -9999 cannot be stored
// as a real height.
constexpr float KEEP = -9999.0f;
}  // namespace

EditorTerrain::EditorTerrain() {
    editorSkin = lookUpEditorSkin(L"editor_icons:4");
    // Set before updateVisuals runs, the same order netSerialize follows once it knows the
    // transform can be inverted.
    bHasInvXform = true;
    updateVisuals();
}

EditorTerrain::~EditorTerrain() { freeArrays(); }

// Deleting a null array is harmless and the pointers are nulled afterwards, so a second call does
// nothing.
void EditorTerrain::freeArrays() {
    for (int row = 0; row < 2; ++row) {
        delete[] heights[row];
        delete[] normals[row];
        delete[] headings[row];
        heights[row] = nullptr;
        normals[row] = nullptr;
        headings[row] = nullptr;
    }
}

// Gives the column at or to the left of x, limited to the ends. With 256 columns 32 apart the
// width is 8160, so x = 0 gives 0.5 * 255 = 127.5 and column 127; the last column is reached only
// at the right edge. A width of 0 counts as the left end.
int32_t EditorTerrain::getColumnAtLocalX(float x) const {
    const float w = totalWidth;
    float f = w / 2.0f == -w / 2.0f ? 0.0f : (x + w / 2.0f) / w;
    // Written so that a NaN also ends up at 0 and never reaches the integer cast.
    if (!(f >= 0.0f)) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    if (segments <= 1) return 0;
    return static_cast<int32_t>(f * static_cast<float>(segments - 1));
}

Vector EditorTerrain::getVertex(int32_t row, int32_t column) const {
    if (segments <= 0 || !heights[row & 1]) return Vector();
    column = std::clamp(column, 0, segments - 1);
    // The product is taken in 64 bits so that a large column times a large width cannot overflow.
    // With 256 columns 32 apart, column 0 lies at -4080 and column 255 at 4080.
    const float x = static_cast<float>(static_cast<int64_t>(column) * segmentWidth) - totalWidth / 2.0f;
    return Vector(x, heights[row & 1][column], 0.0f);
}

Vector EditorTerrain::getVertexWorld(int32_t row, int32_t column) { return local2world(getVertex(row, column)); }

// A point beyond either end gives the nearest end column; there is no result for a miss.
int32_t EditorTerrain::getSegmentIndexAt(const Vector& worldPoint) {
    return getColumnAtLocalX(world2local(worldPoint).x);
}

// Interpolates both edges between the two columns around x. For columns at -16 and 16, x = 0 gives
// t = 0.5, and top heights of 100 and 200 give 150. The outputs are written only when the result
// is true; an x outside the width, or a NaN, gives false.
bool EditorTerrain::bandAt(float x, int32_t* column, float* top, float* bottom) const {
    if (segments <= 0 || !heights[0] || !heights[1]) return false;
    const float w = totalWidth;
    if (!(x >= -w / 2.0f && x <= w / 2.0f)) return false;
    // The left column stops at the last but one, so at the right edge the pair is still two
    // columns with t = 1. A terrain of one column uses it for both sides, and t stays 0.
    const int32_t l = std::clamp(getColumnAtLocalX(x), 0, std::max(segments - 2, 0));
    const int32_t r = std::min(l + 1, segments - 1);
    const float x0 = getVertex(0, l).x;
    const float x1 = getVertex(0, r).x;
    float t = x0 == x1 ? 0.0f : (x - x0) / (x1 - x0);
    t = std::clamp(t, 0.0f, 1.0f);
    *column = l;
    *top = heights[0][l] + (heights[0][r] - heights[0][l]) * t;
    *bottom = heights[1][l] + (heights[1][r] - heights[1][l]) * t;
    return true;
}

bool EditorTerrain::isPointOver(const Vector& worldPoint) {
    const Vector local = world2local(worldPoint);
    int32_t column = 0;
    float top = 0.0f;
    float bottom = 0.0f;
    if (bandAt(local.x, &column, &top, &bottom) && bottom < local.y && local.y < top) return true;
    // While editing, the origin also acts as a handle with a radius of 16, so the terrain can be
    // picked there even outside its band.
    if (!isEditing()) return false;
    const Vector d(local.x, local.y, worldPoint.z);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < 16.0f;
}

// Reflects a velocity off the band and returns whether it did so. The point must lie within the
// band; the nearer edge, judged by the middle height, supplies the normal of the column to the
// left. A velocity already leading away from that edge is left unchanged and gives false.
bool EditorTerrain::getHeightAt(Vector* velocity, const Vector& worldPoint) {
    const Vector local = world2local(worldPoint);
    int32_t l = 0;
    float top = 0.0f;
    float bottom = 0.0f;
    if (!bandAt(local.x, &l, &top, &bottom)) return false;
    if (top < local.y || local.y < bottom) return false;
    const float mid = (top + bottom) / 2.0f;
    // updateColumn computes the normals of both rows as upward ones, so the lower edge's is
    // negated to face out of the band.
    const Vector normal = local.y > mid ? normals[0][l] : -normals[1][l];
    // The normals are in local space, so the velocity is turned into it and back again afterwards.
    // With normal (0, 1) and local velocity (3, -2), d is -2 and the reflection is (3, 2).
    const Vector v = rotateZ(*velocity, -rotation.z);
    const float d = normal.x * v.x + normal.y * v.y + normal.z * v.z;
    if (d > 0.0f) return false;
    *velocity = rotateZ(v - normal * (2.0f * d), rotation.z);
    return true;
}

// Sets one column's edges, either of which may be KEEP. The index is limited to the ends. Each
// call also scans every column to refresh the total height, so a loop over all columns takes
// quadratic time.
void EditorTerrain::setHeights(int32_t i, float top, float bottom, float* highestTop, float* lowestBottom) {
    if (segments <= 0 || !heights[0] || !heights[1]) return;
    i = std::clamp(i, 0, segments - 1);
    if (top == KEEP) top = heights[0][i];
    if (bottom == KEEP) bottom = heights[1][i];
    heights[0][i] = top;
    // Keeps the band from turning inside out: a bottom of 150 under a top of 100 is stored as 100.
    // Lowering the top can therefore push the bottom down too.
    heights[1][i] = std::min(top, bottom);
    // A column's normal depends on its two neighbours, so a changed height affects three columns.
    // At an end the clamp just repeats the end column.
    for (int32_t k = i - 1; k <= i + 1; ++k) updateColumn(std::clamp(k, 0, segments - 1));
    float h = -999999.0f;
    float b = 999999.0f;
    for (int32_t k = 0; k < segments; ++k) {
        h = std::max(h, heights[0][k]);
        b = std::min(b, heights[1][k]);
    }
    // Measured from the lowest bottom or from local 0, whichever gives more: a top of 700 gives
    // 700 with a lowest bottom of 100, and 750 with -50.
    totalHeight = std::max(h - b, h);
    if (highestTop) *highestTop = h;
    if (lowestBottom) *lowestBottom = b;
}

// Takes the slope from the neighbours on both sides, not from the column's own height. With
// columns 32 apart and neighbours at 100 and 164, rise and run are both 64: the normal points up
// and left at 45 degrees and the heading is 45 degrees.
void EditorTerrain::updateColumn(int32_t i) {
    if (segments <= 0 || !heights[0] || !normals[0] || !headings[0]) return;
    i = std::clamp(i, 0, segments - 1);
    const int32_t a = std::min(i + 1, segments - 1);
    const int32_t b = std::max(i - 1, 0);
    const float run = 2.0f * static_cast<float>(segmentWidth);
    const float up = heights[0][a] - heights[0][b];
    normals[0][i] = normalizeVector(Vector(-up, run, 0.0f));
    headings[0][i] = std::atan2(up, run);
    const float low = heights[1][a] - heights[1][b];
    normals[1][i] = normalizeVector(Vector(-low, run, 0.0f));
    // The same angle as for the upper row, reached through the normal: a normal at 135 degrees
    // less 90 gives a heading of 45.
    headings[1][i] = std::atan2(normals[1][i].y, normals[1][i].x) - PI / 2.0f;
}

// Starts a new terrain as one cosine wave over 256 columns, 700 high at both ends and about 100 in
// the middle, with the lower edge at the default 0. The resize sends its own event before the wave
// exists, so another follows once the heights are final.
void EditorTerrain::local_construct(ReceivedPacket* from) {
    EditorObject::local_construct(from);
    local_resizeTerrain(256, 32);
    const int32_t n = segments;
    for (int32_t i = 0; i < n; ++i) {
        const float angle = n > 1 ? 2.0f * PI * static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        setHeights(i, std::cos(angle) * 300.0f + 400.0f, KEEP);
    }
    sendEvent(nullptr, EVENT_EDITED, this, this);
}

// Columns are kept by index from the left, and added ones get the default values. Since the band
// is centred on its width, kept columns move in local x when the count or spacing changes. A
// negative count is treated as 0, which leaves the arrays null.
void EditorTerrain::local_resizeTerrain(int32_t m, int32_t w) {
    m = std::max(m, 0);
    float* oldHeights[2] = {heights[0], heights[1]};
    Vector* oldNormals[2] = {normals[0], normals[1]};
    float* oldHeadings[2] = {headings[0], headings[1]};
    const int32_t n = segments;
    segments = m;
    segmentWidth = w;
    // The width counts the gaps between columns, not the columns: 256 at 32 gives 255 * 32 = 8160.
    totalWidth = static_cast<float>(static_cast<int64_t>(w) * (m - 1));
    const float defaultHeight[2] = {256.0f, 0.0f};
    const Vector defaultNormal[2] = {Vector(0.0f, 1.0f, 0.0f), Vector(0.0f, -1.0f, 0.0f)};
    const float defaultHeading[2] = {PI / 2.0f, -PI / 2.0f};
    const int32_t kept = std::min(m, n);
    for (int row = 0; row < 2; ++row) {
        heights[row] = m > 0 ? new float[static_cast<size_t>(m)] : nullptr;
        normals[row] = m > 0 ? new Vector[static_cast<size_t>(m)] : nullptr;
        headings[row] = m > 0 ? new float[static_cast<size_t>(m)] : nullptr;
        for (int32_t k = 0; k < m; ++k) {
            const bool old = k < kept && oldHeights[row] && oldNormals[row] && oldHeadings[row];
            heights[row][k] = old ? oldHeights[row][k] : defaultHeight[row];
            normals[row][k] = old ? oldNormals[row][k] : defaultNormal[row];
            headings[row][k] = old ? oldHeadings[row][k] : defaultHeading[row];
        }
        // The old arrays go only after their values have been copied for this row.
        delete[] oldHeights[row];
        delete[] oldNormals[row];
        delete[] oldHeadings[row];
    }
    sendEvent(nullptr, EVENT_EDITED, this, this);
}

void EditorTerrain::netSerialize(Packet& packet) {
    if (packet.bWriting) return A99Object::netSerialize(packet);
    // The flag is off while the base class reads the stream and comes back only if the received
    // transform inverts. The outcome is kept for checkLoaded, which refuses a terrain without an
    // inverse.
    bHasInvXform = false;
    A99Object::netSerialize(packet);
    Matrix inverse;
    bSingularTransform = !inverse.setInverseOf(Xform);
    bHasInvXform = !bSingularTransform;
    if (bHasInvXform) updateVisuals();
}

// The order matters: the count and the array pointers are checked before the loops that read
// through them.
std::wstring EditorTerrain::checkLoaded() {
    if (bSingularTransform) return L"terrain with a transform that cannot be inverted";
    if (segments < 1) return L"terrain without segments";
    for (int row = 0; row < 2; ++row)
        if (!heights[row] || !normals[row] || !headings[row]) return L"terrain with short arrays";
    auto finite = [](const float* values, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            if (!std::isfinite(values[i])) return false;
        return true;
    };
    // The normals are scanned as one run of floats, which needs Vector to be exactly three floats
    // without padding.
    for (int row = 0; row < 2; ++row)
        if (!finite(heights[row], segments) || !finite(headings[row], segments) ||
            !finite(&normals[row][0].x, 3 * segments))
            return L"terrain with values that are not numbers";
    return L"";
}

// An inverted range holds no column, and the min and max in dragStroke turn it into the first
// stroke's span: columns 10 to 14 give exactly 10 to 14.
void EditorTerrain::clearEditRanges() {
    for (auto& range : editRange) {
        range[0] = 999999;
        range[1] = -1;
    }
}

// Covers every column index from 0 to 999999, whatever the present count.
void EditorTerrain::widenEditRanges() {
    for (auto& range : editRange) {
        range[0] = -1;
        range[1] = 999999;
    }
}

bool EditorTerrain::inEditRange(int row, int32_t column) const {
    return column >= editRange[row & 1][0] && column <= editRange[row & 1][1];
}

// Draws a straight line of heights between two local points, so a fast pointer move leaves no
// gaps: from column 10 at 100 to column 14 at 200, column 12 gets 150. bWiden alone adds the
// columns to both rows' ranges without changing a height.
void EditorTerrain::dragStroke(const Vector& p1, const Vector& p2, bool bUpper, bool bLower, bool bWiden) {
    const int32_t c1 = getColumnAtLocalX(p1.x);
    const int32_t c2 = getColumnAtLocalX(p2.x);
    const int32_t lo = std::min(c1, c2);
    const int32_t hi = std::max(c1, c2);
    const float yLo = c1 == lo ? p1.y : p2.y;
    const float yHi = c1 == lo ? p2.y : p1.y;
    for (int row = 0; row < 2; ++row)
        if ((row == 0 && (bUpper || bWiden)) || (row == 1 && (bLower || bWiden))) {
            editRange[row][0] = std::min(editRange[row][0], lo);
            editRange[row][1] = std::max(editRange[row][1], hi);
        }
    // Both points in one column would make the interpolation divide by zero, so the first point's
    // height is used.
    if (lo == hi) {
        if (bUpper) setHeights(lo, yLo, KEEP);
        if (bLower) setHeights(lo, KEEP, yLo);
    } else {
        for (int32_t i = lo; i <= hi; ++i) {
            const float h = yLo + (yHi - yLo) * static_cast<float>(i - lo) / static_cast<float>(hi - lo);
            if (bUpper) setHeights(i, h, KEEP);
            if (bLower) setHeights(i, KEEP, h);
        }
    }
    sendEvent(nullptr, EVENT_EDITED, this, this);
}

// Works in place from left to right, so each column averages an already smoothed left neighbour
// with an untouched right one: 0, 0, 100, 0, 0 becomes 0, 50, 25, 12.5, 0. The two end columns
// serve only as neighbours and keep their heights.
void EditorTerrain::smoothEditRanges() {
    if (segments > 0 && heights[0] && heights[1])
        for (int32_t i = 1; i < segments - 1; ++i) {
            float top = heights[0][i];
            float bottom = heights[1][i];
            if (inEditRange(0, i)) top = (heights[0][i - 1] + heights[0][i + 1]) / 2.0f;
            if (inEditRange(1, i)) bottom = (heights[1][i - 1] + heights[1][i + 1]) / 2.0f;
            setHeights(i, top, bottom);
        }
    // Each pass reaches one column further on both sides, so repeated smoothing blends into the
    // surroundings. A cleared range is still empty after a pass, running from 999998 to 0.
    for (auto& range : editRange) {
        range[0] -= 1;
        range[1] += 1;
    }
    sendEvent(nullptr, EVENT_EDITED, this, this);
}

// With no modifier held, moving the pointer draws the upper edge under A and the lower under Z,
// while D only marks columns. S smooths the marked columns, or the whole terrain in modifier state
// 2. The ranges are emptied on gaining focus and by D in modifier state 1. No branch consumes the
// event; the base class gets it too.
bool EditorTerrain::handleEvent(Event* event) {
    OqaInput* input = OQA ? OQA->pInput : nullptr;
    if (isEditing() && input) {
        const int modifiers = input->modifierState;
        if (event->type == EVENT_POINTER_MOVED && modifiers == 0) {
            const bool bUpper = input->isKeyPressed(DIK_A);
            const bool bLower = input->isKeyPressed(DIK_Z);
            const bool bWiden = input->isKeyPressed(DIK_D);
            if (bUpper || bLower || bWiden) {
                const Context* context = findContext();
                dragStroke(world2local(context->prevPointerPos), world2local(context->pointerPos), bUpper, bLower,
                           bWiden);
            }
        } else if (event->type == EVENT_FOCUS_GAINED) {
            clearEditRanges();
        } else if (event->type == EVENT_KEY) {
            if (input->isKeyPressed(DIK_D) && modifiers == 1) {
                clearEditRanges();
            } else if (input->getRepeatedKey() == DIK_S) {
                if (modifiers == 2) widenEditRanges();
                smoothEditRanges();
            }
        }
    }
    return EditorObject::handleEvent(event);
}

// The upper edge runs left to right and the lower one back, so a single line strip draws both:
// with 3 columns the top fills 0, 1, 2 and the bottom 5, 4, 3. The strip joins them at the right
// end and stays open at the left.
std::vector<Vertex> EditorTerrain::outlineVertices() const {
    std::vector<Vertex> outline;
    if (segments <= 0 || !heights[0] || !heights[1]) return outline;
    const size_t n = static_cast<size_t>(segments);
    outline.resize(2 * n);
    for (size_t j = 0; j < n; ++j) {
        const Vector top = getVertex(0, static_cast<int32_t>(j));
        const Vector bottom = getVertex(1, static_cast<int32_t>(j));
        outline[j] = Vertex{0.0f, 0.0f, 0xffffffffu, top.x, top.y, top.z};
        outline[2 * n - 1 - j] = Vertex{0.0f, 0.0f, 0xff808080u, bottom.x, bottom.y, bottom.z};
    }
    return outline;
}

void EditorTerrain::render() {
    EditorObject::render();
    if (!isEditing()) return;
    const std::vector<Vertex> outline = outlineVertices();
    if (outline.empty()) return;
    VertexBuffer buffer(static_cast<int32_t>(outline.size()));
    std::copy(outline.begin(), outline.end(), buffer.data);
    buffer.markWritten();
    // The outline is in local coordinates, so the transform is set just for this draw. It is reset
    // before the column marks, whose positions are already in world space.
    if (OQA->pGraphics) OQA->pGraphics->setWorldTransform(&Xform);
    buffer.draw(nullptr, VertexBuffer::PRIM_LINE_STRIP, 0, -1);
    if (OQA->pGraphics) OQA->pGraphics->resetWorldTransform();
    if (!isInspected() || !OQA->pResourceManager) return;
    Skin* symbol = static_cast<Skin*>(OQA->pResourceManager->find(L"editor_symbols:2", true));
    if (!symbol) return;
    for (int row = 0; row < 2; ++row)
        for (int32_t column = 0; column < segments; ++column) {
            Renderable stamp;
            stamp.bSkipVisibility = true;
            // Marked columns get their own colour, showing what the next smoothing pass would
            // change.
            stamp.color = inEditRange(row, column) ? 0xff0000ffu : 0xffffffffu;
            const Vector at = getVertexWorld(row, column);
            stamp.setTransform(symbol, &at, nullptr, nullptr, nullptr);
            stamp.render();
        }
}

void EditorTerrain::netPostReplicate() {
    EditorObject::netPostReplicate();
    // Needs a current level: theLevel is used without a check while editing.
    if (isEditing()) pHomeList.set(EditorLevel::theLevel->terrainList.get());
}

// The arrays take their length through the address of segments, which is registered ahead of them.
void EditorTerrain::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyInt(L"segments", Property::PROPERTY_READ_ONLY, &segments));
    container->appendChild(new PropertyInt(L"segmentWidth", Property::PROPERTY_READ_ONLY, &segmentWidth));
    container->appendChild(new PropertyArray<float>(L"heights[0]", 0, &heights[0], &segments));
    container->appendChild(new PropertyArray<float>(L"heights[1]", 0, &heights[1], &segments));
    container->appendChild(new PropertyArray<Vector>(L"normals[0]", 0, &normals[0], &segments));
    container->appendChild(new PropertyArray<Vector>(L"normals[1]", 0, &normals[1], &segments));
    container->appendChild(new PropertyArray<float>(L"headings[0]", 0, &headings[0], &segments));
    container->appendChild(new PropertyArray<float>(L"headings[1]", 0, &headings[1], &segments));
    container->appendChild(new PropertyFloat(L"totalWidth", 0, &totalWidth));
    container->appendChild(new PropertyFloat(L"totalHeight", 0, &totalHeight));
    container->appendChild(new PropertyBool(L"bUseForCollisions", 0, &bUseForCollisions));
    container->appendChild(new PropertyRPC<TerrainConstructRPC>(L"construct", Property::PROPERTY_CONSTRUCTOR, this));
    container->appendChild(new PropertyRPC<ResizeTerrainRPC>(L"resizeTerrain", 0, this));
}
