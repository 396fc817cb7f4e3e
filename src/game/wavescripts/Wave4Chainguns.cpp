/*
 * Sets up corner turrets and a frame of barrier segments along the four edges, while the scroll
 * direction swings from corner to corner. The intro marks a ring round the middle; creating the
 * wave then builds the turrets and after them the segments, stopping at the first object that is
 * refused. The scroll runs apart from this in the server's part of tick, with its own timer and
 * index. Sizes come from the play field at the time of the call.
 */
#include "game/wavescripts/Wave4Chainguns.h"

#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A1.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave4Chainguns, CLASSID_WAVE4CHAINGUNS)
OQA_WAVE_INTRO_RECORD(Wave4Chainguns, 0xf9ca22f8);
OQA_WAVE_CREATE_RECORD(Wave4Chainguns, 0x15bfd711);

namespace {

// The safe ring: 0.7 of half the screen's height.
constexpr double kBilliardsSafeRadius = 0.7 * 0.5;
// Turrets: bottom left, bottom right, top left, top right; stations 0.75
// half sizes out, reached in 4 s from half as far again, slowing.
constexpr float kBilliardsCornerX[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
// Read with kBilliardsCornerX at the same index, so the two tables must change together.
constexpr float kBilliardsCornerY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
constexpr double kBilliardsStation = 0.75;
// Multiplies the station: 1.5 * 0.75 = 1.125 half sizes out, so a turret's centre starts beyond
// the edge in both directions.
constexpr float kBilliardsStart = 1.5f;
constexpr float kBilliardsApproachRate = 0.25f;
constexpr int32_t kBilliardsApproachEasing = 3;
// Bursts of 3 eggs 0.25 s apart after 4 s of aiming; turrets 0 and 3 aim
// first at 4 s, 1 and 2 at 6 s.
constexpr int32_t kBilliardsBurst = 3;
constexpr double kBilliardsEarlyAim = 4.0;
constexpr double kBilliardsLateAim = 6.0;
constexpr double kBilliardsAcquireDelay = 4.0;
constexpr double kBilliardsShotSpacing = 0.25;
// Cushions: in 8 s from 1.3 half heights (rows) or 1.2 half widths (sides)
// out on the centre line with a 200-unit pull, to 0.9 half sizes out,
// spread over 0.55 half sizes either side of the middle.
constexpr float kBilliardsEntryRate = 0.125f;
constexpr double kBilliardsRowEntry = 1.3;
constexpr double kBilliardsSideEntry = 1.2;
constexpr double kBilliardsCushion = 0.9;
constexpr double kBilliardsSpread = 0.55;
constexpr float kBilliardsEntryPull = 200.0f;
// Segment kinds 1, 2, 3 (5A1, 5A2, 5A3) bend by 0, pi/8, pi/4.
constexpr int32_t kBilliardsRowKinds[6] = {1, 2, 3, 3, 2, 1};
// Both tables are symmetric, with the strongest bend in the middle. Their lengths, 6 and 4, belong
// with the divisors 5 and 3 used to spread the segments in local_createWave.
constexpr int32_t kBilliardsSideKinds[4] = {2, 3, 3, 2};

// The three segment classes are constructed with the same arguments but through different RPC
// types, so both the class and its RPC are parameters.
template <class Segment, class ConstructRPC>
Enemy* makeCushionSegment(OqaBase* enemies, float bend) {
    return createInOrder<Segment>(new Segment(), enemies,
                                  [bend](Segment* b) { ConstructRPC::send(b, nullptr, 1.0f, 1.0f, bend, 0.0f); });
}

}  // namespace

Wave4Chainguns::Wave4Chainguns() : WaveScript(TEXT_WAVE4CHAINGUNS) {}

// Gives the direction from the middle to a corner, going counterclockwise from the upper right.
// The signs passed to atan2 choose the quadrant: with half sizes 800 and 500, corner 0 is about 32
// degrees and corner 1 about 148. The mask wraps k, so 4 is corner 0 again.
float Wave4Chainguns::cornerAngle(int32_t k, float halfWidth, float halfHeight) {
    switch (k & 3) {
        case 0: return std::atan2(halfHeight, halfWidth);
        case 1: return std::atan2(halfHeight, -halfWidth);
        case 2: return std::atan2(-halfHeight, -halfWidth);
        default: return std::atan2(-halfHeight, halfWidth);
    }
}

void Wave4Chainguns::tick(double time, double delta) {
    Wave::tick(time, delta);
    serverOnly([&] {
        // Time is summed until stepInterval is reached; one tick makes at most one step, however
        // large delta is.
        stepTimer += delta;
        if (stepTimer < stepInterval) return;
        stepTimer = 0.0;
        // Moves on before the angle is worked out, so the first step uses the corner after the
        // starting index.
        directionIndex = (directionIndex + 1) % 4;
        // The corners of the field as it is now.
        PlayField* pf = PlayField::getCurrent();
        // The timer and index have already moved here, so a step that finds no play field is
        // skipped and not made up for.
        if (!pf) return;
        const Bounds bounds = playfieldBounds();
        const float halfWidth = (bounds.right - bounds.left) * 0.5f;
        const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
        pf->setScrollDirection(cornerAngle(directionIndex, halfWidth, halfHeight), SCROLL_SPEED);
    });
}

void Wave4Chainguns::local_showIntro() {
    Wave::local_showIntro();
    // Without a game or a screen there is nothing to mark.
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!PlayField::getCurrent() || !graphics) return;
    // The ring follows the screen and not the play field: a logical height of 1000 gives a radius
    // of 350.
    const float radius = static_cast<float>(graphics->logicalHeight * kBilliardsSafeRadius);
    WaveShowZoneMarkerRPC::send(this, Vector(0.0f, 0.0f, zoom * 0.0f), radius, true);
}

