#include "game/wavescripts/WaveSafeboxFinal.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Fence.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Safebox.h"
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

OQA_IMPLEMENT_WAVE_SCRIPT(WaveSafeboxFinal, CLASSID_WAVESAFEBOXFINAL)
OQA_WAVE_INTRO_RECORD(WaveSafeboxFinal, 0xe8a353b6);
OQA_WAVE_CREATE_RECORD(WaveSafeboxFinal, 0x6222908f);

namespace {

// The safe ring: an eighth of the screen height across its radius.
constexpr double kStockSafeRadius = 0.25 * 0.5;
// Enemies enter from 50 units (at the wave's zoom) beyond the field.
constexpr float kStockMargin = 50.0f;
// The centre: held still once, then flying on for ever at 25 units a
// second to points within a fifth of the half field round the middle, on
// 100-unit arms; it does not turn.
constexpr int32_t kStockLoopAfterHold = 2;
constexpr int32_t kStockCentreUpright = 0;
constexpr float kStockDriftSpeed = 25.0f;
constexpr float kStockDriftBox[4] = {-0.2f, 0.2f, 0.2f, -0.2f};
constexpr float kStockDriftArm = 100.0f;
// The ring: 12 columns round (the last on the first), row 0 on radius 250
// down to row 2 on 150; each knot circles 25 units a turn per 4 s, the
// inner circle half a turn behind the outer one; the ring turns 0.5 rad/s.
constexpr float kStockWidth = 600.0f;
constexpr float kStockHeight = 200.0f;
constexpr float kStockInner = 150.0f;
constexpr float kStockOuter = 250.0f;
constexpr double kStockWobbleRate = static_cast<double>(HALF_PI);
constexpr float kStockWobble = 25.0f;
constexpr float kStockWobbleRows = PI;
constexpr float kStockSpin = 0.5f;
constexpr int32_t kStockFilledColumns = WaveSafeboxFinal::COLUMNS - 1;
// Safes on the middle circle in every third column.
constexpr int32_t kStockSafeRow = 1;
constexpr int32_t kStockSafeEvery = 3;
// Enemies start upright and glide onto their knots along curve 6 over 4 s.
constexpr int32_t kStockGlideCurve = 6;
constexpr float kStockGlideRate = 0.25f;
// Chicks lean with their heading.
constexpr int32_t kStockLean = 1;
// Fences: 35 in from each end, on for 999 s and off for 1 s, at once, full size.
constexpr float kStockFenceInset = 35.0f;
constexpr double kStockFenceOn = 999.0;
constexpr double kStockFenceOff = 1.0;
constexpr double kStockFenceDelay = 0.0;
constexpr float kStockFenceScale = 1.0f;

}  // namespace

WaveSafeboxFinal::WaveSafeboxFinal() : WaveScript(TEXT_WAVESAFEBOXFINAL) {}

void WaveSafeboxFinal::local_showIntro() {
    Wave::local_showIntro();
    // Without a game or a screen there is nothing to mark.
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    if (!PlayField::getCurrent() || !graphics) return;
    const float radius = static_cast<float>(graphics->logicalHeight * kStockSafeRadius);
    WaveShowZoneMarkerRPC::send(this, Vector(0.0f, 0.0f, 0.0f), radius, true);
}

void WaveSafeboxFinal::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float m = zoom * kStockMargin;
    const RectF entry{bounds.left - m, bounds.top + m, bounds.right + m, bounds.bottom - m};
    DummyEnemy* centre = buildCentre(enemies);
    if (!centre) return;
    HelperGrid* ring = buildRing(enemies, centre);
    if (!ring) return;
    for (int32_t r = 0; r < ROWS; ++r) {
        Enemy* first = nullptr;
        Enemy* previous = nullptr;
        for (int32_t c = 0; c < kStockFilledColumns; ++c) {
            Enemy* enemy = buildRingEnemy(enemies, ring, entry, c, r);
            if (!enemy) return;
            if (r == 0 && previous && !buildFence(enemies, previous, enemy)) return;
            if (!first) first = enemy;
            previous = enemy;
        }
        // The outer circle closed from its last chick back to its first.
        if (r == 0 && !buildFence(enemies, first, previous)) return;
    }
}

