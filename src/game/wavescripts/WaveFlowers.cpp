/*
 * Builds the whole wave up front in one call: local_createWave makes the shared petal path, then
 * an anchor and a frame per flower, and buildFlower queues the birds that refer to them. Motion is
 * layered: the anchor drifts, the frame takes over its place but not its turning, the chicks ride
 * the path relative to the frame, and the chickens settle on the anchor itself. Objects are
 * therefore created before whatever points at them. A null from a creation step ends the build
 * there, and nothing here removes what was already made.
 */
#include "game/wavescripts/WaveFlowers.h"

#include <cmath>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavPathPositionRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveFlowers, CLASSID_WAVEFLOWERS)
OQA_WAVE_CREATE_RECORD(WaveFlowers, 0x3b3a8cdf);

namespace {

// The loop: one turn in 16 s, headings turned a quarter back; petal tips
// 100 out, the notches between them 50, tangents 20 long.
constexpr float kFlowersLoopRate = 0.0625f;
constexpr float kFlowersHeadingOffset = -HALF_PI;
constexpr float kFlowersTipRadius = 100.0f;
constexpr float kFlowersNotchRadius = 50.0f;
constexpr float kFlowersTangent = 20.0f;
// Anchors: drop the jump once, then repeat the leg; legs at 25 units per
// second with 200-unit arms, to a box a quarter of the half width wide each
// side and 0.8 half heights tall from the centre line up.
constexpr int32_t kFlowersLoopAfterJump = 2;
constexpr float kFlowersLegSpeed = 25.0f;
constexpr float kFlowersLegArm = 200.0f;
constexpr float kFlowersBoxHalfWidth = 0.25f;
constexpr float kFlowersBoxTop = 0.8f;
// Birds fly in from 1.15 half heights up.
constexpr double kFlowersSpawnHeight = 1.15;
// Squads: the first chick 1 s after the squad starts, then one every 0.25 s.
constexpr double kFlowersSquadStart = 1.0;
// Sixteen chicks leave 15 gaps, so the last of a squad comes out 1 + 15 * 0.25 = 4.75 s after the
// squad starts.
constexpr double kFlowersChickSeparation = 0.25;
// Chicks blend onto the loop linearly over 2 s; the command ends after 6.
constexpr int32_t kFlowersChickBlendCurve = 1;
constexpr float kFlowersBlendRate = 0.5f;
constexpr double kFlowersChickHold = 6.0;
// Chickens: body frames 12, 16, 20, 24; eased in on the sine curve.
constexpr int32_t kFlowersFirstChickenFrame = 12;
constexpr int32_t kFlowersChickenFrameStep = 4;
constexpr int32_t kFlowersChickenBlendCurve = 6;

DummyEnemy* makeFlowersDummy(OqaBase* enemies) {
    return createInOrder(new DummyEnemy(), enemies, [](DummyEnemy* d) { EnemyConstructRPC::send(d); });
}

// The 1 is how many members may be out at once; the rest wait until the one before is gone.
GroupFirstN* makeFlowersQueue(OqaBase* enemies) {
    return createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
}

}  // namespace

WaveFlowers::WaveFlowers() : WaveScript(TEXT_WAVEFLOWERS) {}

void WaveFlowers::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    // Twelve knots round the centre, counter-clockwise, closed.
    HelperBezierPath* petals = createInOrder<HelperBezierPath>(
        new HelperBezierPath(), helpers,
        [](HelperBezierPath* p) { HelperBezierPathConstructRPC::send(p, 0, kFlowersLoopRate, kFlowersHeadingOffset); },
        [](HelperBezierPath* p) {
            // Even knots are petal tips and odd ones notches. Knot 0 lies at (100, 0) with tangent
            // (0, 20); knot 1, at 30 degrees, lies at about (43.3, 25) with tangent (-10, 17.3).
            // The tangent is a quarter turn ahead of the radius, which makes the loop run
            // counter-clockwise. The knot count must stay even, or two tips would meet where the
            // loop closes.
            for (int32_t i = 0; i < PETAL_KNOTS; ++i) {
                const float a = static_cast<float>(i) * TWO_PI / static_cast<float>(PETAL_KNOTS);
                const float r = i % 2 == 0 ? kFlowersTipRadius : kFlowersNotchRadius;
                HelperBezierPathAddKnotRPC::send(
                    p, Vector(r * std::cos(a), r * std::sin(a), 0.0f),
                    Vector(kFlowersTangent * std::cos(a + HALF_PI), kFlowersTangent * std::sin(a + HALF_PI), 0.0f));
            }
            // Closing joins the last knot to the first, so it has to follow the final knot.
            HelperBezierPathCloseLoopRPC::send(p);
        });
    if (!petals) return;
    // Both arrays are filled completely before a flower is built, since chicks are attached to
    // frames and chickens to anchors.
    DummyEnemy* anchors[FLOWERS] = {};
    DummyEnemy* frames[FLOWERS] = {};
    for (int32_t k = 0; k < FLOWERS; ++k) {
        // For a field 800 wide the three anchors start at x = -200, 0 and 200, on the centre line.
        const float x = -width / 4.0f + static_cast<float>(k) * width / 4.0f;
        if (!(anchors[k] = makeFlowersDummy(enemies))) return;
        Navigator* drift = anchors[k]->navigator.get();
        NavigatorSetLoopModeRPC::send(drift, kFlowersLoopAfterJump);
        NavigatorJumpToRPC::send(drift, Vector(x, 0.0f, 0.0f), 0.0f, nullptr);
        // The box in half-play-field units.
        const float boxX = x / (width / 2.0f);
        // The box goes in as left, top, right, bottom, in half-field units, while the jump above
        // takes plain field units. For k = 2, x is a quarter of the width, boxX is 0.5 and the box
        // spans 0.25 to 0.75.
        NavGotoBezierCustom* leg =
            createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [boxX](NavGotoBezierCustom* c) {
                NavGotoBezierCustomConstructRPC::send(c, kFlowersLegSpeed, false, boxX - kFlowersBoxHalfWidth,
                                                      kFlowersBoxTop, boxX + kFlowersBoxHalfWidth, 0.0f,
                                                      kFlowersLegArm);
            });
        if (!leg) return;
        NavigatorAppendCommandRPC::send(drift, leg);
        if (!(frames[k] = makeFlowersDummy(enemies))) return;
        Navigator* still = frames[k]->navigator.get();
        NavigatorSetOrientationRPC::send(still, 0);
        // A zero offset relative to the anchor puts the frame on top of it. The frame gets no
        // commands of its own, so it has no motion besides the anchor's.
        NavigatorJumpToRPC::send(still, Vector(), 0.0f, anchors[k]);
    }
    for (int32_t g = 0; g < FLOWERS; ++g)
        if (!buildFlower(enemies, petals, anchors[g], frames[g], g, width, height)) return;
}