// Measures the field once and shares the half sizes among all the builders, so turrets and
// segments fit the same rectangle.
void Wave4Chainguns::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    for (int32_t j = 0; j < TURRETS; ++j)
        if (!buildTurret(enemies, j, halfWidth, halfHeight)) return;
    // Bottom (s = -1) and top rows: rise or drop from the centre line, fan out.
    const float rowSpread = scaled(halfWidth, kBilliardsSpread);
    // The sign s mirrors one set of formulas: -1 is the bottom row, 1 the top row.
    for (int32_t c = 0; c < 2; ++c) {
        const float s = static_cast<float>(2 * c - 1);
        const Vector start(0.0f, scaled(halfHeight, kBilliardsRowEntry * s), 0.0f);
        // Points towards the middle: at the bottom s is -1, which gives +200, up.
        const Vector startArm(0.0f, -kBilliardsEntryPull * s, 0.0f);
        const float y = scaled(halfHeight, kBilliardsCushion * s);
        for (int32_t i = 0; i < ROW_SEGMENTS; ++i) {
            // Dividing by 5 puts i = 0 and i = 5 exactly at the two ends. A spread of 440 gives
            // -440, -264, -88, 88, 264 and 440.
            const float x = -rowSpread + (rowSpread - -rowSpread) * static_cast<float>(i) / 5.0f;
            if (!buildSegment(enemies, kBilliardsRowKinds[i], start, startArm, Vector(x, y, 0.0f),
                              Vector(0.0f, -s, 0.0f)))
                return;
        }
    }
    // Left and right columns: in level with the middle, fan out.
    const float columnSpread = scaled(halfHeight, kBilliardsSpread);
    for (int32_t c = 0; c < 2; ++c) {
        const float s = static_cast<float>(2 * c - 1);
        const Vector start(scaled(halfWidth, kBilliardsSideEntry * s), 0.0f, 0.0f);
        // The same mirroring, now along x: the left column gets +200, to the right.
        const Vector startArm(-kBilliardsEntryPull * s, 0.0f, 0.0f);
        const float x = scaled(halfWidth, kBilliardsCushion * s);
        for (int32_t i = 0; i < COLUMN_SEGMENTS; ++i) {
            // Four places need three gaps: a spread of 300 gives -300, -100, 100 and 300.
            const float y = -columnSpread + (columnSpread - -columnSpread) * static_cast<float>(i) / 3.0f;
            if (!buildSegment(enemies, kBilliardsSideKinds[i], start, startArm, Vector(x, y, 0.0f),
                              Vector(-s, 0.0f, 0.0f)))
                return;
        }
    }
}

