/*
 * Hangs a pair of enemies on each moving group: the unit group alone flies the sweep, and the
 * saucer and sphere hold places relative to it, so they follow without a course of their own.
 * local_createWave queues the sets and calls buildUnit for each unit. There the order matters: the
 * sphere's construct call takes the saucer, and the fence takes both, so each must exist before
 * the next. A null object stops the whole build and leaves what was already made.
 */
#include "game/wavescripts/WaveVerticalFences.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/BarrierSphere.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Fence.h"
#include "game/enemies/FenceRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerChickRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveVerticalFences, CLASSID_WAVEVERTICALFENCES)
OQA_WAVE_CREATE_RECORD(WaveVerticalFences, 0x8e4dfd6b);

namespace {

// The sweep: 100 units a second to x in [-0.8, 0.8) half-widths on the
// unit's line, tangents 200 long; the queue repeats.
constexpr float kVerticalSweepSpeed = 100.0f;
// Left, y, right, y as fractions of the half field; equal y values keep the sweep level. A
// half-width of 800 gives x from -640 to 640.
constexpr float kVerticalSweepBox[4] = {-0.8f, 0.0f, 0.8f, 0.0f};
constexpr float kVerticalSweepArm = 200.0f;
constexpr int32_t kVerticalSweepLoop = 1;
// Saucer and sphere start 1.15 half-heights up; the saucer settles 0.8
// above the unit in 1 s, the sphere up to 0.8 below it in 4 s.
constexpr double kVerticalStartHeight = 1.15;
constexpr double kVerticalSaucerHeight = 0.8;
constexpr float kVerticalSphereDepth = 0.8f;
constexpr int32_t kVerticalHoldCurve = 3;
constexpr float kVerticalSaucerRate = 1.0f;
constexpr float kVerticalSphereRate = 0.25f;
// The fence: 35 in from each end, 1 s on, 4 s off, unit m first on after
// 2 + 0.5 m s.
constexpr float kVerticalFenceInset = 35.0f;
constexpr double kVerticalFenceOn = 1.0;
constexpr double kVerticalFenceOff = 4.0;
constexpr double kVerticalFenceDelay = 2.0;
constexpr double kVerticalFenceStep = 0.5;

// A hold at the place relative to the unit, blended in along curve 3.
NavStatic* makeHold(const Vector& place, float rate, EnemyGroup* unit) {
    // The first lambda keeps place by reference and the callers pass a temporary, so it must run
    // before this function returns.
    return createInOrder<NavStatic>(
        new NavStatic(), nullptr, [&place](NavStatic* h) { NavStaticConstructRPC::send(h, place, 0.0f); },
        [rate, unit](NavStatic* h) {
            // The rate is per second: 1 blends in over 1 s, 0.25 over 4 s.
            NavSetInfluenceRPC::send(h, kVerticalHoldCurve, rate);
            NavSetAttachedFormationRPC::send(h, unit);
        });
}

}  // namespace

WaveVerticalFences::WaveVerticalFences() : WaveScript(TEXT_WAVEVERTICALFENCES) {}

void WaveVerticalFences::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    GroupFirstN* queue =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* q) { GroupFirstNConstructRPC::send(q, 1); });
    if (!queue) return;
    // n is the set's unit count, not an index: 3, 4 and 5, so 12 units in all.
    for (int32_t n = FIRST_SET_UNITS; n < FIRST_SET_UNITS + SETS; ++n) {
        EnemyGroup* set = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
        if (!set) return;
        GroupFirstNAddMemberRPC::send(queue, set);
        for (int32_t m = 0; m < n; ++m) {
            const Bounds bounds = playfieldBounds();
            if (!buildUnit(set, m, (bounds.top - bounds.bottom) * 0.5f)) return;
        }
    }
}

bool WaveVerticalFences::buildUnit(EnemyGroup* set, int32_t m, float halfHeight) {
    EnemyGroup* unit = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!unit) return false;
    EnemyGroupAddMemberRPC::send(set, unit);
    NavigatorSetOrientationRPC::send(unit->navigator.get(), 0);
    NavigatorSetLoopModeRPC::send(unit->navigator.get(), kVerticalSweepLoop);
    NavGotoBezierCustom* sweep =
        createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, kVerticalSweepSpeed, false, kVerticalSweepBox[0],
                                                  kVerticalSweepBox[1], kVerticalSweepBox[2], kVerticalSweepBox[3],
                                                  kVerticalSweepArm);
        });
    if (!sweep) return false;
    NavigatorAppendCommandRPC::send(unit->navigator.get(), sweep);

    // The saucer and the sphere share this start, above the top edge and relative to the unit. At
    // a half-height of 500 it is about 575 up, and the saucer then settles at about 400.
    const Vector start(0.0f, scaled(halfHeight, kVerticalStartHeight), 0.0f);
    UfoSaucerChick* saucer =
        createInOrder(new UfoSaucerChick(), nullptr, [](UfoSaucerChick* u) { UfoSaucerChickConstructRPC::send(u); });
    if (!saucer) return false;
    EnemyGroupAddMemberRPC::send(unit, saucer);
    NavigatorSetOrientationRPC::send(saucer->navigator.get(), 0);
    NavigatorJumpToRPC::send(saucer->navigator.get(), start, 0.0f, unit);
    NavStatic* above =
        makeHold(Vector(0.0f, scaled(halfHeight, kVerticalSaucerHeight), 0.0f), kVerticalSaucerRate, unit);
    if (!above) return false;
    NavigatorAppendCommandRPC::send(saucer->navigator.get(), above);

    // The sphere's turn is drawn after it is registered, before its construct call.
    BarrierSphere* sphere = createInOrder(new BarrierSphere(), nullptr, [saucer](BarrierSphere* s) {
        const float turn = NetRole::getCurrent()->netRandom.getF(TWO_PI);
        BarrierSphereConstructRPC::send(s, saucer, 1.0f, 1.0f, 0.0f, turn);
    });
    if (!sphere) return false;
    EnemyGroupAddMemberRPC::send(unit, sphere);
    NavigatorJumpToRPC::send(sphere->navigator.get(), start, 0.0f, unit);
    // Lands between -0.8 and 0: a draw of 0.3 gives -0.5, or 250 below the unit at a half-height
    // of 500. The turn is drawn first from the same generator, so swapping the steps would change
    // both values for the same sequence.
    const float depth = -kVerticalSphereDepth + NetRole::getCurrent()->netRandom.getF(kVerticalSphereDepth);
    NavStatic* below = makeHold(Vector(0.0f, depth * halfHeight, 0.0f), kVerticalSphereRate, unit);
    if (!below) return false;
    NavigatorAppendCommandRPC::send(sphere->navigator.get(), below);

    // Unit 0 starts after 2 s and unit 4, the last of the biggest set, after 4 s. With 1 s on and
    // steps of 0.5 s, neighbours overlap for half a second: 2 to 3 s, then 2.5 to 3.5 s.
    const double delay = kVerticalFenceDelay + kVerticalFenceStep * m;
    Fence* fence = createInOrder(new Fence(), set, [&](Fence* f) {
        f->construct(saucer, sphere, kVerticalFenceInset, kVerticalFenceOn, kVerticalFenceOff, delay, 1.0f);
    });
    return fence != nullptr;
}
