/*
 * Lays out the rail's nodes from the recipe, then walks them once to record the distance of each
 * node and a chain of samples; the queries afterwards just read these tables. nodeDistances runs
 * parallel to nodes, while sectionNodes turns a type-2 index into a position in nodes. Distance 0
 * is the lead-in node, not section 0.
 */
#include "RailPlan.h"

#include <algorithm>
#include <cmath>

#include "LevelRandom.h"
#include "LevelRecipe.h"

namespace levelgen {

namespace {
constexpr int32_t kRailNewSection = 2;
constexpr int32_t kRailPlain = 0;
}  // namespace

RailPlan::RailPlan(const LevelRecipe& recipe, LevelRandom& random) {
    // The lead-in, level with rail 0.
    nodes.push_back({-recipe.railSpeed * LEAD_IN_SECONDS, recipe.startY, kRailPlain});
    // Section starts on the straight line from start to end; plain nodes
    // between them wander up and down.
    for (int32_t k = 0; k <= SECTIONS; ++k) {
        // With the water recipe (240 down to -1400), section node 1 has t = 0.1 and y = 240 - 164
        // = 76. Section nodes get no wander.
        const float t = static_cast<float>(k) / SECTIONS;
        const float x = recipe.sectionWidth * static_cast<float>(k);
        const float y = recipe.startY + (recipe.endY - recipe.startY) * t;
        // Taken before the push, so it is the index the node is about to get: 1, 4, 7 and so on.
        sectionNodes.push_back(static_cast<int32_t>(nodes.size()));
        nodes.push_back({x, y, kRailNewSection});
        if (k == SECTIONS) break;
        for (int32_t p = 1; p <= PLAIN_NODES_PER_SECTION; ++p) {
            const float f = static_cast<float>(p) / (PLAIN_NODES_PER_SECTION + 1);
            const float tp = (static_cast<float>(k) + f) / SECTIONS;
            const float wander = random.range(-recipe.railWander, recipe.railWander);
            nodes.push_back({x + recipe.sectionWidth * f, recipe.startY + (recipe.endY - recipe.startY) * tp + wander,
                             kRailPlain});
        }
    }
    // Distances of the nodes, then the samples along each segment.
    float distance = 0.0f;
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodeDistances.push_back(distance);
        if (i + 1 == nodes.size()) break;
        const float dx = nodes[i + 1].x - nodes[i].x;
        const float dy = nodes[i + 1].y - nodes[i].y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Rounding up keeps samples at most SAMPLE_STEP apart: a 20-unit segment gets 3 steps of
        // 6.67.
        const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil(length / SAMPLE_STEP)));
        for (int32_t s = 0; s < steps; ++s) {
            const float f = static_cast<float>(s) / static_cast<float>(steps);
            // The segment's end is left out because the next segment starts with it; the last node
            // is added after the loop.
            samples.push_back({nodes[i].x + dx * f, nodes[i].y + dy * f, distance + length * f});
        }
        distance += length;
    }
    samples.push_back({nodes.back().x, nodes.back().y, distance});
}

float RailPlan::sectionStart(int32_t k) const { return nodeDistances[static_cast<size_t>(sectionNodes[k])]; }

float RailPlan::sectionX(int32_t k) const { return nodes[static_cast<size_t>(sectionNodes[k])].x; }

// Reads node k + 1, so k must stay below SECTIONS.
float RailPlan::sectionLength(int32_t k) const { return sectionStart(k + 1) - sectionStart(k); }

void RailPlan::pointAt(float distance, float* x, float* y) const {
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        const float from = nodeDistances[i];
        const float to = nodeDistances[i + 1];
        // The last segment takes whatever lies beyond it, and the clamp below then pins the result
        // to the rail's end; a negative distance ends up at the first node.
        if (distance > to && i + 2 < nodes.size()) continue;
        const float f = to > from ? std::clamp((distance - from) / (to - from), 0.0f, 1.0f) : 0.0f;
        *x = nodes[i].x + (nodes[i + 1].x - nodes[i].x) * f;
        *y = nodes[i].y + (nodes[i + 1].y - nodes[i].y) * f;
        return;
    }
    *x = nodes.back().x;
    *y = nodes.back().y;
}

float RailPlan::heightAt(float x) const {
    if (x <= nodes.front().x) return nodes.front().y;
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        if (x <= nodes[i + 1].x) {
            // Relies on x growing from node to node, which needs a positive railSpeed and
            // sectionWidth.
            const float f = (x - nodes[i].x) / (nodes[i + 1].x - nodes[i].x);
            return nodes[i].y + (nodes[i + 1].y - nodes[i].y) * f;
        }
    return nodes.back().y;
}

// bAny marks whether low holds a sample yet, since 0 is itself a possible height.
float RailPlan::lowestNear(float x, float halfWidth) const {
    bool bAny = false;
    float low = 0.0f;
    for (const Sample& s : samples)
        if (std::fabs(s.x - x) <= halfWidth) {
            low = bAny ? std::min(low, s.y) : s.y;
            bAny = true;
        }
    return bAny ? low : heightAt(x);
}

float RailPlan::highestNear(float x, float halfWidth) const {
    bool bAny = false;
    float high = 0.0f;
    for (const Sample& s : samples)
        if (std::fabs(s.x - x) <= halfWidth) {
            high = bAny ? std::max(high, s.y) : s.y;
            bAny = true;
        }
    return bAny ? high : heightAt(x);
}

}  // namespace levelgen
