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
    const double kept = std::pow(1.0 - VEIL_ALPHA / 255.0, n);
    return static_cast<uint32_t>(std::lround(255.0 * (1.0 - kept))) << 24;
}

bool LayerVeils::plan(const EditorLevel& level) {
    bPlanned = false;
    nextLayer = 0;
    layers.clear();
    areas.clear();
    const OqaGraphics* graphics = OQA->pGraphics;
    if (!graphics || !graphics->glContext || OQA->debugLevel != 0 || !EditorObject::isEditing()) return false;
    const Camera* camera = level.pCamera;
    halfWidth = Camera::getHalfScreenWidth();
    if (!camera || halfWidth <= 0.0f || camera->renderEye.z >= 0.0f || !looksStraight(camera, camera)) return false;
    halfHeight = halfWidth * camera->aspectRatio;

    // The layers in drawing order, with nothing else between them.
    bool bOtherAfterLayer = false;
    for (const BasicLink* link = level.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        const OqaBase* child = static_cast<const OqaBase*>(link);
        if (!child->getRuntimeClass()->isDerivedFrom(&ContextParallaxLayer::classRecord)) {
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

    xs.assign({-halfWidth, halfWidth});
    ys.assign({-halfHeight, halfHeight});
    for (const ContextParallaxLayer* layer : layers) {
        const Area area = drawnArea(*layer);
        areas.push_back(area);
        if (area.isEmpty()) continue;
        xs.insert(xs.end(), {area.left, area.right});
        ys.insert(ys.end(), {area.bottom, area.top});
    }
    sortEdges(xs);
    sortEdges(ys);
    waiting.assign((xs.size() - 1) * (ys.size() - 1), 0);
    bPlanned = true;
    return true;
}

LayerVeils::Area LayerVeils::drawnArea(const ContextParallaxLayer& layer) const {
    const Area whole{-halfWidth, -halfHeight, halfWidth, halfHeight};
    const Camera* camera = layer.pCamera;
    const Vector& eye = camera->renderEye;
    Area area;
    for (BasicLink* link = layer.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        OqaBase* child = static_cast<OqaBase*>(link);
        if (!child->getRuntimeClass()->isDerivedFrom(&EditorObject::classRecord)) return whole;
        Vector low, high;
        if (!static_cast<EditorObject*>(child)->getDrawnBox(camera, &low, &high)) return whole;
        if (low.x > high.x || low.y > high.y) continue;
        // Through the perspective at the box's nearest and farthest depths.
        for (const float z : {low.z, high.z}) {
            const float depth = z - eye.z;
            if (depth < 1.0f) return whole;
            const float k = halfWidth / depth;
            const float left = (low.x - eye.x) * k, right = (high.x - eye.x) * k;
            const float bottom = (low.y - eye.y) * k, top = (high.y - eye.y) * k;
            if (area.isEmpty()) {
                area = Area{left, bottom, right, top};
            } else {
                area.left = std::min(area.left, left);
                area.right = std::max(area.right, right);
                area.bottom = std::min(area.bottom, bottom);
                area.top = std::max(area.top, top);
            }
        }
    }
    if (area.isEmpty()) return area;
    // Whole screen units, so that no pixel centre sits on a cell edge, within the view.
    area.left = std::max(std::floor(area.left - DRAWN_MARGIN), whole.left);
    area.right = std::min(std::ceil(area.right + DRAWN_MARGIN), whole.right);
    area.bottom = std::max(std::floor(area.bottom - DRAWN_MARGIN), whole.bottom);
    area.top = std::min(std::ceil(area.top + DRAWN_MARGIN), whole.top);
    if (area.left >= area.right || area.bottom >= area.top) return Area{};
    return area;
}

bool LayerVeils::beforeLayer(const ContextParallaxLayer& layer) {
    if (!bPlanned || nextLayer >= layers.size() || layers[nextLayer] != &layer || !layer.pCamera) return false;
    const Area& area = areas[nextLayer++];
    for (int32_t& n : waiting) ++n;
    if (!area.isEmpty()) drawWaiting(*layer.pCamera, &area);
    return true;
}

void LayerVeils::afterLayer(const ContextParallaxLayer& layer) {
    if (bPlanned && nextLayer == layers.size() && layers.back() == &layer && layer.pCamera)
        drawWaiting(*layer.pCamera, nullptr);
}

void LayerVeils::finish(const Camera& camera) {
    if (bPlanned) drawWaiting(camera, nullptr);
    bPlanned = false;
    layers.clear();
}

void LayerVeils::drawWaiting(const Camera& camera, const Area* inside) {
    // Screen units to the world at depth 0 through this camera.
    const Vector& eye = camera.renderEye;
    const float k = -eye.z / halfWidth;
    const size_t columns = xs.size() - 1;
    for (size_t row = 0; row + 1 < ys.size(); ++row) {
        if (inside && (ys[row] < inside->bottom || ys[row + 1] > inside->top)) continue;
        size_t column = 0;
        while (column < columns) {
            int32_t& n = waiting[row * columns + column];
            if (n == 0 || (inside && (xs[column] < inside->left || xs[column + 1] > inside->right))) {
                ++column;
                continue;
            }
            // The run of cells with as many veils waiting.
            const int32_t count = n;
            size_t end = column;
            while (end < columns && waiting[row * columns + end] == count &&
                   (!inside || xs[end + 1] <= inside->right)) {
                waiting[row * columns + end] = 0;
                ++end;
            }
            Rect(eye.x + xs[column] * k, eye.y + ys[row + 1] * k, eye.x + xs[end] * k, eye.y + ys[row] * k)
                .drawFilled(veilColor(count));
            column = end;
        }
    }
}