// Makes the turret, moves it to its starting point, then sends it to its station. False tells
// local_createWave to build nothing more.
bool Wave4Chainguns::buildTurret(OqaBase* enemies, int32_t j, float halfWidth, float halfHeight) {
    const float sx = kBilliardsCornerX[j];
    const float sy = kBilliardsCornerY[j];
    // Turrets 0 and 3 stand at opposite corners, so the pairs alternate diagonally. The early pair
    // starts to aim at 4 s, as long as the approach takes at 0.25 a second.
    const double firstAim = j == 0 || j == 3 ? kBilliardsEarlyAim : kBilliardsLateAim;
    const float heading = sy * HALF_PI;
    Chaingun* turret = createInOrder<Chaingun>(new Chaingun(), enemies, [firstAim, heading](Chaingun* c) {
        c->construct(kBilliardsBurst, firstAim, kBilliardsAcquireDelay, kBilliardsShotSpacing, heading);
    });
    if (!turret) return false;
    // With half sizes 800 and 500, turret 3 gets the station (600, 375) and starts at (900,
    // 562.5).
    const Vector station(scaled(halfWidth, sx * kBilliardsStation), scaled(halfHeight, sy * kBilliardsStation), 0.0f);
    Navigator* navigator = turret->navigator.get();
    // The jump must precede the approach, which otherwise would set out from wherever the new
    // turret stands.
    NavigatorJumpToRPC::send(navigator, station * kBilliardsStart, 0.0f, nullptr);
    NavGotoPoint* approach = createInOrder<NavGotoPoint>(
        new NavGotoPoint(), nullptr,
        [&station](NavGotoPoint* c) { NavGotoPointConstructRPC::send(c, kBilliardsApproachRate, true, station); },
        [](NavGotoPoint* c) { NavMoveSetCurveEasingRPC::send(c, kBilliardsApproachEasing); });
    if (!approach) return false;
    NavigatorAppendCommandRPC::send(navigator, approach);
    return true;
}

// All segments of one edge get the same start and arm, so they come in together and part on the
// way to their own places.
bool Wave4Chainguns::buildSegment(OqaBase* enemies, int32_t kind, const Vector& start, const Vector& startArm,
                                  const Vector& place, const Vector& placeArm) {
    // Any kind other than 1 or 2 falls through to the third class, so a new kind needs its own
    // branch.
    Enemy* segment = kind == 1   ? makeCushionSegment<Barrier5A1, Barrier5A1ConstructRPC>(enemies, 0.0f)
                     : kind == 2 ? makeCushionSegment<Barrier5A2, Barrier5A2ConstructRPC>(enemies, PI / 8.0f)
                                 : makeCushionSegment<Barrier5A3, Barrier5A3ConstructRPC>(enemies, QUARTER_PI);
    if (!segment) return false;
    EnemySetLeaveAtWaveEndRPC::send(segment);
    // No duration is set, so at 0.125 a second the curve takes its full 8 s to reach the place.
    NavGotoBezier* entry = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kBilliardsEntryRate, true); },
        [&](NavGotoBezier* c) {
            NavGotoBezierAddKnotRPC::send(c, start, startArm);
            NavGotoBezierAddKnotRPC::send(c, place, placeArm);
        });
    if (!entry) return false;
    NavigatorAppendCommandRPC::send(segment->navigator.get(), entry);
    return true;
}
