/*
 * Postpones the darkening veil of each parallax layer and draws several as one rectangle where
 * nothing lies between them. plan collects the layers, measures what they draw and cuts the view
 * into cells; beforeLayer then adds one veil to each cell and draws those the layer is about to
 * cover, and afterLayer and finish draw the rest. The calls must follow the planned order, since
 * nextLayer counts the layers begun and the spans are looked up by it. Drawing a cell sets its
 * count to zero, so no veil is drawn twice.
 */
#include "game/level/LayerVeils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/object/BasicLink.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObject.h"

namespace {

// One veil: black at a quarter.
constexpr uint32_t VEIL_ALPHA = 0x40u;
// Screen units round what an object is known to draw (filtering, rounding).
constexpr float DRAWN_MARGIN = 2.0f;

// The eye depth and aspect ratio must equal the reference's, because one halfWidth, halfHeight and
// set of cells serves all layers. Eye x and y may differ, as parallax needs.
bool looksStraight(const Camera* camera, const Camera* reference) {
    return camera && camera->roll == 0.0f && camera->renderTarget.x == camera->renderEye.x &&
           camera->renderTarget.y == camera->renderEye.y && camera->renderEye.z == reference->renderEye.z &&
           camera->aspectRatio == reference->aspectRatio;
}

void sortEdges(std::vector<float>& edges) {
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
}

}  // namespace

uint32_t LayerVeils::veilColor(int32_t n) {
    if (n <= 1) return VEIL_ALPHA << 24;
    // Each veil lets 191/255 of the light through. For n = 2 about 0.561 remains, so the alpha is
    // 255 × 0.439, rounded to 112.
    const double kept = std::pow(1.0 - VEIL_ALPHA / 255.0, n);
    return static_cast<uint32_t>(std::lround(255.0 * (1.0 - kept))) << 24;
}

bool LayerVeils::plan(const EditorLevel& level) {
    // The old plan is dropped first, so every early return below leaves the object unplanned.
    bPlanned = false;
    nextLayer = 0;
    layers.clear();
    const OqaGraphics* graphics = OQA->pGraphics;
    if (!graphics || !graphics->glContext || OQA->debugLevel != 0 || !EditorObject::isEditing()) return false;
    const Camera* camera = level.pCamera;
    halfWidth = Camera::getHalfScreenWidth();
    // The eye must lie in front of depth 0, at negative z, for the scale in drawWaiting to be
    // positive.
    if (!camera || halfWidth <= 0.0f || camera->renderEye.z >= 0.0f || !looksStraight(camera, camera)) return false;
    halfHeight = halfWidth * camera->aspectRatio;

    // The layers in drawing order, with nothing else between them.
    bool bOtherAfterLayer = false;
    for (const BasicLink* link = level.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        const OqaBase* child = static_cast<const OqaBase*>(link);
        if (!child->getRuntimeClass()->isDerivedFrom(&ContextParallaxLayer::classRecord)) {
            // Another child before the first layer or after the last is harmless; only a layer
            // that follows it makes the plan fail, since a veil postponed across that child would
            // darken it too.
            bOtherAfterLayer = !layers.empty();
            continue;
        }
        const auto* layer = static_cast<const ContextParallaxLayer*>(child);
        if (bOtherAfterLayer || layer->clearColor != 0 || layer->pBefore || layer->pAfter ||
            !looksStraight(layer->pCamera, camera))
            return false;
        layers.push_back(layer);
    }
    if (layers.empty()) return false;

    // Whole screen units, so that no pixel centre sits on a cell edge.
    xs.resize(COLUMNS + 1);
    for (int32_t i = 0; i <= COLUMNS; ++i)
        xs[i] = std::round(-halfWidth + 2.0f * halfWidth * static_cast<float>(i) / static_cast<float>(COLUMNS));
    // The outer edges return to the exact view border, which rounding may have moved.
    xs.front() = -halfWidth;
    xs.back() = halfWidth;
    // One flat array: layer k's column i is at k × COLUMNS + i. A default Span is empty, meaning
    // the layer draws nothing there.
    spans.assign(layers.size() * COLUMNS, Span{});
    for (size_t k = 0; k < layers.size(); ++k) measureLayer(*layers[k], &spans[k * COLUMNS]);
    ys.resize(COLUMNS);
    waiting.resize(COLUMNS);
    for (int32_t i = 0; i < COLUMNS; ++i) {
        std::vector<float>& edges = ys[i];
        // The view's own borders come first, so the cells cover the whole column. With half height
        // 300 and one span from -100 to 50 the edges are -300, -100, 50 and 300, which makes three
        // cells.
        edges.assign({-halfHeight, halfHeight});
        for (size_t k = 0; k < layers.size(); ++k) {
            const Span& span = spans[k * COLUMNS + i];
            if (!span.isEmpty()) edges.insert(edges.end(), {span.bottom, span.top});
        }
        sortEdges(edges);
        waiting[i].assign(edges.size() - 1, 0);
    }
    bPlanned = true;
    return true;
}

