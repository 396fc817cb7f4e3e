/*
 * Builds a wave from a swaying grid, enemies that glide onto its knots and one safe flown along a
 * curve. local_createWave makes the grid first, because each enemy's entry point is worked out
 * from its knot's position, then fills the grid column by column and sends the safe last. The
 * variant picks the enemy at each knot and, at 0, also turns on the tips at the start and the end.
 * Each builder reports a failed creation by false or null; its caller then stops and leaves what
 * was already made in place.
 */
#include "game/wavescripts/WaveSafeboxFlyby.h"

#include <cmath>
#include <string>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5B1.h"
#include "game/enemies/Barrier5B2.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/Safebox.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveSafeboxFlyby, CLASSID_WAVESAFEBOXFLYBY)
OQA_WAVE_CREATE_RECORD(WaveSafeboxFlyby, 0xa3761b2b);
// The wave overrides local_endWave as well as local_createWave, hence a record for each.
OQA_WAVE_END_RECORD(WaveSafeboxFlyby, 0xe2cb426b);

namespace {

// The formation: 600 x 200, headings along the columns, each column's
// height scaled by 1 - 0.5 sin(pi c / 12) and its upper half 1.5 times its
// lower; the rows sway 15 sideways once every 4 s, each row a quarter turn
// behind the one above.
constexpr float kFlybyWidth = 600.0f;
// Full height for the end columns only. The middle one, c = 6, is scaled by 1 - 0.5 sin(pi / 2) =
// 0.5 and is 100 high.
constexpr float kFlybyHeight = 200.0f;
constexpr float kFlybyProfileEnds = 1.0f;
constexpr float kFlybyProfileBulge = -0.5f;
constexpr float kFlybyOffCentre = -0.5f;
// In radians per second: 2 pi / (pi / 2) gives the period of 4 s.
constexpr double kFlybySwayRate = HALF_PI;
constexpr float kFlybySwayAmplitude = 15.0f;
constexpr MeshSkin::Pair kFlybySideways{1.0f, 0.0f};
// Entries on the field widened by 50, on the line from a quarter of the
// half-height below the centre through the knot; onto the knot along the
// smooth step over 2 s.
constexpr float kFlybyEntryMargin = 50.0f;
constexpr double kFlybyEntryBelow = -0.25;
constexpr int32_t kFlybyGlueCurve = 6;
constexpr float kFlybyGlueRate = 0.5f;
// Body frames 40, 42, 44 down the rows.
constexpr int32_t kFlybyFirstFrame = 40;
constexpr int32_t kFlybyFrameStep = 2;
// The safe: 20 s from above the top-left corner down to 0.6 of the
// half-height and out above the top-right corner.
constexpr float kFlybySafeRate = 0.05f;
// Above 1, so the flight begins and ends outside the field. With a half-height of 300 it runs from
// y = 390 down to 180 and back up to 390.
constexpr double kFlybySafeHigh = 1.3;
constexpr double kFlybySafeLow = 0.6;
constexpr float kFlybySafeArm = 100.0f;
constexpr float kFlybySafeTilt = 25.0f;
constexpr int32_t kFlybySafeEasing = 12;
constexpr double kFlybyTipSeconds = 5.0;
// The input mode of a mouse player.
constexpr int kFlybyMouseInput = 1;

// Does nothing when there is no current play field, so the callers need no check of their own.
void showFlybyTip(int32_t text) {
    if (PlayField* field = PlayField::getCurrent()) field->showTip(text, std::wstring(), kFlybyTipSeconds);
}

}  // namespace

WaveSafeboxFlyby::WaveSafeboxFlyby() : WaveScript(TEXT_WAVESAFEBOXFLYBY) {}

// Barriers are settled before the switch, so columns 0, 4, 8 and 12 hold them in every variant, 0
// included. Elsewhere an even variant uses one kind throughout, and an odd one mixes the kinds of
// its two neighbours in a checkerboard. In variant 3 knot (1, 0) has the odd sum 1 and gets a
// Razizor, while knot (1, 1) has the sum 2 and gets a chick.
WaveSafeboxFlyby::Kind WaveSafeboxFlyby::kindAt(int32_t variant, int32_t column, int32_t row) {
    if (column % 4 == 0) return variant <= 3 ? KIND_BARRIER_B1 : KIND_BARRIER_B2;
    const bool bOdd = (column + row) % 2 == 1;
    switch (variant) {
        case 0: return KIND_NONE;
        // Of the 27 knots outside the barrier columns 15 have an odd sum, so this variant has 15
        // chicks and 12 empty knots.
        case 1: return bOdd ? KIND_CHICK : KIND_NONE;
        case 2: return KIND_CHICK;
        case 3: return bOdd ? KIND_RAZIZOR : KIND_CHICK;
        case 4: return KIND_RAZIZOR;
        case 5: return bOdd ? KIND_PILOT : KIND_RAZIZOR;
        case 6: return KIND_PILOT;
        case 7: return bOdd ? KIND_METAL : KIND_PILOT;
        default: return KIND_METAL;
    }
}

