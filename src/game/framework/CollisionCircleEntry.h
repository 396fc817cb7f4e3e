#pragma once
// An entry of the controller's circle lists: an auto-clearing reference to
// one circle. Users skip entries whose circle is NULL. Entries coming and
// going tell the broad phase (CircleGrid) to build again.
#include <typeinfo>

#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"

class CollisionCircle;

class CollisionCircleEntry final : public OqaBase {
public:
    ObjectRef<CollisionCircle> circle{this};

    explicit CollisionCircleEntry(CollisionCircle* c);
    ~CollisionCircleEntry() override;
    CollisionCircleEntry(const CollisionCircleEntry&) = delete;
    CollisionCircleEntry& operator=(const CollisionCircleEntry&) = delete;

    // The link as an entry, or NULL when it is something else. The class is
    // final, so one type comparison does what a cast down the tree would.
    static CollisionCircleEntry* from(BasicLink* link) {
        return typeid(*link) == typeid(CollisionCircleEntry) ? static_cast<CollisionCircleEntry*>(link) : nullptr;
    }
};