void LayerVeils::measureLayer(const ContextParallaxLayer& layer, Span* columns) {
    const Camera* camera = layer.pCamera;
    const Vector& eye = camera->renderEye;
    // The cautious answer when a child's extent is unknown: every column counts as covered, so the
    // veils are drawn before this layer and none is postponed past it.
    auto wholeView = [&] {
        for (int32_t i = 0; i < COLUMNS; ++i) columns[i] = Span{-halfHeight, halfHeight};
    };
    for (BasicLink* link = layer.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        OqaBase* child = static_cast<OqaBase*>(link);
        if (!child->getRuntimeClass()->isDerivedFrom(&EditorObject::classRecord)) return wholeView();
        boxes.clear();
        if (!static_cast<EditorObject*>(child)->getDrawnBoxes(camera, &boxes)) return wholeView();
        for (const EditorObject::DrawnBox& box : boxes) {
            if (box.low.x > box.high.x || box.low.y > box.high.y) continue;
            // Through the perspective at the box's nearest and farthest depths.
            float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
            for (const float z : {box.low.z, box.high.z}) {
                const float depth = z - eye.z;
                // At or behind the eye the division would blow up or flip signs, so such a box
                // counts as filling the view.
                if (depth < 1.0f) return wholeView();
                // With half width 400 and depth 800 the scale is 0.5, so a point 100 units right
                // of the eye lands at 50.
                const float k = halfWidth / depth;
                left = std::min(left, (box.low.x - eye.x) * k);
                right = std::max(right, (box.high.x - eye.x) * k);
                bottom = std::min(bottom, (box.low.y - eye.y) * k);
                top = std::max(top, (box.high.y - eye.y) * k);
            }
            left -= DRAWN_MARGIN;
            right += DRAWN_MARGIN;
            // Rounding goes outwards to whole units, so the span never shrinks below what is
            // drawn; the clamp keeps it within the column's outer edges.
            bottom = std::max(std::floor(bottom - DRAWN_MARGIN), -halfHeight);
            top = std::min(std::ceil(top + DRAWN_MARGIN), halfHeight);
            if (bottom >= top) continue;
            for (int32_t i = 0; i < COLUMNS; ++i) {
                if (xs[i + 1] <= left || xs[i] >= right) continue;
                Span& span = columns[i];
                // A column holds one span per layer, so a gap between two boxes counts as drawn
                // in.
                if (span.isEmpty()) {
                    span = Span{bottom, top};
                } else {
                    span.bottom = std::min(span.bottom, bottom);
                    span.top = std::max(span.top, top);
                }
            }
        }
    }
}

bool LayerVeils::beforeLayer(const ContextParallaxLayer& layer) {
    // A layer that is not the next planned one is refused without changing any count.
    if (!bPlanned || nextLayer >= layers.size() || layers[nextLayer] != &layer || !layer.pCamera) return false;
    const Span* inside = &spans[nextLayer++ * COLUMNS];
    // The layer's own veil is counted before drawing, so it lies behind the layer's contents
    // together with the older ones.
    for (std::vector<int32_t>& column : waiting)
        for (int32_t& n : column) ++n;
    drawWaiting(*layer.pCamera, inside);
    return true;
}

void LayerVeils::afterLayer(const ContextParallaxLayer& layer) {
    // nextLayer reaches the layer count only once the last layer has begun, so earlier layers draw
    // nothing here.
    if (bPlanned && nextLayer == layers.size() && layers.back() == &layer && layer.pCamera)
        drawWaiting(*layer.pCamera, nullptr);
}

void LayerVeils::finish(const Camera& camera) {
    // Cells that afterLayer has already drawn hold zero, so this adds nothing to them.
    if (bPlanned) drawWaiting(camera, nullptr);
    bPlanned = false;
    layers.clear();
}

void LayerVeils::drawWaiting(const Camera& camera, const Span* inside) {
    // Screen units to the world at depth 0 through this camera.
    const Vector& eye = camera.renderEye;
    // The inverse of measureLayer's scale for depth 0: with the eye at z -800 and half width 400,
    // one screen unit is 2 world units.
    const float k = -eye.z / halfWidth;
    for (int32_t i = 0; i < COLUMNS; ++i) {
        if (inside && inside[i].isEmpty()) continue;
        const std::vector<float>& edges = ys[i];
        std::vector<int32_t>& cells = waiting[i];
        size_t cell = 0;
        while (cell < cells.size()) {
            // Span ends are themselves cell edges, so a cell lies wholly inside or wholly outside
            // and exact comparison is enough.
            const bool bInside = !inside || (edges[cell] >= inside[i].bottom && edges[cell + 1] <= inside[i].top);
            if (cells[cell] == 0 || !bInside) {
                ++cell;
                continue;
            }
            // The run of cells above with as many veils waiting.
            const int32_t count = cells[cell];
            // Neighbouring cells with equal counts merge into one rectangle: counts 2, 2, 1 give
            // two rectangles. The counts are cleared on the way, and the first cell always
            // qualifies, so the loop advances.
            size_t end = cell;
            while (end < cells.size() && cells[end] == count && (!inside || edges[end + 1] <= inside[i].top)) {
                cells[end] = 0;
                ++end;
            }
            Rect(eye.x + xs[i] * k, eye.y + edges[end] * k, eye.x + xs[i + 1] * k, eye.y + edges[cell] * k)
                .drawFilled(veilColor(count));
            cell = end;
        }
    }
}
