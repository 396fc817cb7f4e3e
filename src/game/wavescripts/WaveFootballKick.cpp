/*
 * Queues squads of chickens with footballs, all built at wave creation and let out one squad at a
 * time by a keeper group. local_createWave picks the squad count and sizes for the current form,
 * buildSquad makes one group per squad, and buildChicken gives a chicken its look, its down, hold,
 * up and leave program, and a ball tied to it. Chicken and ball join the same squad, so the keeper
 * waits for both. A refused object makes the builders return false, and that ends the whole build.
 */
#include "game/wavescripts/WaveFootballKick.h"

#include "engine/core/math/Vector.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/FootballFree.h"
#include "game/enemies/FootballFreeRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveFootballKick, CLASSID_WAVEFOOTBALLKICK)
OQA_WAVE_CREATE_RECORD(WaveFootballKick, 0x5837fe32);

namespace {

// Squads: four of 2r + 4, or three of three times that in the later form.
constexpr int32_t kKickSquads = 4;
constexpr int32_t kKickLaterSquads = 3;
// The normal squads have 4, 6, 8 and 10 chickens, 28 in all; the later ones have 12, 18 and 24, 54
// in all.
constexpr int32_t kKickLaterRowFactor = 3;
// Body frames 4r + 4; odd chickens 24 (later 12) pictures further on.
constexpr int32_t kKickFrameStep = 4;
constexpr int32_t kKickOddFrames = 24;
// Later even chickens use frames 4, 8 and 12 and odd ones 16, 20 and 24. Normally the even ones
// use 4 to 16 and the odd ones 28 to 40. The two sets stay apart in both forms; more squads or a
// smaller shift could make them overlap.
constexpr int32_t kKickLaterOddFrames = 12;
// Start and leave 0.65 H up; stop 0.35 H up, later stepping down 0.125 H
// per chicken in threes.
constexpr double kKickStartHeight = 0.65;
constexpr double kKickStopHeight = 0.35;
constexpr double kKickStopStep = 0.125;
// Later stops are 0.35, 0.225 and 0.1 of the height, then 0.35 again for the fourth chicken.
constexpr int32_t kKickStopCycle = 3;
// Down decelerating, a hold, up accelerating, at 100 units per second.
constexpr float kKickSpeed = 100.0f;
constexpr int32_t kKickEaseOut = 3;
constexpr int32_t kKickEaseIn = 2;
constexpr double kKickHold = 5.0;
// The ball up to 20 either side and 30 below its chicken, kicked 3 to 3.5 s
// after the squad comes out.
constexpr float kKickBallSpread = 40.0f;
constexpr float kKickBallBelow = -30.0f;
constexpr double kKickDelay = 3.0;
constexpr float kKickDelaySpread = 0.5f;

// The false marks the first number as a speed in units per second, so a longer way down takes
// longer. The easing is set by the second callback, on a command that has already been
// constructed.
NavGotoPoint* makeKickLeg(const Vector& target, int32_t easing) {
    return createInOrder<NavGotoPoint>(
        new NavGotoPoint(), nullptr,
        [&](NavGotoPoint* c) { NavGotoPointConstructRPC::send(c, kKickSpeed, false, target); },
        [easing](NavGotoPoint* c) { NavMoveSetCurveEasingRPC::send(c, easing); });
}

}  // namespace

WaveFootballKick::WaveFootballKick() : WaveScript(TEXT_WAVEFOOTBALLKICK, 0, true) {}

void WaveFootballKick::local_createWave(ReceivedPacket*) {
    GroupFirstN* keeper = createInOrder(new GroupFirstN(), layer(LAYER_ENEMIES),
                                        [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!keeper) return;
    const int32_t squads = isLaterForm() ? kKickLaterSquads : kKickSquads;
    for (int32_t r = 0; r < squads; ++r) {
        const int32_t n = (2 * r + 4) * (isLaterForm() ? kKickLaterRowFactor : 1);
        if (!buildSquad(keeper, r, n)) return;
    }
}

// The squad joins the keeper while still empty and is filled afterwards. Balls are added next to
// the chickens, so n counts chickens and the group ends up with 2n members.
bool WaveFootballKick::buildSquad(GroupFirstN* keeper, int32_t r, int32_t n) const {
    EnemyGroup* squad = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!squad) return false;
    GroupFirstNAddMemberRPC::send(keeper, squad);
    for (int32_t i = 0; i < n; ++i)
        if (!buildChicken(squad, r, i, n)) return false;
    return true;
}

