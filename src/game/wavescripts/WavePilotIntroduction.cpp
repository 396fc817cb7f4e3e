/*
 * Builds a three-level chain of formations: an invisible-in-role parade anchor that sways, column
 * anchors fixed to it, and pilots whose entry curves are laid out relative to their column anchor.
 * Because each level is placed in the frame of the one above, the single sway command on the
 * parade moves the whole block, even while pilots are still flying in. Anchors must therefore
 * exist before whatever hangs on them, and a refused object ends the building at that point.
 */
#include "game/wavescripts/WavePilotIntroduction.h"

#include "engine/core/math/Vector.h"
#include "engine/language/StringIds.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WavePilotIntroduction, CLASSID_WAVEPILOTINTRODUCTION)
OQA_WAVE_CREATE_RECORD(WavePilotIntroduction, 0x44615a27);

namespace {

// The parade leans slightly with its heading and repeats its sway: a closed
// figure-eight through (100, 0) and (-100, 0), a lap in 8 s.
constexpr int32_t kParadeSlightTilt = 4;
constexpr int32_t kParadeRepeatAll = 1;
constexpr float kParadeSwayRate = 0.125f;
constexpr float kParadeSwayReach = 100.0f;
// The block: 500 wide, rows from 220 down to 20.
constexpr float kParadeBlockWidth = 500.0f;
constexpr float kParadeTopRow = 220.0f;
constexpr float kParadeRowSpan = 200.0f;
// Pilots: helmeted, frame 13, dimmed to 0.7, watching the player, leaning.
constexpr int32_t kParadePilotFrame = 13;
constexpr float kParadePilotBrightness = 0.7f;
constexpr int32_t kParadePilotLean = 1;
// Swoops: 4 s, from 1.15 half heights above the row, 300-unit arms down.
constexpr float kParadeSwoopRate = 0.25f;
constexpr double kParadeSwoopHeight = 1.15;
constexpr float kParadeSwoopArm = 300.0f;

}  // namespace

WavePilotIntroduction::WavePilotIntroduction() : WaveScript(TEXT_WAVEPILOTINTRODUCTION) {}

// Spreads the columns evenly with both ends included: r = 0 gives -250, r = 7 gives 250, and the
// step is 500 / 7, about 71.4. COLUMNS must stay above 1, as COLUMNS - 1 is the divisor.
float WavePilotIntroduction::columnX(int32_t r) {
    return static_cast<float>(r) / static_cast<float>(COLUMNS - 1) * kParadeBlockWidth - kParadeBlockWidth / 2.0f;
}

// The negative divisor makes later rows lower: k = 0 to 3 gives 220, about 153.3, about 86.7 and
// 20. ROWS must stay above 1 for the same reason as in columnX.
float WavePilotIntroduction::rowY(int32_t k) {
    return static_cast<float>(k) / -static_cast<float>(ROWS - 1) * kParadeRowSpan + kParadeTopRow;
}

void WavePilotIntroduction::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    DummyEnemy* parade = createInOrder(new DummyEnemy(), enemies, [](DummyEnemy* d) { EnemyConstructRPC::send(d); });
    if (!parade) return;
    Navigator* navigator = parade->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kParadeSlightTilt);
    NavigatorSetLoopModeRPC::send(navigator, kParadeRepeatAll);
    NavGotoBezier* sway = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kParadeSwayRate, true); },
        [](NavGotoBezier* c) {
            const Vector control(0.0f, -kParadeSwayReach, 0.0f);
            NavGotoBezierAddKnotRPC::send(c, Vector(kParadeSwayReach, 0.0f, 0.0f), control);
            NavGotoBezierAddKnotRPC::send(c, Vector(-kParadeSwayReach, 0.0f, 0.0f), control);
            // The loop is closed after both knots are in, which joins the second back to the first
            // so that the repeated lap has no jump.
            NavGotoBezierCloseLoopRPC::send(c);
        });
    if (!sway) return;
    NavigatorAppendCommandRPC::send(navigator, sway);
    for (int32_t r = 0; r < COLUMNS; ++r)
        if (!buildColumn(enemies, parade, r, halfHeight)) return;
}

// Only x differs between columns; the rows get their height from the pilots' own curves, so the
// column anchor sits at height 0 on the parade.
bool WavePilotIntroduction::buildColumn(OqaBase* enemies, DummyEnemy* parade, int32_t r, float halfHeight) {
    const float x = columnX(r);
    DummyEnemy* column = createInOrder(new DummyEnemy(), enemies, [](DummyEnemy* d) { EnemyConstructRPC::send(d); });
    if (!column) return false;
    NavigatorJumpToRPC::send(column->navigator.get(), Vector(x, 0.0f, 0.0f), 0.0f, parade);
    for (int32_t k = 0; k < ROWS; ++k) {
        RazizorPilot* pilot =
            createInOrder(new RazizorPilot(), enemies, [](RazizorPilot* p) { RazizorConstructRPC::send(p); });
        if (!pilot) return false;
        RazizorSetBodySkinRPC::send(pilot, Razizor::BODY_PILOT, kParadePilotFrame);
        RazizorSetFaceSkinRPC::send(pilot, Razizor::FACE_PILOT_HELMET);
        RazizorSetBrightnessRPC::send(pilot, kParadePilotBrightness);
        RazizorSetLookModeRPC::send(pilot, Razizor::LOOK_AT_PLAYER);
        NavigatorSetOrientationRPC::send(pilot->navigator.get(), kParadePilotLean);
        // Start height in double, rounded once with the row added.
        const float y = rowY(k);
        // Both knots are offsets from the column anchor, so the start adds 2x to the column's own
        // x. The column at -250 sends its pilots in from -750 relative to the parade, and the
        // block narrows to a third of its width as it arrives. With a half height of 300, the top
        // row starts at 345 + 220 = 565 and the bottom row at 365.
        const Vector start(2.0f * x, static_cast<float>(halfHeight * kParadeSwoopHeight + y), 0.0f);
        NavGotoBezier* swoop = createInOrder<NavGotoBezier>(
            new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kParadeSwoopRate, true); },
            [&](NavGotoBezier* c) {
                NavGotoBezierAddKnotRPC::send(c, start, Vector(0.0f, -kParadeSwoopArm, 0.0f));
                NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, y, 0.0f), Vector(0.0f, kParadeSwoopArm, 0.0f));
                // Without this link the end knot (0, y) would not be relative to the column, and
                // the pilots of all eight columns would head for the same x.
                NavSetAttachedFormationRPC::send(c, column);
            });
        if (!swoop) return false;
        NavigatorAppendCommandRPC::send(pilot->navigator.get(), swoop);
    }
    return true;
}
