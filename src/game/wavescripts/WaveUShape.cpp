/*
 * Steers the birds by moving the lattices they are glued to. local_createWave makes a queue of
 * flights and gives each flight a flock for its birds; buildRibbon then adds a lattice to the
 * flight, puts the arch on that lattice's navigator and glues one bird to each knot. Objects are
 * made and attached from the outside in, and the first one that comes back null ends the build,
 * leaving what was already made in place. local_showIntro works apart from this and only sends the
 * marker.
 */
#include "game/wavescripts/WaveUShape.h"

#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezierOffset.h"
#include "game/navigation/NavGotoBezierOffsetRPCs.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveUShape, CLASSID_WAVEUSHAPE)
OQA_WAVE_INTRO_RECORD(WaveUShape, 0xe729ddca);
OQA_WAVE_CREATE_RECORD(WaveUShape, 0x03833323);

namespace {

// The safe ring: on the midline nine tenths of the way down, a quarter of
// the screen width wide.
constexpr double kUShapeRingDrop = -0.9 * 0.5;
constexpr int32_t kUShapeRingWidthDivisor = 4;
// Ribbons of 12 x 2 knots, 550 by 100.
constexpr float kUShapeRibbonWidth = 550.0f;
constexpr float kUShapeRibbonHeight = 100.0f;
// An arch in 24 s, eased, the lattice centred along it.
constexpr float kUShapeArchRate = 0.0416667f;
constexpr int32_t kUShapeEasing = 11;
constexpr int32_t kUShapeOffCenterCurve = 1;
constexpr float kUShapeOffCenter = 0.5f;
// Arch feet 0.75 half-widths out; the rise from 2.2 times 1.15 half-heights
// down, through 1.15 down, to the crest half a half-height up.
constexpr double kUShapeFootX = 0.75;
constexpr double kUShapeBelow = 1.15;
constexpr double kUShapeDeep = 2.2;
constexpr double kUShapeCrest = 0.5;
constexpr float kUShapeTangent = 200.0f;
constexpr float kUShapeTail = 1.0f;
// Flight i puts a chicken where column plus row divides by 4 - i.
constexpr int32_t kUShapeFirstDivisor = 4;

EnemyGroup* makeUShapeGroup() {
    return createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
}

}  // namespace

WaveUShape::WaveUShape() : WaveScript(TEXT_WAVEUSHAPE, 0, true) {}

void WaveUShape::local_showIntro() {
    Wave::local_showIntro();
    // Without a game or a screen there is nothing to mark.
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!PlayField::getCurrent() || !graphics) return;
    // Only the height follows the wave's zoom; the radius stays in logical screen units. With a
    // screen 1000 high and a zoom of 1, y is 1000 * -0.45 = -450.
    const float y = static_cast<float>(graphics->logicalHeight * kUShapeRingDrop) * zoom;
    const float radius = static_cast<float>(graphics->logicalWidth / kUShapeRingWidthDivisor);
    WaveShowZoneMarkerRPC::send(this, Vector(0.0f, y, 0.0f), radius, true);
}

