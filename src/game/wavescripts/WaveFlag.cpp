/*
 * Builds a waving flag of enemies: a lattice that stands still while its knots swing, and one
 * delay group per row that feeds members onto it. The flag must be complete first, because each
 * row reads knot positions from it and glues its members to it. A member gets an approach curve
 * from above the top edge and then a lasting hold on its knot. Column and row decide what the
 * member is, and in the top row some members are shells that carry a chicken with a flight path of
 * its own.
 */
#include "game/wavescripts/WaveFlag.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Barrier5A2.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EggshellRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveFlag, CLASSID_WAVEFLAG)
OQA_WAVE_CREATE_RECORD(WaveFlag, 0x8f206997);

namespace {

// The flag: 600 x 200, one wavelength across, a quarter turn of phase down,
// 50 units of swing, a turn per 4 s; sideways at the top-left and
// bottom-right corners, up and down at the other two.
constexpr float kFlagWidth = 600.0f;
// Unlike the entry place and the flag's height up, the flag's size is in fixed units and does not
// scale with the play field.
constexpr float kFlagHeight = 200.0f;
constexpr double kFlagWaveRate = static_cast<double>(HALF_PI);
constexpr float kFlagWaveAmplitude = 50.0f;
constexpr float kFlagSideways[2] = {1.0f, 0.0f};
constexpr float kFlagUpAndDown[2] = {0.0f, 1.0f};
// The flag's centre 0.175 H up.
constexpr double kFlagHeightUp = 0.175;
// Row r starts at r s; its members 0.1 s apart.
constexpr double kFlagMemberStep = 0.1;
// Chickens' body frame -12 - column; heads follow the player.
constexpr int32_t kFlagFrameBase = -12;
// The bottom row's barriers: full hit points and size, straight, turned
// half a turn.
constexpr float kFlagBarrierOffset = -PI;
// Shells: no floating coin, at 0.8; their chickens lean with their heading
// and, once out, fly 100 units a second to points within x [-0.8, 0.8),
// y [-0.5, 0.8) of the half field on 200-unit arms.
constexpr int32_t kFlagShellCoin = 0;
constexpr float kFlagShellScale = 0.8f;
constexpr int32_t kFlagChickenLean = 1;
constexpr int32_t kFlagLoopAfterHatch = 2;
constexpr float kFlagWanderSpeed = 100.0f;
// The order is left, right, top, bottom, so the upper y limit stands before the lower one.
constexpr float kFlagWanderBox[4] = {-0.8f, 0.8f, 0.8f, -0.5f};
constexpr float kFlagWanderArm = 200.0f;
// The approach: from 0.45 W out and 0.575 H up, half a curve a second,
// cut after 1 s; then t^2 onto the knot at 1 per second.
constexpr double kFlagEntryX = 0.45;
// In a field centred on the origin the edges lie at 0.5, so this start is inside the side edge but
// above the top edge, and members come into view from the top.
constexpr double kFlagEntryY = 0.575;
// At this rate the one-second cut falls halfway along the curve, and the hold draws the member in
// over the rest of the way. Changing the rate or the duration alone moves the point where the hold
// takes over.
constexpr float kFlagEntryRate = 0.5f;
constexpr float kFlagEntryPull = -400.0f;
constexpr float kFlagArrivalArm = 100.0f;
constexpr int32_t kFlagHoldCurve = 2;

}  // namespace

WaveFlag::WaveFlag() : WaveScript(TEXT_WAVEFLAG) {}

// Each row goes straight into the enemy layer with its own starting delay, so rows do not wait for
// earlier ones to be killed. A refused object stops the build, and the rows already made remain.
void WaveFlag::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    Field field;
    field.width = bounds.right - bounds.left;
    field.height = bounds.top - bounds.bottom;
    HelperGrid* flag = buildFlag(enemies, field);
    if (!flag) return;
    for (int32_t row = 0; row < ROWS; ++row)
        if (!buildRow(enemies, flag, row, field)) return;
}

HelperGrid* WaveFlag::buildFlag(OqaBase* enemies, const Field& field) {
    HelperGrid* flag = createInOrder<HelperGrid>(
        new HelperGrid(), enemies, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, kFlagWidth, kFlagHeight);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            const MeshSkin::Pair sideways{kFlagSideways[0], kFlagSideways[1]};
            const MeshSkin::Pair upAndDown{kFlagUpAndDown[0], kFlagUpAndDown[1]};
            // The first and last pairs belong to the top-left and bottom-right corners, the two
            // between them to the other corners.
            g->setWaveEffect(kFlagWaveRate, 0.0f, kFlagWaveAmplitude, TWO_PI, QUARTER_PI, sideways, upAndDown,
                             upAndDown, sideways);
            // The rebuild follows all the settings and has to be done before buildRow asks for
            // knot positions.
            HelperGridRebuildRPC::send(g);
        });
    if (!flag) return nullptr;
    const float y = static_cast<float>(kFlagHeightUp * field.height);
    // The flag gets this one placement and no further command, so its centre stays put and only
    // the wave moves the knots. In a field 800 high it stands at 140.
    NavigatorJumpToRPC::send(flag->navigator.get(), Vector(0.0f, y, 0.0f), 0.0f, nullptr);
    return flag;
}

