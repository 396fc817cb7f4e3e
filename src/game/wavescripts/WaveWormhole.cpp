#include "game/wavescripts/WaveWormhole.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavSpin.h"
#include "game/navigation/NavSpinRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveWormhole, CLASSID_WAVEWORMHOLE)
OQA_WAVE_INTRO_RECORD(WaveWormhole, 0xeb52e251);
OQA_WAVE_CREATE_RECORD(WaveWormhole, 0x52a42d0a);

namespace {

// The safe ring: an eighth of the screen height across its radius.
constexpr double kWormholeSafeRadius = 0.25 * 0.5;
// Enemies enter from 50 units (at the wave's zoom) beyond the field.
constexpr float kWormholeMargin = 50.0f;
// The centre: held still once, then flying on for ever at 25 units a
// second to points within a fifth of the half field round the middle, on
// 100-unit arms; it does not turn.
constexpr int32_t kWormholeLoopAfterHold = 2;
constexpr int32_t kWormholeCentreUpright = 0;
constexpr float kWormholeDriftSpeed = 25.0f;
constexpr float kWormholeDriftBox[4] = {-0.2f, 0.2f, 0.2f, -0.2f};
constexpr float kWormholeDriftArm = 100.0f;
// The ring: 32 columns round (the last on the first), row 0 on radius 300
// down to row 3 on 150; each knot circles 25 units a turn per 4 s, the
// phase half a turn apart from the top row to the bottom one.
constexpr float kWormholeWidth = 600.0f;
constexpr float kWormholeHeight = 200.0f;
constexpr float kWormholeInner = 150.0f;
constexpr float kWormholeOuter = 300.0f;
constexpr double kWormholeWobbleRate = static_cast<double>(HALF_PI);
constexpr float kWormholeWobble = 25.0f;
constexpr float kWormholeWobbleRows = PI;
constexpr float kWormholeSpin = 0.5f;
// Column 31 repeats column 0: no enemy there.
constexpr int32_t kWormholeFilledColumns = WaveWormhole::COLUMNS - 1;
// Enemies start upright and glide onto their knots along curve 6 over 4 s.
constexpr int32_t kWormholeGlideCurve = 6;
constexpr float kWormholeGlideRate = 0.25f;
// Barriers: full hit points and size, bent by -pi/16, turned a quarter turn.
constexpr float kWormholeBarrierBend = -PI / 16.0f;
constexpr float kWormholeBarrierTurn = HALF_PI;
// Birds lean with their heading.
constexpr int32_t kWormholeLean = 1;

}  // namespace

WaveWormhole::WaveWormhole() : WaveScript(TEXT_WAVEWORMHOLE) {}

void WaveWormhole::local_showIntro() {
    Wave::local_showIntro();
    // Without a game or a screen there is nothing to mark.
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!PlayField::getCurrent() || !graphics) return;
    const float radius = static_cast<float>(graphics->logicalHeight * kWormholeSafeRadius);
    WaveShowZoneMarkerRPC::send(this, Vector(0.0f, 0.0f, 0.0f), radius, true);
}

void WaveWormhole::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float m = zoom * kWormholeMargin;
    const RectF entry{bounds.left - m, bounds.top + m, bounds.right + m, bounds.bottom - m};
    DummyEnemy* centre = buildCentre(enemies);
    if (!centre) return;
    HelperGrid* ring = buildRing(enemies, centre);
    if (!ring) return;
    for (int32_t c = 0; c < kWormholeFilledColumns; ++c)
        for (int32_t r = 0; r < ROWS; ++r) {
            // Odd columns hold only their chick.
            if (c % 2 == 1 && r != 1) continue;
            if (!buildRingEnemy(enemies, ring, entry, c, r)) return;
        }
}