void WaveUShape::local_createWave(ReceivedPacket*) {
    // One flight out at a time.
    GroupFirstN* queue = createInOrder(new GroupFirstN(), layer(LAYER_ENEMIES),
                                       [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!queue) return;
    for (int32_t i = 0; i < FLIGHTS; ++i) {
        EnemyGroup* flight = makeUShapeGroup();
        if (!flight) return;
        // The flight joins the queue before it has members, so a refusal further down leaves it in
        // the queue only partly filled.
        GroupFirstNAddMemberRPC::send(queue, flight);
        // One flock takes the birds of both ribbons, 48 in all, while the lattices go straight
        // into the flight; that keeps the flock to birds alone.
        EnemyGroup* flock = makeUShapeGroup();
        if (!flock) return;
        EnemyGroupAddMemberRPC::send(flight, flock);
        for (int32_t j = 0; j < 2; ++j) {
            // The field as it is at each ribbon's build.
            const Bounds bounds = playfieldBounds();
            const float halfWidth = (bounds.right - bounds.left) * 0.5f;
            const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
            if (!buildRibbon(flight, flock, i, j, halfWidth, halfHeight)) return;
        }
    }
}

bool WaveUShape::buildRibbon(EnemyGroup* flight, EnemyGroup* flock, int32_t i, int32_t j, float halfWidth,
                             float halfHeight) {
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), nullptr, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [flock](HelperGrid* g) {
            // The size goes ahead of the rebuild, which would otherwise run before the 12 x 2
            // layout was set.
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, kUShapeRibbonWidth, kUShapeRibbonHeight);
            HelperGridRebuildRPC::send(g);
            HelperGridBindToGroupRPC::send(g, flock);
        });
    if (!lattice) return false;
    EnemyGroupAddMemberRPC::send(flight, lattice);
    Navigator* navigator = lattice->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, 0);
    // e: the side the ribbon rises on (-1 left, +1 right); it dives out on the other.
    const double e = 2 * j - 1;
    // The opposite sign of e: ribbon 0 gets e = -1 and back = 1, ribbon 1 the reverse, so the two
    // arches mirror each other and cross at x = 0.
    const double back = 1 - 2 * j;
    const float riseX = static_cast<float>(halfWidth * (kUShapeFootX * e));
    const float diveX = static_cast<float>(halfWidth * (kUShapeFootX * back));
    const float below = static_cast<float>(-(kUShapeBelow * halfHeight));
    // Built on the same product as below, so it lies 2.2 times as deep. For a half-height of 500,
    // below is -575, deep -1265 and crest 250.
    const float deep = static_cast<float>(-kUShapeDeep * (kUShapeBelow * halfHeight));
    const float crest = static_cast<float>(halfHeight * kUShapeCrest);
    // Each row is a place and its tangent, in flying order. The crest tangent points to the dive
    // side, and the end rows keep a vertical tangent of length 1, which gives the path a direction
    // there without much pull.
    const Vector knots[ARCH_KNOTS][2] = {
        {{riseX, deep, 0.0f}, {0.0f, kUShapeTail, 0.0f}},
        {{riseX, below, 0.0f}, {0.0f, kUShapeTangent, 0.0f}},
        {{0.0f, crest, 0.0f}, {static_cast<float>(kUShapeTangent * back), 0.0f, 0.0f}},
        {{diveX, below, 0.0f}, {0.0f, -kUShapeTangent, 0.0f}},
        {{diveX, deep, 0.0f}, {0.0f, -kUShapeTail, 0.0f}},
    };
    NavGotoBezierOffset* arch = createInOrder<NavGotoBezierOffset>(
        new NavGotoBezierOffset(), nullptr,
        [](NavGotoBezierOffset* c) { NavMoveConstructRPC::send(c, kUShapeArchRate, true); },
        [&](NavGotoBezierOffset* c) {
            NavGotoBezierOffsetSetOffCenterRPC::send(c, kUShapeOffCenter, kUShapeOffCenter, kUShapeOffCenterCurve);
            for (const auto& knot : knots) NavGotoBezierAddKnotRPC::send(c, knot[0], knot[1]);
            NavMoveSetCurveEasingRPC::send(c, kUShapeEasing);
        });
    if (!arch) return false;
    // The kill goes in after the arch, so it comes up only when the lattice is deep below the
    // field; the other order would end the lattice before it flew.
    NavigatorAppendCommandRPC::send(navigator, arch);
    if (!appendKill(navigator)) return false;
    // Gives 4, 3 and 2 for the three flights, hence 6, 8 and 12 chickens among the 24 birds of a
    // ribbon. In flight 0 they sit at columns 0, 4 and 8 of row 0 and 3, 7 and 11 of row 1.
    // FLIGHTS must stay at 4 or below, since a fifth flight would make the divisor 0.
    const int32_t divisor = kUShapeFirstDivisor - i;
    for (int32_t c = 0; c < COLUMNS; ++c)
        for (int32_t r = 0; r < ROWS; ++r) {
            Enemy* bird = nullptr;
            if ((c + r) % divisor == 0) {
                bird = createInOrder<Razizor>(
                    new Razizor(), nullptr, [](Razizor* z) { RazizorConstructRPC::send(z); },
                    [](Razizor* z) {
                        RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, 0);
                        RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
                    });
            } else {
                bird = createInOrder(new Chick(), nullptr, [](Chick* z) { ChickConstructRPC::send(z); });
            }
            if (!bird) return false;
            EnemyGroupAddMemberRPC::send(flock, bird);
            NavGlueToGrid* glue = createInOrder<NavGlueToGrid>(new NavGlueToGrid(), nullptr, [&](NavGlueToGrid* g) {
                NavGlueToGridConstructRPC::send(g, lattice, c, r, false);
            });
            if (!glue) return false;
            NavigatorAppendCommandRPC::send(bird->navigator.get(), glue);
        }
    return true;
}
