#include "game/framework/CircleGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/OqaBase.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleEntry.h"

namespace {

// World units per cell: a few enemy circles, or one bullet's beam, across.
constexpr float GRIDCELL = 64.0f;
// Boxes reaching further out than this stay out of the cells.
constexpr float GRIDLIMIT = 1.0e8f;
// A slot covering more cells is met by every query; a query covering more
// cells walks the whole list.
constexpr int64_t MAXSLOTCELLS = 16;
constexpr int64_t MAXQUERYCELLS = 256;

// Room for the float rounding of the exact tests: their sums and products
// may land a few units in the last place beyond the true distance.
float roundingPad(float magnitudes) { return 1.0e-4f * magnitudes + 1.0e-3f; }

bool inLimits(const CircleGrid::Box& box) {
    // False for not-a-number too.
    return box.minX >= -GRIDLIMIT && box.minY >= -GRIDLIMIT && box.maxX <= GRIDLIMIT && box.maxY <= GRIDLIMIT;
}

int32_t cellOf(float v) { return static_cast<int32_t>(std::floor(v * (1.0f / GRIDCELL))); }

bool meets(const CircleGrid::Box& a, const CircleGrid::Box& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// The box of the two points, grown by g on every side.
CircleGrid::Box spanning(float ax, float ay, float bx, float by, float g) {
    return {std::min(ax, bx) - g, std::min(ay, by) - g, std::max(ax, bx) + g, std::max(ay, by) + g};
}

// Where a listed circle can be hit from: its path from the previous to the
// current position, grown by twice its radius (a beam's reach off its end
// and off its side adds up to that) and the rounding room.
CircleGrid::Box boxOf(const CollisionCircle* circle) {
    const Vector& c = circle->worldPosition;
    const Vector& p = circle->previousPosition;
    const float r = std::fabs(circle->worldRadius);
    const float g = 2.0f * r + roundingPad(std::fabs(c.x) + std::fabs(c.y) + std::fabs(p.x) + std::fabs(p.y) + r);
    return spanning(c.x, c.y, p.x, p.y, g);
}

}  // namespace

CircleGrid::CircleGrid(OqaBase* list_) : list(list_) {}

CircleGrid::Box CircleGrid::aroundPoint(const Vector& p, float extra) {
    const float e = std::fabs(extra);
    return spanning(p.x, p.y, p.x, p.y, e + roundingPad(std::fabs(p.x) + std::fabs(p.y) + e));
}

CircleGrid::Box CircleGrid::aroundBeam(const Vector& o, float angle, float length, float halfWidth) {
    const float endX = o.x + std::cos(angle) * length;
    const float endY = o.y + std::sin(angle) * length;
    const float w = std::fabs(halfWidth);
    return spanning(o.x, o.y, endX, endY,
                    w + roundingPad(std::fabs(o.x) + std::fabs(o.y) + std::fabs(length) + w));
}

CircleGrid::Box CircleGrid::aroundSweep(const CollisionCircle* mover) {
    const Vector& c = mover->worldPosition;
    const Vector& p = mover->previousPosition;
    const float r = std::fabs(mover->worldRadius);
    const float g = r + roundingPad(std::fabs(c.x) + std::fabs(c.y) + std::fabs(p.x) + std::fabs(p.y) + r);
    return spanning(c.x, c.y, p.x, p.y, g);
}

uint32_t CircleGrid::bucketOf(int32_t cx, int32_t cy) const {
    return (static_cast<uint32_t>(cx) * 0x9E3779B1u + static_cast<uint32_t>(cy) * 0x85EBCA77u) >> bucketShift;
}

void CircleGrid::build() {
    builtAt = changeCount;
    ++buildCount;
    slots.clear();
    everywhere.clear();
    for (BasicLink* link = list->firstChild; link; link = link->next) {
        CollisionCircleEntry* entry = CollisionCircleEntry::from(link);
        if (const CollisionCircle* circle = entry ? entry->circle.get() : nullptr)
            slots.push_back(Slot{link, boxOf(circle), 0, 0, -1, -1});
    }
    // At least twice as many buckets as slots, a power of two.
    const size_t count = slots.size();
    uint32_t bits = 6;
    while ((size_t{1} << bits) < 2 * count) ++bits;
    bucketShift = 32 - bits;
    const size_t buckets = size_t{1} << bits;
    bucketStart.assign(buckets + 1, 0);
    // Cell ranges and bucket sizes.
    for (size_t k = 0; k < count; ++k) {
        Slot& slot = slots[k];
        if (inLimits(slot.box)) {
            slot.cx0 = cellOf(slot.box.minX);
            slot.cy0 = cellOf(slot.box.minY);
            slot.cx1 = cellOf(slot.box.maxX);
            slot.cy1 = cellOf(slot.box.maxY);
            const int64_t cells = (int64_t{slot.cx1} - slot.cx0 + 1) * (int64_t{slot.cy1} - slot.cy0 + 1);
            if (cells <= MAXSLOTCELLS) {
                for (int32_t cy = slot.cy0; cy <= slot.cy1; ++cy)
                    for (int32_t cx = slot.cx0; cx <= slot.cx1; ++cx) ++bucketStart[bucketOf(cx, cy) + 1];
                continue;
            }
        }
        slot.cx0 = 0;
        slot.cx1 = -1;
        everywhere.push_back(static_cast<int32_t>(k));
    }
    for (size_t b = 0; b < buckets; ++b) bucketStart[b + 1] += bucketStart[b];
    // The slots, each bucket's in list order.
    bucketSlots.resize(static_cast<size_t>(bucketStart[buckets]));
    fill.assign(bucketStart.begin(), bucketStart.end() - 1);
    for (size_t k = 0; k < count; ++k) {
        const Slot& slot = slots[k];
        for (int32_t cy = slot.cy0; cy <= slot.cy1; ++cy)
            for (int32_t cx = slot.cx0; cx <= slot.cx1; ++cx)
                bucketSlots[static_cast<size_t>(fill[bucketOf(cx, cy)]++)] = static_cast<int32_t>(k);
    }
    marks.assign((count + 63) / 64, 0);
}

bool CircleGrid::mark(const Box& box) {
    if (builtAt != changeCount) build();
    if (!inLimits(box)) return false;
    const int32_t cx0 = cellOf(box.minX);
    const int32_t cy0 = cellOf(box.minY);
    const int32_t cx1 = cellOf(box.maxX);
    const int32_t cy1 = cellOf(box.maxY);
    if ((int64_t{cx1} - cx0 + 1) * (int64_t{cy1} - cy0 + 1) > MAXQUERYCELLS) return false;
    std::fill(marks.begin(), marks.end(), 0);
    for (int32_t k : everywhere) marks[static_cast<size_t>(k) >> 6] |= uint64_t{1} << (k & 63);
    for (int32_t cy = cy0; cy <= cy1; ++cy) {
        for (int32_t cx = cx0; cx <= cx1; ++cx) {
            const uint32_t b = bucketOf(cx, cy);
            for (int32_t i = bucketStart[b]; i < bucketStart[b + 1]; ++i) {
                const int32_t k = bucketSlots[static_cast<size_t>(i)];
                if (meets(slots[static_cast<size_t>(k)].box, box))
                    marks[static_cast<size_t>(k) >> 6] |= uint64_t{1} << (k & 63);
            }
        }
    }
    return true;
}
