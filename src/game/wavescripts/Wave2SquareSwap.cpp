/*
 * Builds two lattices whose outer enemies keep trading knots while the lattices turn. Both
 * lattices are made first, since an enemy's second station can lie on the other one; then every
 * knot but the empty ones gets an enemy that jumps to a random point above the field and receives
 * one or two glue commands to run in a loop. Once these are queued the navigators do all the
 * moving, and nothing here runs per frame. A null from any creation step ends the build at once,
 * without undoing what was made before it.
 */
#include "game/wavescripts/Wave2SquareSwap.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerChickRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave2SquareSwap, CLASSID_WAVE2SQUARESWAP)
OQA_WAVE_CREATE_RECORD(Wave2SquareSwap, 0x81d8af5b);

namespace {

// The lattices at 0.666 W either side, half way up the upper half; 300
// across, knots 50 apart.
constexpr double kSwapPlaceX = 0.666;
constexpr double kSwapPlaceY = 0.5;
constexpr float kSwapSize = 300.0f;
// Quarter turns held 4 s each, blended along (1 - cos(pi u)) / 2.
constexpr int32_t kSwapTurns = 4;
constexpr double kSwapTurnTime = 4.0;
constexpr int32_t kSwapEase = 6;
// The blend grows by this share per second, so 1 / 0.25 = 4 s to full. That equals kSwapTurnTime,
// so a turn is complete just as the next command takes over, and it leaves a 5-s station 1 s fully
// on its knot. With a shorter time and the same rate the move would be cut off before it arrives.
constexpr float kSwapTurnRate = 0.25f;
// Loop mode: the jump's hold is dropped once; the rest repeats.
constexpr int32_t kSwapLoop = 2;
// Enemies start 1.15 H up, across 2.2 W from 1.1 W left, heading up.
constexpr double kSwapStartSpread = 2.2;
constexpr double kSwapStartLeft = 1.1;
constexpr double kSwapStartUp = 1.15;
// Stations of 5 s, blended on in 4 s.
constexpr double kSwapStationTime = 5.0;
// The central block's bounds; its four corners stay empty.
constexpr int32_t kSwapInnerLow = 2;
// Equals KNOTS - 3. createEnemy finds the same block from knotsX and knotsY instead, so a change
// of KNOTS must move this bound too.
constexpr int32_t kSwapInnerHigh = 4;
// Chickens: frame v + 24 where v = column + 2 row is a multiple of 4.
constexpr int32_t kSwapChickenEvery = 4;
constexpr int32_t kSwapFrameBase = 24;
constexpr int32_t kSwapLean = 1;
constexpr int32_t kSwapSaucerOrientation = 0;
// Barriers: no anchor, full strength and size, bent pi/4.
constexpr float kSwapBarrierFactor = 1.0f;
constexpr float kSwapBarrierScale = 1.0f;
constexpr float kSwapBarrierBend = PI / 4.0f;

// Tests one index only. A knot is empty when both its column and its row pass: (2, 4) is, (2, 3)
// is not and takes a barrier.
bool isSwapEmpty(int32_t i) { return i == kSwapInnerLow || i == kSwapInnerHigh; }

// In the central 3 x 3 block.
bool isSwapInner(int32_t c, int32_t r) {
    return c >= kSwapInnerLow && c <= kSwapInnerHigh && r >= kSwapInnerLow && r <= kSwapInnerHigh;
}

}  // namespace

Wave2SquareSwap::Wave2SquareSwap() : WaveScript(TEXT_WAVE2SQUARESWAP) {}

void Wave2SquareSwap::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    HelperGrid* lattices[LATTICES] = {};
    for (int32_t q = 0; q < LATTICES; ++q) {
        lattices[q] = buildLattice(enemies, q, halfWidth, halfHeight);
        if (!lattices[q]) return;
    }
    // Each lattice gets 49 - 4 = 45 enemies. Every one takes a number from the shared random
    // stream, so the order of these loops has to be the same on all peers.
    for (int32_t q = 0; q < LATTICES; ++q)
        for (int32_t c = 0; c < KNOTS; ++c)
            for (int32_t r = 0; r < KNOTS; ++r) {
                if (isSwapEmpty(c) && isSwapEmpty(r)) continue;
                if (!buildKnot(enemies, lattices, q, c, r, halfWidth, halfHeight)) return;
            }
}

HelperGrid* Wave2SquareSwap::buildLattice(OqaBase* enemies, int32_t q, float halfWidth, float halfHeight) {
    // -1 for lattice 0 and +1 for lattice 1; it sets both the side and the sense of the turn. With
    // halfWidth 600 the centres are at x = -399.6 and 399.6.
    const double s = 2 * q - 1;
    const Vector place(static_cast<float>(kSwapPlaceX * halfWidth * s), static_cast<float>(kSwapPlaceY * halfHeight),
                       0.0f);
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), enemies, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, KNOTS, KNOTS, kSwapSize, kSwapSize);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            HelperGridRebuildRPC::send(g);
        });
    if (!lattice) return nullptr;
    Navigator* navigator = lattice->navigator.get();
    NavigatorJumpToRPC::send(navigator, place, 0.0f, nullptr);
    NavigatorSetLoopModeRPC::send(navigator, kSwapLoop);
    // L[0] turns counter-clockwise, L[1] clockwise.
    for (int32_t i = 0; i < kSwapTurns; ++i) {
        // For lattice 0 the angles are 0, 90, 180 and 270 degrees, for lattice 1 the same with a
        // minus sign. The first equals the angle of the jump, which gives the still first 4 s.
        const auto angle = static_cast<float>(-s * i * HALF_PI);
        NavStatic* turn = createInOrder<NavStatic>(
            new NavStatic(), nullptr, [&](NavStatic* t) { NavStaticConstructRPC::send(t, place, angle); },
            [](NavStatic* t) {
                NavSetDurationRPC::send(t, kSwapTurnTime);
                NavSetInfluenceRPC::send(t, kSwapEase, kSwapTurnRate);
            });
        if (!turn) return nullptr;
        NavigatorAppendCommandRPC::send(navigator, turn);
    }
    return lattice;
}

