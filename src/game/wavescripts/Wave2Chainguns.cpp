/*
 * Builds a wave as a chain of attachments: a dropping carrier, on it the turrets and the ring
 * centres, and on each turning centre the barrier segments. Moving the carrier therefore moves
 * what has settled on it, and spinning a centre carries its segments round. local_createWave walks
 * the turrets and calls buildRing for each ring, which calls buildSegment for each place. A
 * refused object ends the whole build through null or false, so nothing after it is created.
 * Places scale with the playfield's half width and half height, while the ring radii are fixed.
 */
#include "game/wavescripts/Wave2Chainguns.h"

#include <cmath>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/ChaingunRPCs.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavSpin.h"
#include "game/navigation/NavSpinRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave2Chainguns, CLASSID_WAVE2CHAINGUNS)
OQA_WAVE_CREATE_RECORD(Wave2Chainguns, 0x73a5e20f);

namespace {

// The carrier never turns; its drop leaves pulled down by 1.15 / 3 of a
// half-height and arrives straight down at half a half-height up.
constexpr int32_t kHeavyMetalCarrierFixed = 0;
constexpr double kHeavyMetalCarrierPull = -1.15;
constexpr float kHeavyMetalCarrierRest = 0.5f;
constexpr float kHeavyMetalCarrierArrival = -1.0f;
constexpr float kHeavyMetalDropSpeed = 1.0f;
// Turrets stand half a half-width out; bursts of three eggs 0.25 s apart,
// 2 s of aiming, turret g first after g + 1 s, barrels down.
constexpr double kHeavyMetalTurretOut = 0.5;
constexpr int32_t kHeavyMetalBurst = 3;
constexpr double kHeavyMetalAim = 2.0;
constexpr double kHeavyMetalShotGap = 0.25;
// Rings from k / 2: 8 + 4 segments, radius 100 + 75 and bend pi/4 less
// 3pi/16 per step; a tenth of a radian a second.
constexpr float kHeavyMetalRingSegments = 4.0f;
constexpr int32_t kHeavyMetalRingFirstSegments = 8;
constexpr float kHeavyMetalRingRadiusStep = 75.0f;
constexpr float kHeavyMetalRingFirstRadius = 100.0f;
constexpr float kHeavyMetalRingBendStep = -0.58904862f;
constexpr float kHeavyMetalRingFirstBend = 0.78539819f;
constexpr double kHeavyMetalRingTurnRate = 0.1;
// Segments one at a time, 0.1 s apart, from a tenth beyond the side edge;
// a 4-s blend along 1 - (1 - t)^2 onto the place.
constexpr double kHeavyMetalRingRelease = 0.1;
constexpr double kHeavyMetalSegmentStartOut = 1.1;
constexpr int32_t kHeavyMetalSegmentBlendCurve = 3;
constexpr float kHeavyMetalSegmentBlendRate = 0.25f;

// The segment kind of ring k, full size and strength, unanchored.
Enemy* makeHeavyMetalSegment(int32_t k, float bend) {
    // Ring 2 and any higher k take the default kind. Each branch sends leave-at-wave-end in its
    // setup step; a new kind needs it too, or its segments would not go with the others.
    switch (k) {
        case 0:
            return createInOrder<Barrier5A1>(
                new Barrier5A1(), nullptr,
                [bend](Barrier5A1* b) { Barrier5A1ConstructRPC::send(b, nullptr, 1.0f, 1.0f, bend, 0.0f); },
                [](Barrier5A1* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
        case 1:
            return createInOrder<Barrier5A2>(
                new Barrier5A2(), nullptr,
                [bend](Barrier5A2* b) { Barrier5A2ConstructRPC::send(b, nullptr, 1.0f, 1.0f, bend, 0.0f); },
                [](Barrier5A2* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
        default:
            return createInOrder<Barrier5A3>(
                new Barrier5A3(), nullptr,
                [bend](Barrier5A3* b) { Barrier5A3ConstructRPC::send(b, nullptr, 1.0f, 1.0f, bend, 0.0f); },
                [](Barrier5A3* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
    }
}

}  // namespace

Wave2Chainguns::Wave2Chainguns() : WaveScript(TEXT_WAVE2CHAINGUNS) {}

DummyEnemy* Wave2Chainguns::buildCarrier(OqaBase* enemies, float halfHeight, float speed) {
    DummyEnemy* carrier = createInOrder(new DummyEnemy(), enemies, [](DummyEnemy* d) { EnemyConstructRPC::send(d); });
    if (!carrier) return nullptr;
    Navigator* navigator = carrier->navigator.get();
    // Turret and ring places are offsets on the carrier, so a carrier that turned with its
    // downward heading would swing them out of their side-by-side line.
    NavigatorSetOrientationRPC::send(navigator, kHeavyMetalCarrierFixed);
    NavGotoBezier* drop = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [speed](NavGotoBezier* c) { NavMoveConstructRPC::send(c, speed, true); },
        [halfHeight](NavGotoBezier* c) {
            // With a half height of 300 the curve starts at y = 600, is pulled by -1.15 * 300 / 3
            // = -115 and ends at 0.5 * 300 = 150.
            const auto pull = static_cast<float>(kHeavyMetalCarrierPull * halfHeight / 3.0);
            NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, halfHeight + halfHeight, 0.0f), Vector(0.0f, pull, 0.0f));
            // The last tangent is one unit long: it gives the direction of arrival and hardly
            // bends the curve.
            NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, kHeavyMetalCarrierRest * halfHeight, 0.0f),
                                          Vector(0.0f, kHeavyMetalCarrierArrival, 0.0f));
        });
    if (!drop) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, drop);
    return carrier;
}