// Gives the row one shared start and arrival direction, then creates its members in the order in
// which they fly in. False means that an object was refused, and the caller then builds no further
// rows.
bool WaveFlag::buildRow(OqaBase* enemies, HelperGrid* flag, int32_t row, const Field& field) {
    const double initialDelay = row;
    GroupDelay* rowGroup = createInOrder(new GroupDelay(), enemies, [initialDelay](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, initialDelay, kFlagMemberStep, kFlagMemberStep, 1, false);
    });
    if (!rowGroup) return false;
    // Even rows fill from the right and swoop in from the left; odd rows the other way.
    const double side = row % 2 == 0 ? -1.0 : 1.0;
    // In a field of 1000 x 800 an even row starts at (-450, 460) and arrives heading right; an odd
    // row starts at (450, 460) and arrives heading left.
    const Vector start(static_cast<float>(side * kFlagEntryX * field.width),
                       static_cast<float>(kFlagEntryY * field.height), 0.0f);
    const Vector arrival(static_cast<float>(-side * kFlagArrivalArm), 0.0f, 0.0f);
    for (int32_t c = 0; c < COLUMNS; ++c) {
        // The first member out takes the column farthest from the entry side, and the later ones
        // fill up behind it, back towards that side.
        const int32_t column = row % 2 == 0 ? COLUMNS - 1 - c : c;
        // The knot relative to the flag's centre, as it is now.
        const Vector knot = flag->getKnotPosition(column, row, nullptr, true);
        Enemy* member = makeMember(column, row);
        if (!member) return false;
        GroupDelayAddMemberRPC::send(rowGroup, member);
        // For a shelled chicken this is the shell's navigator, so the approach and the hold move
        // the shell, while the chicken's wandering leg sits on the chicken's own navigator.
        Navigator* navigator = member->navigator.get();
        NavGotoBezier* approach = createInOrder<NavGotoBezier>(
            new NavGotoBezier(), nullptr, [](NavGotoBezier* a) { NavMoveConstructRPC::send(a, kFlagEntryRate, true); },
            [&](NavGotoBezier* a) {
                NavGotoBezierAddKnotRPC::send(a, start, Vector(0.0f, kFlagEntryPull, 0.0f));
                NavGotoBezierAddKnotRPC::send(a, knot, arrival);
                // The duration is what ends the approach and lets the hold begin.
                NavSetDurationRPC::send(a, 1.0);
            });
        if (!approach) return false;
        NavigatorAppendCommandRPC::send(navigator, approach);
        // The hold has no duration, so a member stays with its knot. Its influence grows over one
        // second, which avoids a jump from the point where the curve was cut.
        NavGlueToGrid* hold = createInOrder<NavGlueToGrid>(
            new NavGlueToGrid(), nullptr,
            [&](NavGlueToGrid* h) { NavGlueToGridConstructRPC::send(h, flag, column, row, false); },
            [](NavGlueToGrid* h) { NavSetInfluenceRPC::send(h, kFlagHoldCurve, 1.0f); });
        if (!hold) return false;
        NavigatorAppendCommandRPC::send(navigator, hold);
    }
    return true;
}

// The order of the tests matters. Even columns are chicks in every row, so only odd columns reach
// the later tests: the bottom row gets barriers, the top row shelled chickens and the rows between
// plain chickens.
Enemy* WaveFlag::makeMember(int32_t column, int32_t row) {
    if (column % 2 == 0) return createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    // These barriers are constructed without a group to be tied to; instead they are told to leave
    // when the wave ends.
    if (row == ROWS - 1)
        return createInOrder<Barrier5A2>(
            new Barrier5A2(), nullptr,
            [](Barrier5A2* b) { Barrier5A2ConstructRPC::send(b, nullptr, 1.0f, 1.0f, 0.0f, kFlagBarrierOffset); },
            [](Barrier5A2* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
    // Only odd columns get this far, so the frames are -13 for column 1, -15 for column 3 and so
    // on, the same in every row that has chickens.
    const int32_t frame = kFlagFrameBase - column;
    if (row == 0) return makeShelledChicken(frame);
    return createInOrder<Razizor>(
        new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
        [frame](Razizor* r) {
            RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
            RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
        });
}

// Returns the shell, not the chicken. The chicken joins no group here and is reached only through
// its shell, so the caller has to put the shell into the row and steer that.
Enemy* WaveFlag::makeShelledChicken(int32_t frame) {
    Razizor* chicken = createInOrder<Razizor>(
        new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
        [frame](Razizor* r) {
            RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
            RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
        });
    if (!chicken) return nullptr;
    Navigator* navigator = chicken->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kFlagChickenLean);
    EggshellCoin* shell = createInOrder(new EggshellCoin(), nullptr,
                                        [](EggshellCoin* s) { s->construct(kFlagShellCoin, kFlagShellScale); });
    if (!shell) return nullptr;
    // The loop mode leaves out the first command when repeating, so the wandering leg has to stay
    // behind the chicken's starting place in the navigator.
    NavigatorSetLoopModeRPC::send(navigator, kFlagLoopAfterHatch);
    // The chicken is handed over before its leg is appended, so any command the handover puts on
    // its navigator stands ahead of the leg.
    EggshellSetContentRPC::send(shell, chicken);
    NavGotoBezierCustom* wander =
        createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, kFlagWanderSpeed, false, kFlagWanderBox[0], kFlagWanderBox[1],
                                                  kFlagWanderBox[2], kFlagWanderBox[3], kFlagWanderArm);
        });
    // By now chicken and shell both exist, but null is still returned, so the shell is not added
    // to the row and the build stops.
    if (!wander) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, wander);
    return shell;
}