bool Wave2SquareSwap::buildKnot(OqaBase* enemies, HelperGrid* const lattices[LATTICES], int32_t q, int32_t c, int32_t r,
                                float halfWidth, float halfHeight) {
    Enemy* enemy = createEnemy(c, r, KNOTS, KNOTS);
    if (!enemy) return false;
    enemies->addChild(enemy);
    Navigator* navigator = enemy->navigator.get();
    // With halfWidth 600 the draw spans 1320 units, and taking off 660 puts x between -660 and
    // 660, a little past both side edges.
    const float x = NetRole::getCurrent()->netRandom.getF(static_cast<float>(kSwapStartSpread * halfWidth)) -
                    static_cast<float>(kSwapStartLeft * halfWidth);
    NavigatorJumpToRPC::send(navigator, Vector(x, static_cast<float>(kSwapStartUp * halfHeight), 0.0f), HALF_PI,
                             nullptr);
    NavigatorSetLoopModeRPC::send(navigator, kSwapLoop);
    auto station = [navigator](HelperGrid* lattice, int32_t column, int32_t row) {
        NavGlueToGrid* glue = createInOrder<NavGlueToGrid>(
            new NavGlueToGrid(), nullptr,
            [&](NavGlueToGrid* g) { NavGlueToGridConstructRPC::send(g, lattice, column, row, false); },
            [](NavGlueToGrid* g) {
                NavSetInfluenceRPC::send(g, kSwapEase, kSwapTurnRate);
                NavSetDurationRPC::send(g, kSwapStationTime);
            });
        if (!glue) return false;
        NavigatorAppendCommandRPC::send(navigator, glue);
        return true;
    };
    if (!station(lattices[q], c, r)) return false;
    // Barriers and the saucer get one station only; with nothing to alternate with, the loop keeps
    // them on their knot.
    if (isSwapInner(c, r)) return true;
    // Even c + r: the same knot of the other lattice; odd: mirrored across the
    // diagonal.
    if ((c + r) % 2 == 0) return station(lattices[1 - q], c, r);
    // Both kinds of exchange are mutual, so no two enemies are sent to one knot at the same
    // station. An odd sum means c and r differ, so the mirrored knot is another one: (1, 0) and
    // (0, 1) trade. The central block is symmetric, so an outer knot mirrors to an outer knot.
    return station(lattices[q], r, c);
}

Enemy* Wave2SquareSwap::createEnemy(int32_t column, int32_t row, int32_t knotsX, int32_t knotsY) {
    const bool bOuter = column < 2 || row < 2 || column >= knotsX - 2 || row >= knotsY - 2;
    if (bOuter) {
        const int32_t v = column + 2 * row;
        // 2 * row is even, so only even columns qualify, and the rows shift by one between such
        // columns: column 0 takes rows 0, 2, 4 and 6, column 2 rows 1 and 5. That makes 11
        // chickens and 29 chicks a lattice.
        if (v % kSwapChickenEvery == 0)
            return createInOrder<Razizor>(
                new Razizor(), nullptr, [](Razizor* z) { RazizorConstructRPC::send(z); },
                [v](Razizor* z) {
                    RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, v + kSwapFrameBase);
                    RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
                    NavigatorSetOrientationRPC::send(z->navigator.get(), kSwapLean);
                });
        return createInOrder<Chick>(
            new Chick(), nullptr, [](Chick* z) { ChickConstructRPC::send(z); },
            [](Chick* z) { NavigatorSetOrientationRPC::send(z->navigator.get(), kSwapLean); });
    }
    if (column == knotsX / 2 && row == knotsY / 2)
        return createInOrder<UfoSaucerChick>(
            new UfoSaucerChick(), nullptr, [](UfoSaucerChick* z) { UfoSaucerChickConstructRPC::send(z); },
            [](UfoSaucerChick* z) { NavigatorSetOrientationRPC::send(z->navigator.get(), kSwapSaucerOrientation); });
    // Across the middle row the two side walls face in; otherwise the top
    // wall straight, the bottom one turned round.
    float offset = 0.0f;
    // The caller must leave out the block's corners, as they would get a barrier here too. What
    // remains is (2, 3) with a quarter turn, (4, 3) with minus a quarter, (3, 2) with none and (3,
    // 4) with half a turn.
    if (row == knotsY / 2)
        offset = column == 2 ? HALF_PI : -HALF_PI;
    else
        offset = row == 2 ? 0.0f : PI;
    return createInOrder<Barrier5A2>(
        new Barrier5A2(), nullptr,
        [offset](Barrier5A2* b) {
            Barrier5A2ConstructRPC::send(b, nullptr, kSwapBarrierFactor, kSwapBarrierScale, kSwapBarrierBend, offset);
        },
        [](Barrier5A2* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
}