void Wave2Chainguns::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    // Speed counts whole curves per second, so 1.0 makes the drop last 1 s and 0.5 would make it
    // last 2 s.
    DummyEnemy* carrier = buildCarrier(enemies, halfHeight, kHeavyMetalDropSpeed);
    if (!carrier) return;
    for (int32_t g = 0; g < TURRETS; ++g) {
        // Turret 0 stands on the right and starts after 1 s, turret 1 on the left after 2 s, so
        // their first bursts do not fall together.
        const double s = g == 0 ? 1.0 : -1.0;
        const auto x = static_cast<float>(s * kHeavyMetalTurretOut * halfWidth);
        const double firstTarget = g + 1.0;
        Chaingun* turret = createInOrder(new Chaingun(), enemies, [firstTarget](Chaingun* c) {
            ChaingunConstructRPC::send(c, firstTarget, kHeavyMetalAim, kHeavyMetalShotGap, kHeavyMetalBurst, -HALF_PI);
        });
        if (!turret) return;
        NavigatorJumpToRPC::send(turret->navigator.get(), Vector(x, 0.0f, 0.0f), 0.0f, carrier);
        // A turret's rings are built before the next turret is made, and a false here stops both
        // loops.
        for (int32_t k = 0; k < RINGS; ++k)
            if (!buildRing(enemies, carrier, x, k, halfWidth)) return;
    }
}

