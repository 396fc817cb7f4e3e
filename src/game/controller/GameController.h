#pragma once
// The running game: one per game on every peer, replicated as one object.
#include <cstdint>

#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Context.h"

class GameController : public Context {
    OQA_DECLARE_CLASS();

public:
    // CollisionCircleEntry children, one per circle of the enemy side.
    OqaBase enemyCircles;
    // The same for the player side (ships, collectors).
    OqaBase playerCircles;
    // The visible play field: left, top, right, bottom in world units (y up).
    float visibleRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // 0, 1 or 2.
    int32_t difficulty = 0;

    // The current role's root's controller; NULL without a role or a game.
    static GameController* getCurrent();
};