void WaveSafeboxFlyby::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float m = kFlybyEntryMargin * zoom;
    // y grows upwards, so the margin is added to the top and taken from the bottom. At zoom 1 a
    // field from -400 to 400 widens to -450 to 450.
    const RectF entry{bounds.left - m, bounds.top + m, bounds.right + m, bounds.bottom - m};
    const float hw = (bounds.right - bounds.left) * 0.5f;
    const float hh = (bounds.top - bounds.bottom) * 0.5f;
    HelperGrid* formation = buildFormation(enemies);
    if (!formation) return;
    // The first refused object ends the whole build, so the safe and the tip are skipped as well.
    for (int32_t c = 0; c < COLUMNS; ++c)
        for (int32_t r = 0; r < ROWS; ++r)
            if (!buildKnot(enemies, formation, entry, hh, c, r)) return;
    if (!buildSafe(enemies, hw, hh)) return;
    if (variant == 0) showFlybyTip(TEXT_TIPSAFEBOX);
}

void WaveSafeboxFlyby::local_endWave() {
    WaveScript::local_endWave();
    // Each client's own input: a touch player is not told about the mouse.
    const int mode = OQA && OQA->pInput ? OQA->pInput->inputMode : 0;
    // Without an input object the mode is 0, which does not match, and no tip appears.
    if (variant == 0 && mode == kFlybyMouseInput) showFlybyTip(TEXT_TIPSIMULTANEOUSFIRE);
}

HelperGrid* WaveSafeboxFlyby::buildFormation(OqaBase* enemies) {
    HelperGrid* formation = createInOrder<HelperGrid>(
        new HelperGrid(), enemies, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, kFlybyWidth, kFlybyHeight);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            HelperGridSetSineProfileRPC::send(g, kFlybyProfileEnds, kFlybyProfileEnds, kFlybyProfileBulge);
            HelperGridSetThicknessOffCenterRPC::send(g, kFlybyOffCentre);
            g->setWaveEffect(kFlybySwayRate, 0.0f, kFlybySwayAmplitude, 0.0f, PI, kFlybySideways, kFlybySideways,
                             kFlybySideways, kFlybySideways);
            // Sent after size, profile and offset so that the knots are laid out from the complete
            // settings; buildKnot asks for their positions soon after.
            HelperGridRebuildRPC::send(g);
        });
    if (!formation) return nullptr;
    // At the centre, unturned, for the whole wave.
    NavigatorJumpToRPC::send(formation->navigator.get(), Vector(0.0f, 0.0f, 0.0f), 0.0f, nullptr);
    return formation;
}

