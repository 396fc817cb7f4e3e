/*
 * Builds six spawners side by side, each with sixteen members that fall straight down its column.
 * A GroupDelay brings the spawners in one after another, and a shuffled table decides when each
 * starts to release. Spawners and members move by commands queued on their navigators, and a
 * member's queue ends with a kill command. The shuffle uses the shared random generator, so the
 * number and order of its draws must be the same on every peer.
 */
#include "game/wavescripts/WaveSpawnerRow.h"

#include <utility>

#include "engine/core/math/Vector.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupSpawner.h"
#include "game/enemies/GroupSpawnerRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/wavescripts/ShellWithPilot.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveSpawnerRow, CLASSID_WAVESPAWNERROW)
OQA_WAVE_CREATE_RECORD(WaveSpawnerRow, 0xd6fce135);

namespace {

// The row stands within half a second: one spawner at once, then one every 0.1 s.
constexpr double kRowFirstRelease = 0.0;
constexpr double kRowSeparation = 0.1;
// First delays are twice the start table's entries, shuffled by 32 swaps.
constexpr float kRowStartTable[WaveSpawnerRow::SPAWNERS] = {2, 3, 4, 5, 6, 7};
constexpr int32_t kRowSwaps = 32;
constexpr double kRowDelayFactor = 2.0;
// Bursts of four single releases 0.5 s apart, 12 s between bursts.
constexpr int32_t kRowBurst = 4;
// Four bursts of four use up the 16 members. The burst size equals kRowKindSize, so each burst is
// of a single kind; change one without the other and the kinds mix.
constexpr int32_t kRowPerRelease = 1;
constexpr double kRowPause = 12.0;
constexpr double kRowWithinBurst = 0.5;
// Spawners from -0.8 to 0.8 half-widths; they sink from 1.15 to 0.8
// half-heights, members fall to 1.15 below, all at 100 units per second.
constexpr double kRowSpan = 0.8;
constexpr double kRowAbove = 1.15;
// With a half-height of 300 a spawner sinks from 345 to 240, about one second at 100 units per
// second. That is well within the shortest first delay of 4 s.
constexpr double kRowStop = 0.8;
constexpr double kRowBelow = -1.15;
constexpr float kRowSpeed = 100.0f;
// Members 0-3 chicks, 4-7 chickens, 8-11 pilots, 12-15 shells.
constexpr int32_t kRowKindSize = 4;

float halfWidth() {
    const WaveScript::Bounds b = WaveScript::playfieldBounds();
    return (b.right - b.left) * 0.5f;
}

float halfHeight() {
    const WaveScript::Bounds b = WaveScript::playfieldBounds();
    return (b.top - b.bottom) * 0.5f;
}

// Integer division picks the kind: m = 6 gives 6 / 4 = 1, a chicken. The frame is the negated
// index, so chickens get -4 to -7, pilots -8 to -11 and shells -12 to -15, and no random draw is
// needed. Chicks ignore it.
Enemy* makeRowMember(int32_t m) {
    const int32_t frame = -m;
    switch (m / kRowKindSize) {
        case 0:
            return createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
        case 1:
            return createInOrder<Razizor>(
                new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
                [frame](Razizor* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        case 2:
            return createInOrder<RazizorPilot>(
                new RazizorPilot(), nullptr, [](RazizorPilot* r) { RazizorConstructRPC::send(r); },
                [frame](RazizorPilot* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_PILOT, frame);
                    RazizorSetFaceSkinRPC::send(r, Razizor::FACE_PILOT_HELMET);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        default:
            // makeShellWithPilot takes a function that yields the pilot's frame; here it returns
            // the fixed value.
            return makeShellWithPilot([frame] { return frame; });
    }
}

}  // namespace

WaveSpawnerRow::WaveSpawnerRow() : WaveScript(TEXT_WAVESPAWNERROW, 0, true) {}

void WaveSpawnerRow::local_createWave(ReceivedPacket*) {
    GroupDelay* release = createInOrder(new GroupDelay(), layer(LAYER_ENEMIES), [](GroupDelay* g) {
        // The shortest and longest separation are the same, so the gap between spawners is
        // constant.
        GroupDelayConstructRPC::send(g, kRowFirstRelease, kRowSeparation, kRowSeparation, 1, false);
    });
    if (!release) return;
    // A working copy, because the table itself is constant. Swapping only reorders it, so the
    // delays 4, 6, 8, 10, 12 and 14 s are each used exactly once.
    float starts[SPAWNERS];
    for (int32_t i = 0; i < SPAWNERS; ++i) starts[i] = kRowStartTable[i];
    NetRandom& random = NetRole::getCurrent()->netRandom;
    for (int32_t i = 0; i < kRowSwaps; ++i) {
        // Two separate statements fix which index is drawn first; as arguments of one call their
        // order would be unspecified. Equal indices swap an entry with itself, which changes
        // nothing but still uses up both draws.
        const int32_t a = random.getI(SPAWNERS);
        const int32_t b = random.getI(SPAWNERS);
        std::swap(starts[a], starts[b]);
    }
    for (int32_t p = 0; p < SPAWNERS; ++p) {
        const float x0 = WaveScript::scaled(halfWidth(), -kRowSpan);
        const float x1 = WaveScript::scaled(halfWidth(), kRowSpan);
        // Even spacing from edge to edge. With a half-width of 400, p = 1 gives -320 + 640 x 1/5 =
        // -192. The casts prevent an integer division that would yield 0 for all but the last, and
        // SPAWNERS must be at least 2.
        const float x = x0 + (x1 - x0) * (static_cast<float>(p) / static_cast<float>(SPAWNERS - 1));
        if (!buildSpawner(release, x, kRowDelayFactor * starts[p])) return;
    }
}

bool WaveSpawnerRow::buildSpawner(GroupDelay* release, float x, double firstDelay) {
    GroupSpawner* spawner = createInOrder(new GroupSpawner(), nullptr, [firstDelay](GroupSpawner* s) {
        GroupSpawnerConstructRPC::send(s, firstDelay, kRowPause, kRowWithinBurst, kRowBurst, kRowPerRelease);
    });
    if (!spawner) return false;
    GroupDelayAddMemberRPC::send(release, spawner);
    EnemySetLeaveAtWaveEndRPC::send(spawner);
    Navigator* navigator = spawner->navigator.get();
    NavigatorJumpToRPC::send(navigator, Vector(x, WaveScript::scaled(halfHeight(), kRowAbove), 0.0f), 0.0f, nullptr);
    // Same x as the jump, so the spawner sinks vertically.
    const Vector stop(x, WaveScript::scaled(halfHeight(), kRowStop), 0.0f);
    NavGotoPoint* sink = createInOrder(new NavGotoPoint(), nullptr, [&](NavGotoPoint* c) {
        NavGotoPointConstructRPC::send(c, kRowSpeed, false, stop);
    });
    if (!sink) return false;
    NavigatorAppendCommandRPC::send(navigator, sink);
    for (int32_t m = 0; m < MEMBERS; ++m) {
        Enemy* member = makeRowMember(m);
        if (!member) return false;
        GroupSpawnerAddMemberRPC::send(spawner, member);
        Navigator* own = member->navigator.get();
        NavigatorSetOrientationRPC::send(own, 0);
        // Again the spawner's x, which keeps the column straight. From the stop at 240 to -345 is
        // 585 units, just under 6 s.
        const Vector bottom(x, WaveScript::scaled(halfHeight(), kRowBelow), 0.0f);
        NavGotoPoint* fall = createInOrder(new NavGotoPoint(), nullptr, [&](NavGotoPoint* c) {
            NavGotoPointConstructRPC::send(c, kRowSpeed, false, bottom);
        });
        if (!fall) return false;
        NavigatorAppendCommandRPC::send(own, fall);
        // Queued behind the fall, so it takes effect only for members that get to the bottom. A
        // null result counts as a refusal, like the others.
        if (!appendKill(own)) return false;
    }
    return true;
}