bool Wave2Chainguns::buildRing(OqaBase* enemies, DummyEnemy* carrier, float x, int32_t k, float halfWidth) {
    // Rings grow by half steps: k = 0, 1, 2 gives step 0, 0.5, 1 and so 8, 10, 12 segments. The
    // cast cuts off fractions, so an odd number of segments per step would lose half a segment on
    // the middle ring.
    const float step = static_cast<float>(k) * 0.5f;
    const auto n =
        static_cast<int32_t>(step * kHeavyMetalRingSegments + static_cast<float>(kHeavyMetalRingFirstSegments));
    // The middle ring turns the other way.
    const double t = k == 1 ? -1.0 : 1.0;
    DummyEnemy* centre = createInOrder(new DummyEnemy(), enemies, [](DummyEnemy* d) { EnemyConstructRPC::send(d); });
    if (!centre) return false;
    // The centre shares the turret's offset but is an enemy of its own, so the ring can turn
    // without turning the turret.
    NavigatorJumpToRPC::send(centre->navigator.get(), Vector(x, 0.0f, 0.0f), 0.0f, carrier);
    // At 0.1 radians a second a full turn takes 2 pi / 0.1, about 63 s.
    const auto rate = static_cast<float>(t * kHeavyMetalRingTurnRate);
    // The spin is attached to the carrier just as the jump was, so the centre goes along with the
    // drop while it turns.
    NavSpin* spin = createInOrder<NavSpin>(
        new NavSpin(), nullptr, [rate](NavSpin* c) { NavSpinConstructRPC::send(c, rate); },
        [carrier](NavSpin* c) { NavSetAttachedFormationRPC::send(c, carrier); });
    if (!spin) return false;
    NavigatorAppendCommandRPC::send(centre->navigator.get(), spin);
    // Each ring has its own release group, so the rings fill side by side instead of queueing
    // behind one another: at 0.1 s a segment, ring 0 takes about 0.8 s and ring 2 about 1.2 s.
    GroupDelay* group = createInOrder(new GroupDelay(), enemies, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, kHeavyMetalRingRelease, kHeavyMetalRingRelease, 1, false);
    });
    if (!group) return false;
    for (int32_t i = 0; i < n; ++i)
        if (!buildSegment(group, centre, k, i, n, halfWidth)) return false;
    return true;
}

bool Wave2Chainguns::buildSegment(GroupDelay* group, DummyEnemy* centre, int32_t k, int32_t i, int32_t n,
                                  float halfWidth) {
    const float step = static_cast<float>(k) * 0.5f;
    // For k = 0, 1, 2 the radius is 100, 137.5, 175 and the bend pi/4, 5pi/32, pi/16: the wider
    // the ring, the flatter its segments. The step must match the one in buildRing, which sets the
    // segment count.
    const float radius = step * kHeavyMetalRingRadiusStep + kHeavyMetalRingFirstRadius;
    const float bend = step * kHeavyMetalRingBendStep + kHeavyMetalRingFirstBend;
    const double t = k == 1 ? -1.0 : 1.0;
    Enemy* segment = makeHeavyMetalSegment(k, bend);
    if (!segment) return false;
    GroupDelayAddMemberRPC::send(group, segment);
    Navigator* navigator = segment->navigator.get();
    // No formation is given, so the start is a place on the field and does not depend on the
    // turret. With a half width of 400, rings 0 and 2 begin at x = 440 and ring 1 at x = -440.
    NavigatorJumpToRPC::send(navigator,
                             Vector(static_cast<float>(t * kHeavyMetalSegmentStartOut * halfWidth), 0.0f, 0.0f),
                             static_cast<float>(t) * HALF_PI, nullptr);
    // Both operands are cast first, since the integer i / n would be 0 for every segment. On ring
    // 0, i = 2 gives 2 / 8 * 2 pi = pi / 2, straight above the centre; the same angle also turns
    // the segment to match its place on the circle.
    const float a = static_cast<float>(i) / static_cast<float>(n) * TWO_PI;
    NavStatic* place = createInOrder<NavStatic>(
        new NavStatic(), nullptr,
        [&](NavStatic* c) {
            NavStaticConstructRPC::send(c, Vector(radius * std::cos(a), radius * std::sin(a), 0.0f), a);
        },
        [centre](NavStatic* c) {
            NavSetAttachedFormationRPC::send(c, centre);
            // The blend is quick at first and slow at the end: after 1 of the 4 s its share is 1 -
            // 0.75 * 0.75 = 0.4375, after 2 s it is 0.75.
            NavSetInfluenceRPC::send(c, kHeavyMetalSegmentBlendCurve, kHeavyMetalSegmentBlendRate);
        });
    if (!place) return false;
    NavigatorAppendCommandRPC::send(navigator, place);
    return true;
}