// Follows the line from a point below the centre through the knot out to the widened field's edge,
// places the enemy there and leaves the way in to a command that ties it to the knot.
bool WaveSafeboxFlyby::buildKnot(OqaBase* enemies, HelperGrid* formation, const RectF& entry, float halfHeight,
                                 int32_t column, int32_t row) const {
    const Vector knot = formation->getKnotPosition(column, row, nullptr, true);
    // Every knot has its group, also where no enemy follows.
    GroupFirstN* holder =
        createInOrder(new GroupFirstN(), enemies, [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!holder) return false;
    const float y0 = static_cast<float>(kFlybyEntryBelow * halfHeight);
    // atan2 also copes with a knot straight above or below the point, where knot.x is 0 and a
    // plain slope would divide by zero.
    const float a = std::atan2(knot.y - y0, knot.x);
    // With half sizes 400 x 300 and zoom 1, y0 is -75. A knot at (300, 25) lies 300 across and 100
    // up from there, so the ray meets the right edge x = 450 at y = -75 + 150 = 75.
    const Vector start = Global::rayToRectEdge(entry, Vector(0.0f, y0, 0.0f), a);
    const Kind kind = kindAt(variant, column, row);
    // An empty knot counts as success; false here would end the build of the whole wave.
    if (kind == KIND_NONE) return true;
    Enemy* member = makeEnemy(kind, row);
    if (!member) return false;
    // makeEnemy creates the enemy without a parent, so the group has to take it in here.
    GroupFirstNAddMemberRPC::send(holder, member);
    Navigator* navigator = member->navigator.get();
    // The enemy is put on the edge before the ride is appended, so that the blend onto the knot
    // starts from out there.
    NavigatorJumpToRPC::send(navigator, start, HALF_PI, nullptr);
    NavigatorSetOrientationRPC::send(navigator, 1);
    // The influence grows by 0.5 per second and is complete after 1 / 0.5 = 2 s. The command is
    // tied to the grid's knot, not to a fixed point, so the enemy goes on swaying with its row.
    NavGlueToGrid* ride = createInOrder<NavGlueToGrid>(
        new NavGlueToGrid(), nullptr,
        [&](NavGlueToGrid* g) { NavGlueToGridConstructRPC::send(g, formation, column, row, false); },
        [](NavGlueToGrid* g) { NavSetInfluenceRPC::send(g, kFlybyGlueCurve, kFlybyGlueRate); });
    if (!ride) return false;
    NavigatorAppendCommandRPC::send(navigator, ride);
    return true;
}

// Null means failure to buildKnot, so KIND_NONE has to be sorted out before the call.
Enemy* WaveSafeboxFlyby::makeEnemy(Kind kind, int32_t row) {
    // Rows 0, 1 and 2 give 40, 42 and 44. Barriers and chicks do not use it.
    const int32_t frame = kFlybyFirstFrame + kFlybyFrameStep * row;
    switch (kind) {
        case KIND_BARRIER_B1:
            // Both barrier kinds are told to leave when the wave ends; the birds get no such
            // order.
            return createInOrder<Barrier5B1>(
                new Barrier5B1(), nullptr,
                [](Barrier5B1* b) { Barrier5B1ConstructRPC::send(b, nullptr, 1.0f, 1.0f, 0.0f, 0.0f); },
                [](Barrier5B1* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
        case KIND_BARRIER_B2:
            return createInOrder<Barrier5B2>(
                new Barrier5B2(), nullptr,
                [](Barrier5B2* b) { Barrier5B2ConstructRPC::send(b, nullptr, 1.0f, 1.0f, 0.0f, 0.0f); },
                [](Barrier5B2* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
        case KIND_CHICK: return createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
        case KIND_RAZIZOR:
            return createInOrder<Razizor>(
                new Razizor(), nullptr, [](Razizor* z) { RazizorConstructRPC::send(z); },
                [frame](Razizor* z) {
                    RazizorSetBodySkinRPC::send(z, Razizor::BODY_ZIGZAG, frame);
                    RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
                });
        case KIND_PILOT:
            // Pilot and metal birds share the construct message of the plain Razizor, so body and
            // face have to be set afterwards.
            return createInOrder<RazizorPilot>(
                new RazizorPilot(), nullptr, [](RazizorPilot* z) { RazizorConstructRPC::send(z); },
                [frame](RazizorPilot* z) {
                    RazizorSetBodySkinRPC::send(z, Razizor::BODY_PILOT, frame);
                    RazizorSetFaceSkinRPC::send(z, Razizor::FACE_PILOT_HELMET);
                    RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
                });
        case KIND_METAL:
            return createInOrder<RazizorMetal>(
                new RazizorMetal(), nullptr, [](RazizorMetal* z) { RazizorConstructRPC::send(z); },
                [frame](RazizorMetal* z) {
                    RazizorSetBodySkinRPC::send(z, Razizor::BODY_METAL, frame);
                    RazizorSetFaceSkinRPC::send(z, Razizor::FACE_FOURTH);
                    RazizorSetLookModeRPC::send(z, Razizor::LOOK_AT_PLAYER);
                });
        case KIND_NONE: break;
    }
    return nullptr;
}

// Gives the safe two orders, the flight and then its removal, so that it does not linger above the
// corner once it has crossed.
bool WaveSafeboxFlyby::buildSafe(OqaBase* enemies, float halfWidth, float halfHeight) {
    Safebox* safe = createInOrder(new Safebox(), enemies, [](Safebox* s) { s->construct(); });
    if (!safe) return false;
    const float high = scaled(halfHeight, kFlybySafeHigh);
    const float low = scaled(halfHeight, kFlybySafeLow);
    NavGotoBezier* flight = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kFlybySafeRate, true); },
        [&](NavGotoBezier* c) {
            // The arms point right and down, then level, then right and up, which joins the three
            // knots into one smooth dip.
            NavGotoBezierAddKnotRPC::send(c, Vector(-halfWidth, high, 0.0f),
                                          Vector(kFlybySafeArm, -kFlybySafeTilt, 0.0f));
            NavGotoBezierAddKnotRPC::send(c, Vector(0.0f, low, 0.0f), Vector(kFlybySafeArm, 0.0f, 0.0f));
            NavGotoBezierAddKnotRPC::send(c, Vector(halfWidth, high, 0.0f),
                                          Vector(kFlybySafeArm, kFlybySafeTilt, 0.0f));
            NavMoveSetCurveEasingRPC::send(c, kFlybySafeEasing);
        });
    if (!flight) return false;
    NavigatorAppendCommandRPC::send(safe->navigator.get(), flight);
    // Has to come after the flight in the command list, or the safe would be removed before it
    // crossed.
    return appendKill(safe->navigator.get()) != nullptr;
}
