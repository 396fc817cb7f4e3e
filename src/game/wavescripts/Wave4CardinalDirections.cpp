/*
 * Runs a wave in four stages, in which 24 members fly onto a waving lattice on one side of the
 * field. Creating the wave moves the state to stage 1; the state change builds that stage, and the
 * server's tick raises the state once no enemies are left, so later stages take the same path. A
 * Stage value, worked out from the current play field, carries the angle and distances to the
 * builders. Order matters within a stage: groups first, then the lattice, then the birds, whose
 * last command refers to that lattice.
 */
#include "game/wavescripts/Wave4CardinalDirections.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EggshellRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/HelperGrid.h"
#include "game/enemies/HelperGridRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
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
#include "game/waves/WaveRPCs.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave4CardinalDirections, CLASSID_WAVE4CARDINALDIRECTIONS)
OQA_WAVE_CREATE_RECORD(Wave4CardinalDirections, 0x028b81a3);
OQA_WAVE_STATE_RECORD(Wave4CardinalDirections, 0x44024500);

namespace {

// Up, left, down, right; the axis of each (the ring sits along it).
constexpr float kCardinalAngles[4] = {HALF_PI, PI, -HALF_PI, 0.0f};
// Must keep the order of kCardinalAngles, since both tables are indexed by stage - FIRST_STAGE.
// The whole numbers keep the ring exactly on the axis, where a float cosine of HALF_PI would leave
// a tiny remainder.
constexpr float kCardinalAxis[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
// The scroll turns within 1 s.
constexpr float kCardinalScrollSpeed = 1.0f;
// The danger ring from stage 2 on: 0.375 of the field's extent out along the
// axis, half its height wide.
constexpr int32_t kCardinalFirstRingStage = 2;
constexpr float kCardinalRingReach = 0.375f;
// The lattice: 250 x 150, its outer row waving by 20 units a turn per 2 s,
// fading to nothing at the inner row.
constexpr float kCardinalLatticeWidth = 250.0f;
constexpr float kCardinalLatticeHeight = 150.0f;
constexpr double kCardinalWaveRate = static_cast<double>(PI);
constexpr float kCardinalWaveAmplitude = 20.0f;
constexpr float kCardinalWavePhaseStep = PI;
// Rows released 1.0, 1.6, 2.2 and 2.8 s after the stage starts; their
// birds 0.1 s apart.
constexpr double kCardinalFirstRow = 1.0;
constexpr double kCardinalRowStep = 0.6;
constexpr double kCardinalBirdStep = 0.1;
// Birds: chickens' body frame 6 per stage; heads follow the player.
constexpr int32_t kCardinalFramePerStage = 6;
// Shells: no floating coin, at 0.8; their pilots fly 100 units a second to
// random points of (-0.8, 0.8)-(0.8, -0.5) half fields on 200-unit arms.
constexpr int32_t kCardinalShellCoin = 0;
constexpr float kCardinalShellScale = 0.8f;
constexpr int32_t kCardinalPilotLean = 1;
constexpr int32_t kCardinalPilotRepeat = 2;
constexpr float kCardinalPilotSpeed = 100.0f;
constexpr float kCardinalPilotBox[4] = {-0.8f, 0.8f, 0.8f, -0.5f};
constexpr float kCardinalPilotArm = 200.0f;
// The entry: half a curve a second, cut after 1 s; from 0.75 H out, a
// quarter turn off the axis, with a 400-unit pull inward, to the lattice
// centre, arriving across the axis.
constexpr float kCardinalEntryRate = 0.5f;
// Works together with the rate: 0.5 curves a second for 1 s ends the command at the middle of the
// curve. The bird is thus still on its way to the second knot when the glue command takes over.
constexpr double kCardinalEntryTime = 1.0;
constexpr double kCardinalEntryRadius = 0.75;
constexpr float kCardinalEntryPull = 400.0f;
constexpr float kCardinalArrivalArm = 100.0f;
// The blend onto the knot: t squared over 1 s.
constexpr int32_t kCardinalGlueCurve = 2;
constexpr float kCardinalGlueRate = 1.0f;

// With a parent the group joins it at once; with nullptr it stays loose until the caller adds it
// to another group. Gives null when this peer's role refuses the object, so callers must test the
// result.
EnemyGroup* makeCardinalGroup(OqaBase* parent) {
    return createInOrder(new EnemyGroup(), parent, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
}

// Turns a polar offset into a vector. A negative length points the opposite way, which buildRow
// uses for the inward pull.
Vector along(float angle, float length) {
    return Vector(length * std::cos(angle), length * std::sin(angle), 0.0f);
}

}  // namespace

Wave4CardinalDirections::Wave4CardinalDirections() : WaveScript(TEXT_WAVE4CARDINALDIRECTIONS) {}

// Takes stages 1 to 4 only, as the stage is an index into a table of four: stage 3 reads entry 2,
// -HALF_PI, which is down.
float Wave4CardinalDirections::stageAngle(int32_t stage) {
    OQA_ASSERT(stage >= FIRST_STAGE && stage <= LAST_STAGE);
    return kCardinalAngles[stage - FIRST_STAGE];
}

// The base runs first, so the test below sees the state as the state machine left it in this tick.
// Only the server decides to move on; the peers build the next stage when the state change reaches
// them.
void Wave4CardinalDirections::tick(double time, double delta) {
    Wave::tick(time, delta);
    serverOnly([&] {
        // State 0 is left to local_createWave, and DONE must not be raised any further, since 5 is
        // the highest state the peers accept.
        if (state < FIRST_STAGE || state > LAST_STAGE) return;
        const PlayField* pf = PlayField::getCurrent();
        const OqaBase* enemies = pf ? pf->getLayer(LAYER_ENEMIES) : nullptr;
        // A pilot freed from the last shell waits a tick outside the layer.
        if (!enemies || enemies->firstChild || pf->hasDeferredEnemies()) return;
        // From stage 4 this gives 5, which is DONE: nothing more is built and isFinished starts to
        // ask the base.
        gotoState(state + 1, 0.0);
    });
}

// The base's values must stay in front of the stage, because the order of the calls is the layout
// of the packet.
void Wave4CardinalDirections::netSerializeState(Packet& packet) {
    Wave::netSerializeState(packet);
    serializeStages(packet, DONE);
}

// The enemy layer is also empty for a moment between stages, so the state is tested first and the
// base's test is not even called before DONE.
bool Wave4CardinalDirections::isFinished() { return state == DONE && Wave::isFinished(); }

// Two checks with different ranges: states outside 0 to 5 from a peer are refused, while 0 and 5
// are legal but have nothing to build. Both come before buildStage, which uses the state as a
// table index.
void Wave4CardinalDirections::local_onStateChange(ReceivedPacket* from) {
    if (refuseStageOutside(from, DONE)) return;
    if (state < FIRST_STAGE || state > LAST_STAGE) return;
    buildStage(state);
}

// Goes through the state change instead of calling buildStage, so stage 1 is built in the same way
// as the others.
void Wave4CardinalDirections::local_createWave(ReceivedPacket*) { gotoState(FIRST_STAGE, 0.0); }

// Reads the play field anew, so a stage fits the field's size at the moment it starts. A false
// result stops the build where it is; what was made before stays.
bool Wave4CardinalDirections::buildStage(int32_t s) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    Stage stage;
    stage.number = s;
    stage.angle = stageAngle(s);
    // A quarter of the field's extent along the stage's axis.
    const bool bVertical = s % 2 == 1;
    // Stages 1 and 3 lie up and down and use the height, 2 and 4 the width. In a field 1600 wide,
    // stage 2 puts the lattice centre 400 units left of the middle.
    stage.reach = (bVertical ? height : width) / 4.0f;
    // Taken from the height in all four stages, unlike reach. At a height of 1000 it is 750, and
    // 45 degrees off the axis that is about 530 units in both x and y, just past the upper or
    // lower edge at 500.
    stage.entryRadius = static_cast<float>(kCardinalEntryRadius * height);
    if (PlayField* pf = PlayField::getCurrent()) pf->setScrollDirection(stage.angle, kCardinalScrollSpeed);
    if (s >= kCardinalFirstRingStage) {
        const float* axis = kCardinalAxis[s - FIRST_STAGE];
        // The ring lies further out than the lattice: in a field 1600 wide at zoom 1, stage 2
        // centres it at x = -600, against -400 for the lattice.
        const Vector centre(kCardinalRingReach * width * zoom * axis[0], kCardinalRingReach * height * zoom * axis[1],
                            0.0f);
        WaveShowZoneMarkerRPC::send(this, centre, height / 2.0f, false);
    }
    // The outer group hangs in the enemy layer and holds the inner group and the lattice; the
    // inner one holds the four rows. Since tick waits for the layer to have no children, the outer
    // group must be gone too before the next stage can start.
    EnemyGroup* outer = makeCardinalGroup(enemies);
    if (!outer) return false;
    EnemyGroup* inner = makeCardinalGroup(nullptr);
    if (!inner) return false;
    EnemyGroupAddMemberRPC::send(outer, inner);
    // Must come before the rows, because the birds' glue commands are constructed with a pointer
    // to this lattice.
    HelperGrid* lattice = buildLattice(outer, inner, stage);
    if (!lattice) return false;
    for (int32_t row = 0; row < ROWS; ++row)
        if (!buildRow(inner, lattice, stage, row)) return false;
    return true;
}

// Makes the grid, hands it to the outer group, binds it to the inner one and then places it. The
// rotation is the stage angle less 90 degrees: 0 for stage 1 with row 0 at the top, 90 for stage
// 2, which turns row 0 to the left.
HelperGrid* Wave4CardinalDirections::buildLattice(EnemyGroup* outer, EnemyGroup* inner, const Stage& stage) {
    HelperGrid* lattice = createInOrder<HelperGrid>(
        new HelperGrid(), nullptr, [](HelperGrid* g) { EnemyConstructRPC::send(g); },
        [](HelperGrid* g) {
            HelperGridSetGridSizeRPC::send(g, COLUMNS, ROWS, kCardinalLatticeWidth, kCardinalLatticeHeight);
            HelperGridSetKnotOrientationRPC::send(g, true, false);
            // The outer row waves in full; the inner row stands still.
            const MeshSkin::Pair full{1.0f, 1.0f};
            const MeshSkin::Pair still{0.0f, 0.0f};
            g->setWaveEffect(kCardinalWaveRate, 0.0f, kCardinalWaveAmplitude, kCardinalWavePhaseStep,
                             kCardinalWavePhaseStep, full, full, still, still);
            // Comes last, after the size, knot orientation and wave have been set.
            HelperGridRebuildRPC::send(g);
        });
    if (!lattice) return nullptr;
    EnemyGroupAddMemberRPC::send(outer, lattice);
    HelperGridBindToGroupRPC::send(lattice, inner);
    // Halfway out on the stage's side, row 0 outermost.
    NavigatorJumpToRPC::send(lattice->navigator.get(), along(stage.angle, stage.reach), stage.angle - HALF_PI,
                             nullptr);
    return lattice;
}

// Builds the row's delay group, then gives its six birds the same curve and different knots. The
// geometry is worked out once before the loop, as it depends on the row and not on the column.
bool Wave4CardinalDirections::buildRow(EnemyGroup* inner, HelperGrid* lattice, const Stage& stage, int32_t row) {
    // Row 0 gives 1.0 s and row 3 gives 1.0 + 3 * 0.6 = 2.8 s.
    const double initialDelay = kCardinalFirstRow + kCardinalRowStep * row;
    GroupDelay* rowGroup = createInOrder(new GroupDelay(), nullptr, [initialDelay](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, initialDelay, kCardinalBirdStep, kCardinalBirdStep, 1, false);
    });
    if (!rowGroup) return false;
    EnemyGroupAddMemberRPC::send(inner, rowGroup);
    // Rows 0 and 2 enter a quarter turn clockwise of the axis, 1 and 3 the other way.
    const float sign = static_cast<float>(2 * (row % 2) - 1);
    // In stage 1 the axis is at 90 degrees, so even rows start at 45 degrees, upper right, and odd
    // rows at 135, upper left.
    const float entryAngle = stage.angle + sign * QUARTER_PI;
    // Points to the side opposite the start: in stage 1, row 0 comes from the right and gets 180
    // degrees, left; row 1 gets 0, right.
    const float arrivalAngle = stage.angle - sign * HALF_PI;
    const Vector start = along(entryAngle, stage.entryRadius);
    const Vector pull = along(stage.angle, -kCardinalEntryPull);
    const Vector centre = along(stage.angle, stage.reach);
    const Vector arrival = along(arrivalAngle, kCardinalArrivalArm);
    for (int32_t j = 0; j < COLUMNS; ++j) {
        // Even rows fill columns 0 to 5, odd rows 5 to 0, so the first bird of row 1 takes column
        // 5.
        const int32_t column = row % 2 == 0 ? j : COLUMNS - 1 - j;
        Enemy* member = makeMember(stage, row);
        if (!member) return false;
        GroupDelayAddMemberRPC::send(rowGroup, member);
        Navigator* navigator = member->navigator.get();
        NavGotoBezier* entry = createInOrder<NavGotoBezier>(
            new NavGotoBezier(), nullptr,
            [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kCardinalEntryRate, true); },
            [&](NavGotoBezier* c) {
                NavGotoBezierAddKnotRPC::send(c, start, pull);
                NavGotoBezierAddKnotRPC::send(c, centre, arrival);
                NavSetDurationRPC::send(c, kCardinalEntryTime);
            });
        if (!entry) return false;
        NavigatorAppendCommandRPC::send(navigator, entry);
        // Appended after the entry, so it starts when the entry's second is over. The squared
        // blend pulls gently at first: after 0.5 s its influence is 0.25, after 1 s it is full.
        NavGlueToGrid* hold = createInOrder<NavGlueToGrid>(
            new NavGlueToGrid(), nullptr,
            [&](NavGlueToGrid* c) { NavGlueToGridConstructRPC::send(c, lattice, column, row, false); },
            [](NavGlueToGrid* c) { NavSetInfluenceRPC::send(c, kCardinalGlueCurve, kCardinalGlueRate); });
        if (!hold) return false;
        NavigatorAppendCommandRPC::send(navigator, hold);
    }
    return true;
}

