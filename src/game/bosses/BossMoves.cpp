/*
 * Builds navigator commands for a boss and looks up the field, layers and sounds its fight needs.
 * A command is created and constructed, given its further settings, and only then appended to the
 * boss's navigator by a record of its own. Commands queue behind one another, so a caller can
 * append several and watch bossQueueEmpty for the end. Where the boss, navigator, field or sound
 * is missing, the helpers do nothing or return an empty result.
 */
#include "game/bosses/BossMoves.h"

#include "game/enemies/Enemy.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayField.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

namespace {
// The wander's box in halves of the play field, its tangent and speed.
constexpr float BOSS_WANDER_SPEED = 100.0f;
// The box stops a fifth short of the sides and the top and goes no lower than mid-height: in a
// field 1000 wide, x stays within 400 of the centre.
constexpr float BOSS_WANDER_LEFT = -0.8f;
constexpr float BOSS_WANDER_TOP = 0.8f;
constexpr float BOSS_WANDER_RIGHT = 0.8f;
constexpr float BOSS_WANDER_BOTTOM = 0.0f;
constexpr float BOSS_WANDER_TANGENT = 100.0f;
}  // namespace

// Without a field the rectangle stays all zeros; its width and height are then 0 and holds() is
// false for any point, since x would have to be both at least 0 and below 0.
BossField bossField() {
    BossField f;
    if (PlayField* field = PlayField::getCurrent()) field->getPlayfieldBounds(&f.left, &f.top, &f.right, &f.bottom);
    return f;
}

void appendBossBezier(Enemy* boss, float speed, int32_t easing, std::initializer_list<BossKnot> knots) {
    Navigator* nav = boss ? boss->navigator.get() : nullptr;
    if (!nav) return;
    NavGotoBezier* move = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [&](NavGotoBezier* c) { NavMoveConstructRPC::send(c, speed, false); },
        [&](NavGotoBezier* c) {
            // Settings go out after the construct record, as they act on a constructed move. The
            // knots follow in list order, which is the order of the path.
            if (easing > 0) NavMoveSetCurveEasingRPC::send(c, easing);
            for (const BossKnot& k : knots) NavGotoBezierAddKnotRPC::send(c, k.point, k.control);
        });
    // Appended last, so the navigator cannot start on a path whose knots are still being added.
    if (move) NavigatorAppendCommandRPC::send(nav, move);
}

// The pause is a command like a move, so it holds back what is appended after it and keeps
// bossQueueEmpty false while it is queued.
void appendBossDelay(Enemy* boss, double seconds) {
    Navigator* nav = boss ? boss->navigator.get() : nullptr;
    if (!nav) return;
    NavDelay* wait =
        createInOrder<NavDelay>(new NavDelay(), nullptr, [&](NavDelay* d) { NavDelayConstructRPC::send(d, seconds); });
    if (wait) NavigatorAppendCommandRPC::send(nav, wait);
}

void appendBossWander(Enemy* boss) {
    appendBossWanderIn(boss, BOSS_WANDER_SPEED, BOSS_WANDER_LEFT, BOSS_WANDER_TOP, BOSS_WANDER_RIGHT,
                       BOSS_WANDER_BOTTOM, BOSS_WANDER_TANGENT);
}

void appendBossWanderIn(Enemy* boss, float speed, float x1, float y1, float x2, float y2, float tangent) {
    Navigator* nav = boss ? boss->navigator.get() : nullptr;
    if (!nav) return;
    NavGotoBezierCustom* move = createInOrder<NavGotoBezierCustom>(
        new NavGotoBezierCustom(), nullptr,
        [&](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, speed, false, x1, y1, x2, y2, tangent);
        },
        [](NavGotoBezierCustom* c) { NavMoveSetCurveEasingRPC::send(c, BOSS_MOVE_EASING); });
    if (move) NavigatorAppendCommandRPC::send(nav, move);
}

// A boss without a navigator counts as finished, so a fight that waits for its moves goes on
// instead of waiting for ever.
bool bossQueueEmpty(const Enemy* boss) {
    const Navigator* nav = boss ? boss->navigator.get() : nullptr;
    return !nav || !nav->firstChild;
}

// Null without a field, so callers test the result before they use the layer's children.
OqaBase* bossLayer(PlayLayer which) {
    PlayField* field = PlayField::getCurrent();
    return field ? field->getLayer(which) : nullptr;
}

void playBossSound(const wchar_t* name, const Vector& at, float from, float to) {
    if (Sound* sound = findSoundResource(name)) playSoundAt(sound, at, from, to);
}