DummyEnemy* WaveWormhole::buildCentre(OqaBase* enemies) {
    DummyEnemy* centre = createInOrder(new DummyEnemy(), enemies, [](DummyEnemy* d) { EnemyConstructRPC::send(d); });
    if (!centre) return nullptr;
    Navigator* navigator = centre->navigator.get();
    NavigatorSetLoopModeRPC::send(navigator, kWormholeLoopAfterHold);
    NavigatorSetOrientationRPC::send(navigator, kWormholeCentreUpright);
    NavigatorJumpToRPC::send(navigator, Vector(0.0f, 0.0f, 0.0f), 0.0f, nullptr);
    NavGotoBezierCustom* drift =
        createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, kWormholeDriftSpeed, false, kWormholeDriftBox[0],
                                                  kWormholeDriftBox[1], kWormholeDriftBox[2], kWormholeDriftBox[3],
                                                  kWormholeDriftArm);
        });
    if (!drift) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, drift);
    return centre;
}

HelperGrid* WaveWormhole::buildRing(OqaBase* enemies, DummyEnemy* centre) {
    HelperGrid* ring = createInOrder<HelperGrid>(
        new HelperGrid(), enemies, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, kWormholeWidth, kWormholeHeight);
            HelperGridSetRadialGridRPC::send(g, kWormholeInner, kWormholeOuter);
            HelperGridSetKnotOrientationRPC::send(g, false, false);
            const MeshSkin::Pair even{1.0f, 1.0f};
            g->setWaveEffect(kWormholeWobbleRate, 0.0f, kWormholeWobble, 0.0f, kWormholeWobbleRows, even, even, even,
                             even);
            HelperGridRebuildRPC::send(g);
        });
    if (!ring) return nullptr;
    NavSpin* spin = createInOrder<NavSpin>(
        new NavSpin(), nullptr, [](NavSpin* s) { NavSpinConstructRPC::send(s, kWormholeSpin); },
        [centre](NavSpin* s) { NavSetAttachedFormationRPC::send(s, centre); });
    if (!spin) return nullptr;
    NavigatorAppendCommandRPC::send(ring->navigator.get(), spin);
    return ring;
}

bool WaveWormhole::buildRingEnemy(OqaBase* enemies, HelperGrid* ring, const RectF& entry, int32_t column,
                                  int32_t row) {
    // The knot round the ring's centre; the enemy comes from the far side.
    const Vector p = ring->getKnotPosition(column, row, nullptr, true);
    GroupFirstN* holder =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!holder) return false;
    const Vector start = Global::rayToRectEdge(entry, Vector(0.0f, 0.0f, 0.0f), std::atan2(p.y, p.x) + PI);
    Enemy* enemy = makeRingEnemy(column, row);
    if (!enemy) return false;
    GroupFirstNAddMemberRPC::send(holder, enemy);
    Navigator* navigator = enemy->navigator.get();
    NavigatorJumpToRPC::send(navigator, start, HALF_PI, nullptr);
    NavGlueToGrid* glide = createInOrder<NavGlueToGrid>(
        new NavGlueToGrid(), nullptr,
        [&](NavGlueToGrid* g) { NavGlueToGridConstructRPC::send(g, ring, column, row, false); },
        [](NavGlueToGrid* g) { NavSetInfluenceRPC::send(g, kWormholeGlideCurve, kWormholeGlideRate); });
    if (!glide) return false;
    NavigatorAppendCommandRPC::send(navigator, glide);
    return true;
}

Enemy* WaveWormhole::makeRingEnemy(int32_t column, int32_t row) {
    if (row == 0)
        return createInOrder<Barrier5A3>(
            new Barrier5A3(), nullptr,
            [](Barrier5A3* b) {
                Barrier5A3ConstructRPC::send(b, nullptr, 1.0f, 1.0f, kWormholeBarrierBend, kWormholeBarrierTurn);
            },
            [](Barrier5A3* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
    if (row == 1)
        return createInOrder<Chick>(
            new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); },
            [](Chick* c) { NavigatorSetOrientationRPC::send(c->navigator.get(), kWormholeLean); });
    return createInOrder<Razizor>(
        new Razizor(), nullptr, [](Razizor* z) { RazizorConstructRPC::send(z); },
        [column](Razizor* z) {
            RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, column);
            RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
            NavigatorSetOrientationRPC::send(z->navigator.get(), kWormholeLean);
        });
}
