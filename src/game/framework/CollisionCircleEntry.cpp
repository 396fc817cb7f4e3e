/*
 * Reports a change to CircleGrid at both ends of an entry's life, since either alters the lists.
 */
#include "game/framework/CollisionCircleEntry.h"

#include "game/framework/CircleGrid.h"
#include "game/framework/CollisionCircle.h"

CollisionCircleEntry::CollisionCircleEntry(CollisionCircle* c) {
    circle.set(c);
    CircleGrid::noteChange();
}

CollisionCircleEntry::~CollisionCircleEntry() { CircleGrid::noteChange(); }