DummyEnemy* WaveSafeboxFinal::buildCentre(OqaBase* enemies) {
    DummyEnemy* centre = createInOrder(new DummyEnemy(), enemies, [](DummyEnemy* d) { EnemyConstructRPC::send(d); });
    if (!centre) return nullptr;
    Navigator* navigator = centre->navigator.get();
    NavigatorSetLoopModeRPC::send(navigator, kStockLoopAfterHold);
    NavigatorSetOrientationRPC::send(navigator, kStockCentreUpright);
    NavigatorJumpToRPC::send(navigator, Vector(0.0f, 0.0f, 0.0f), 0.0f, nullptr);
    NavGotoBezierCustom* drift =
        createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, kStockDriftSpeed, false, kStockDriftBox[0], kStockDriftBox[1],
                                                  kStockDriftBox[2], kStockDriftBox[3], kStockDriftArm);
        });
    if (!drift) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, drift);
    return centre;
}

HelperGrid* WaveSafeboxFinal::buildRing(OqaBase* enemies, DummyEnemy* centre) {
    HelperGrid* ring = createInOrder<HelperGrid>(
        new HelperGrid(), enemies, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, kStockWidth, kStockHeight);
            HelperGridSetRadialGridRPC::send(g, kStockInner, kStockOuter);
            HelperGridSetKnotOrientationRPC::send(g, false, false);
            const MeshSkin::Pair even{1.0f, 1.0f};
            g->setWaveEffect(kStockWobbleRate, 0.0f, kStockWobble, 0.0f, kStockWobbleRows, even, even, even, even);
            HelperGridRebuildRPC::send(g);
        });
    if (!ring) return nullptr;
    NavSpin* spin = createInOrder<NavSpin>(
        new NavSpin(), nullptr, [](NavSpin* s) { NavSpinConstructRPC::send(s, kStockSpin); },
        [centre](NavSpin* s) { NavSetAttachedFormationRPC::send(s, centre); });
    if (!spin) return nullptr;
    NavigatorAppendCommandRPC::send(ring->navigator.get(), spin);
    return ring;
}

Enemy* WaveSafeboxFinal::buildRingEnemy(OqaBase* enemies, HelperGrid* ring, const RectF& entry, int32_t column,
                                        int32_t row) {
    // The knot round the ring's centre; the enemy comes from the far side.
    const Vector p = ring->getKnotPosition(column, row, nullptr, true);
    const Vector start = Global::rayToRectEdge(entry, Vector(0.0f, 0.0f, 0.0f), std::atan2(p.y, p.x) + PI);
    Enemy* enemy = nullptr;
    if (row == kStockSafeRow && column % kStockSafeEvery == 0)
        enemy = createInOrder(new Safebox(), enemies, [](Safebox* s) { s->construct(); });
    else
        enemy = createInOrder<Chick>(
            new Chick(), enemies, [](Chick* c) { ChickConstructRPC::send(c); },
            [](Chick* c) { NavigatorSetOrientationRPC::send(c->navigator.get(), kStockLean); });
    if (!enemy) return nullptr;
    Navigator* navigator = enemy->navigator.get();
    NavigatorJumpToRPC::send(navigator, start, HALF_PI, nullptr);
    NavGlueToGrid* glide = createInOrder<NavGlueToGrid>(
        new NavGlueToGrid(), nullptr,
        [&](NavGlueToGrid* g) { NavGlueToGridConstructRPC::send(g, ring, column, row, false); },
        [](NavGlueToGrid* g) { NavSetInfluenceRPC::send(g, kStockGlideCurve, kStockGlideRate); });
    if (!glide) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, glide);
    return enemy;
}

bool WaveSafeboxFinal::buildFence(OqaBase* enemies, Enemy* from, Enemy* to) {
    Fence* fence = createInOrder(new Fence(), enemies, [&](Fence* f) {
        f->construct(from, to, kStockFenceInset, kStockFenceOn, kStockFenceOff, kStockFenceDelay, kStockFenceScale);
    });
    return fence != nullptr;
}