bool WaveFootballKick::buildChicken(EnemyGroup* squad, int32_t r, int32_t i, int32_t n) const {
    // The field read anew for every chicken.
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    // Dividing by n + 1 leaves the same gap at the edges as between chickens: with n = 4 and a
    // width of 1000 they stand at -300, -100, 100 and 300.
    const float x = -width / 2.0f + width * static_cast<float>(i + 1) / static_cast<float>(n + 1);
    const float startY = scaled(height, kKickStartHeight);
    const double stop = isLaterForm() ? kKickStopHeight - kKickStopStep * (i % kKickStopCycle) : kKickStopHeight;
    const float stopY = scaled(height, stop);
    const int32_t frame =
        kKickFrameStep * r + kKickFrameStep + (i % 2 == 1 ? (isLaterForm() ? kKickLaterOddFrames : kKickOddFrames) : 0);
    const Vector start(x, startY, 0.0f);
    Razizor* chicken = createInOrder<Razizor>(
        new Razizor(), nullptr, [](Razizor* c) { RazizorConstructRPC::send(c); },
        [&](Razizor* c) {
            RazizorSetBodySkinRPC::send(c, Razizor::BODY_ZIGZAG, frame);
            RazizorSetFaceSkinRPC::send(c, Razizor::FACE_PLAIN);
            RazizorSetLookModeRPC::send(c, Razizor::LOOK_AT_PLAYER);
            NavigatorSetOrientationRPC::send(c->navigator.get(), 0);
            NavigatorJumpToRPC::send(c->navigator.get(), start, 0.0f, nullptr);
        });
    if (!chicken) return false;
    EnemyGroupAddMemberRPC::send(squad, chicken);
    Navigator* navigator = chicken->navigator.get();
    // Commands run in the order they are appended: down, hold, up, leave.
    NavGotoPoint* down = makeKickLeg(Vector(x, stopY, 0.0f), kKickEaseOut);
    if (!down) return false;
    NavigatorAppendCommandRPC::send(navigator, down);
    NavDelay* hold =
        createInOrder(new NavDelay(), nullptr, [](NavDelay* c) { NavDelayConstructRPC::send(c, kKickHold); });
    if (!hold) return false;
    NavigatorAppendCommandRPC::send(navigator, hold);
    // The way up ends at the very point the chicken started from, 0.15 H above the top edge, so it
    // is out of sight when the last command removes it.
    NavGotoPoint* up = makeKickLeg(start, kKickEaseIn);
    if (!up) return false;
    NavigatorAppendCommandRPC::send(navigator, up);
    if (!appendKill(navigator)) return false;

    // The offset's draw first; the delay's after the ball is registered.
    NetRandom& random = NetRole::getCurrent()->netRandom;
    // Taking half the spread off centres the draw: 30 out of 40 puts the ball 10 to the right.
    // Both draws come from the same generator, so a draw added or moved here changes the numbers
    // every later one gets.
    const Vector offset(random.getF(kKickBallSpread) - kKickBallSpread / 2.0f, kKickBallBelow, 0.0f);
    FootballFree* ball = createInOrder<FootballFree>(
        new FootballFree(), nullptr,
        [&](FootballFree* b) {
            const double delay = kKickDelay + random.getF(kKickDelaySpread);
            FootballFreeConstructRPC::send(b, chicken, delay, offset);
        },
        [&](FootballFree* b) { NavigatorJumpToRPC::send(b->navigator.get(), offset, 0.0f, chicken); });
    if (!ball) return false;
    // Without this the keeper could bring the next squad while balls of this one are still flying.
    EnemyGroupAddMemberRPC::send(squad, ball);
    return true;
}
