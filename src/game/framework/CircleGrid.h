#pragma once
// The broad phase over one circle list: a uniform grid of the boxes that
// hold each entry's circle from its previous to its current position. A
// walk visits, in list order, the children whose circle's box meets the
// query box, and leaves the exact test to the caller; a child it passes
// over is one the exact test would reject, so who hits whom, and in which
// order, stays what a walk of the whole list gives.
//
// The grid builds again before a walk when any circle moved or any entry
// came or went since its last build (noteChange). Code that writes a listed
// circle's position or radius directly calls noteChange itself.
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/core/object/BasicLink.h"

class CollisionCircle;
class OqaBase;

class CircleGrid {
public:
    // Off: every walk visits the whole list (for tests and benchmarks).
    static inline bool bEnabled = true;

    // A box in x and y.
    struct Box {
        float minX = 0.0f;
        float minY = 0.0f;
        float maxX = 0.0f;
        float maxY = 0.0f;
    };

    explicit CircleGrid(OqaBase* list);

    static void noteChange() { ++changeCount; }

    // Query boxes that hold every circle centre a hit can come from.
    // CollisionCircle::sweepHitsPoint and overlapsPoint of a point with an
    // extra radius (the listed circle sweeps):
    static Box aroundPoint(const Vector& p, float extra);
    // CollisionCircle::hitsBeam without the sweep:
    static Box aroundBeam(const Vector& o, float angle, float length, float halfWidth);
    // The moving circle of sweepHitsCircle and overlaps against listed ones:
    static Box aroundSweep(const CollisionCircle* mover);

    // visit(link) for the children that may hit, in list order, until it
    // returns true; returns that child, or NULL. Children without a circle
    // are passed over too, so visit must refuse them. The visitor may change
    // the lists or move circles only in a call that returns true.
    template <class Visit>
    BasicLink* find(const Box& box, Visit&& visit);

    // Builds so far (tests and benchmarks).
    int32_t getBuildCount() const { return buildCount; }

private:
    // A child with a circle, its circle's box when the grid was built, and
    // the cells the box covers (none for a slot that every query meets).
    struct Slot {
        BasicLink* link;
        Box box;
        int32_t cx0, cy0, cx1, cy1;
    };

    static inline uint64_t changeCount = 1;

    BasicLink* list;
    uint64_t builtAt = 0;
    int32_t buildCount = 0;
    bool bWalking = false;
    std::vector<Slot> slots;
    // Slots too large or too far out for cells, met by every query.
    std::vector<int32_t> everywhere;
    // The slots of each bucket of cells: bucketStart[b] to bucketStart[b + 1] in bucketSlots.
    std::vector<int32_t> bucketStart;
    std::vector<int32_t> bucketSlots;
    // Where each bucket's next slot goes, during a build.
    std::vector<int32_t> fill;
    uint32_t bucketShift = 32;
    // One bit per slot: met by the current query.
    std::vector<uint64_t> marks;

    void build();
    // Marks the slots that meet the box; false when the box is too large
    // or not finite, and the walk takes the whole list.
    bool mark(const Box& box);
    uint32_t bucketOf(int32_t cx, int32_t cy) const;

    class WalkGuard {
    public:
        explicit WalkGuard(bool& flag) : flag(flag) { flag = true; }
        ~WalkGuard() { flag = false; }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;

    private:
        bool& flag;
    };
};

template <class Visit>
BasicLink* CircleGrid::find(const Box& box, Visit&& visit) {
    // A walk inside a walk takes the list, leaving the outer marks alone.
    if (!bEnabled || bWalking || !mark(box)) {
        for (BasicLink* link = list->firstChild; link; link = link->next)
            if (visit(link)) return link;
        return nullptr;
    }
    WalkGuard guard(bWalking);
    for (size_t word = 0; word < marks.size(); ++word) {
        for (uint64_t bits = marks[word]; bits; bits &= bits - 1) {
            BasicLink* link = slots[word * 64 + static_cast<size_t>(std::countr_zero(bits))].link;
            if (visit(link)) return link;
        }
    }
    return nullptr;
}
