#pragma once
// What the figure bosses' fights share: their moves appended to their own
// navigator (made in the creation order, so inside a call that runs on every
// peer they are made alike everywhere), the play field's rectangle, the
// layers and the sounds they play.
#include <cstdint>
#include <initializer_list>

#include "engine/core/math/Vector.h"
#include "game/vocabulary/PlayLayer.h"

class Enemy;
class OqaBase;

struct BossKnot {
    Vector point;
    Vector control;
};

// The play field's (left, top, right, bottom) at the current zoom; zeros without a game.
struct BossField {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
    // left <= x < right and bottom < y <= top.
    bool holds(const Vector& p) const { return left <= p.x && p.x < right && bottom < p.y && p.y <= top; }
};
BossField bossField();

// The curve easing of the bosses' eased moves.
constexpr int32_t BOSS_MOVE_EASING = 6;

// A Bezier move at the speed (not time-based) through the knots; an easing
// of 0 or less keeps the move's own.
void appendBossBezier(Enemy* boss, float speed, int32_t easing, std::initializer_list<BossKnot> knots);
void appendBossDelay(Enemy* boss, double seconds);
// A wander to a random point of the upper play field at 100 units a second, eased.
void appendBossWander(Enemy* boss);
// A wander at the speed to a random point of the box (x1, y1)-(x2, y2), in
// halves of the play field, with that tangent length, eased.
void appendBossWanderIn(Enemy* boss, float speed, float x1, float y1, float x2, float y2, float tangent);
// The navigator has no command left.
bool bossQueueEmpty(const Enemy* boss);

OqaBase* bossLayer(PlayLayer which);
// The named sound at the point, pitch offsets from .. to (presentation only where it is called).
void playBossSound(const wchar_t* name, const Vector& at, float from, float to);