// Members are made without a parent, because buildRow adds them to the row's delay group. The
// chicks of the last row take no frame and so are built alike in all stages.
Enemy* Wave4CardinalDirections::makeMember(const Stage& stage, int32_t row) {
    const int32_t frame = kCardinalFramePerStage * stage.number;
    switch (row) {
        case 0:
            return makeShell(stage);
        case 1:
            return createInOrder<RazizorPilot>(
                new RazizorPilot(), nullptr, [](RazizorPilot* p) { RazizorConstructRPC::send(p); },
                [frame](RazizorPilot* p) {
                    RazizorSetBodySkinRPC::send(p, Razizor::BODY_PILOT, frame);
                    RazizorSetFaceSkinRPC::send(p, Razizor::FACE_PILOT_HELMET);
                    RazizorSetLookModeRPC::send(p, Razizor::LOOK_AT_PLAYER);
                });
        case 2:
            return createInOrder<Razizor>(
                new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
                [frame](Razizor* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        default:
            return createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    }
}

// Builds the shell, then the pilot, puts the pilot inside and gives it its flight. Null at a later
// step leaves the objects already made in place, and buildRow then stops.
Enemy* Wave4CardinalDirections::makeShell(const Stage& stage) {
    const int32_t frame = kCardinalFramePerStage * stage.number;
    EggshellCoin* shell = createInOrder<EggshellCoin>(new EggshellCoin(), nullptr, [](EggshellCoin* e) {
        e->construct(kCardinalShellCoin, kCardinalShellScale);
    });
    if (!shell) return nullptr;
    RazizorPilot* pilot = createInOrder<RazizorPilot>(
        new RazizorPilot(), nullptr, [](RazizorPilot* p) { RazizorConstructRPC::send(p); },
        [frame](RazizorPilot* p) {
            RazizorSetBodySkinRPC::send(p, Razizor::BODY_PILOT, frame);
            RazizorSetFaceSkinRPC::send(p, Razizor::FACE_PILOT_HELMET);
            RazizorSetLookModeRPC::send(p, Razizor::LOOK_AT_PLAYER);
            NavigatorSetOrientationRPC::send(p->navigator.get(), kCardinalPilotLean);
            // The navigator gets a single command, the flight below, so repeating is what keeps
            // the pilot moving after its first curve.
            NavigatorSetLoopModeRPC::send(p->navigator.get(), kCardinalPilotRepeat);
        });
    if (!pilot) return nullptr;
    EggshellSetContentRPC::send(shell, pilot);
    // Once freed, from point to point for as long as it lives.
    NavGotoBezierCustom* flight =
        createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [](NavGotoBezierCustom* c) {
            // The box reaches 0.8 half fields up but only 0.5 down, which keeps the target points
            // out of the lowest quarter of the field.
            NavGotoBezierCustomConstructRPC::send(c, kCardinalPilotSpeed, false, kCardinalPilotBox[0],
                                                  kCardinalPilotBox[1], kCardinalPilotBox[2], kCardinalPilotBox[3],
                                                  kCardinalPilotArm);
        });
    if (!flight) return nullptr;
    NavigatorAppendCommandRPC::send(pilot->navigator.get(), flight);
    return shell;
}