// Fills two separate queues, one of chick squads and one of chickens, so a squad and a chicken of
// the same flower can be out together and neither queue waits for the other.
bool WaveFlowers::buildFlower(OqaBase* enemies, HelperBezierPath* petals, DummyEnemy* anchor, DummyEnemy* frame,
                              int32_t g, float width, float height) {
    // The left edge, the centre, the right edge.
    const Vector spawn(-width / 2.0f + static_cast<float>(g) * width / 2.0f,
                       static_cast<float>(kFlowersSpawnHeight * height / 2.0f), 0.0f);
    GroupFirstN* squads = makeFlowersQueue(enemies);
    if (!squads) return false;
    for (int32_t j = 0; j < SQUADS; ++j) {
        GroupDelay* squad = createInOrder(new GroupDelay(), nullptr, [](GroupDelay* d) {
            GroupDelayConstructRPC::send(d, kFlowersSquadStart, kFlowersChickSeparation, kFlowersChickSeparation, 1,
                                         false);
        });
        if (!squad) return false;
        // The squad goes into the queue before it has any chicks; the chicks are then added to the
        // squad and not to the queue, so the queue counts the squad as one member.
        GroupFirstNAddMemberRPC::send(squads, squad);
        for (int32_t m = 0; m < CHICKS_PER_SQUAD; ++m) {
            Chick* chick = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
            if (!chick) return false;
            GroupDelayAddMemberRPC::send(squad, chick);
            Navigator* navigator = chick->navigator.get();
            NavigatorJumpToRPC::send(navigator, spawn, 0.0f, nullptr);
            // m = 0 leads; each next a sixteenth of the loop behind.
            const float along = -static_cast<float>(m) / static_cast<float>(CHICKS_PER_SQUAD);
            // For m = 4 the offset is -4/16 = -0.25, a quarter of the loop behind the leader, or 4
            // s at one turn in 16 s.
            NavPathPosition* ride = createInOrder<NavPathPosition>(
                new NavPathPosition(), nullptr,
                [&](NavPathPosition* c) { NavPathPositionConstructRPC::send(c, petals, along); },
                [frame](NavPathPosition* c) {
                    // Attached to the frame and not to the anchor: otherwise the petals would
                    // swing round with the anchor's heading as it drifts.
                    NavSetAttachedFormationRPC::send(c, frame);
                    NavSetInfluenceRPC::send(c, kFlowersChickBlendCurve, kFlowersBlendRate);
                    NavSetDurationRPC::send(c, kFlowersChickHold);
                });
            if (!ride) return false;
            NavigatorAppendCommandRPC::send(navigator, ride);
        }
    }
    GroupFirstN* chickens = makeFlowersQueue(enemies);
    if (!chickens) return false;
    for (int32_t j = 0; j < CHICKENS; ++j) {
        Razizor* chicken = createInOrder(new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); });
        if (!chicken) return false;
        GroupFirstNAddMemberRPC::send(chickens, chicken);
        RazizorSetBodySkinRPC::send(chicken, Razizor::BODY_ZIGZAG,
                                    kFlowersFirstChickenFrame + kFlowersChickenFrameStep * j);
        RazizorSetLookModeRPC::send(chicken, Razizor::LOOK_AT_PLAYER);
        Navigator* navigator = chicken->navigator.get();
        NavigatorSetOrientationRPC::send(navigator, 1);
        // The start angle equals the one NavStatic holds below, so the chicken has no turn to make
        // while it blends from the spawn point to its place.
        NavigatorJumpToRPC::send(navigator, spawn, HALF_PI, nullptr);
        // The zero vector is an offset from the anchor, not the middle of the field, because the
        // command is attached to the anchor. At a rate of 0.5 the blend takes 2 s. No duration is
        // set here, unlike for the chicks.
        NavStatic* centre = createInOrder<NavStatic>(
            new NavStatic(), nullptr, [](NavStatic* c) { NavStaticConstructRPC::send(c, Vector(), HALF_PI); },
            [anchor](NavStatic* c) {
                NavSetInfluenceRPC::send(c, kFlowersChickenBlendCurve, kFlowersBlendRate);
                NavSetAttachedFormationRPC::send(c, anchor);
            });
        if (!centre) return false;
        NavigatorAppendCommandRPC::send(navigator, centre);
    }
    return true;
}
