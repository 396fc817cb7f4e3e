/*
 * Drives four lanes of vehicles from left to right while one moving anchor shifts them together.
 * The anchor is a DummyEnemy looping on a small closed curve, and it must be built before the
 * lanes because each vehicle's drive command is attached to it. A lane then takes its row of the
 * table, makes a GroupDelay for the releases and gives each vehicle a jump to the left end, a
 * drive to the right end and a kill. A refused object ends the build, with earlier lanes left
 * standing.
 */
#include "game/wavescripts/Wave4LaneHighway.h"

#include "engine/core/math/Vector.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/EggshellCoin.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerChickRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/wavescripts/ShellWithPilot.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave4LaneHighway, CLASSID_WAVE4LANEHIGHWAY)
OQA_WAVE_CREATE_RECORD(Wave4LaneHighway, 0x073def62);

namespace {

// The road tilts slightly with its heading and laps its figure-eight for
// ever, one lap in 8 s, 25 units either side of the centre.
constexpr int32_t kHighwayRoadOrientation = 4;
constexpr int32_t kHighwayRoadLoop = 1;
constexpr float kHighwaySwayRate = 0.125f;
constexpr float kHighwaySwayHalfWidth = 25.0f;
// Both knots use this same downward arm. That makes the two halves of the loop cross in the
// middle; opposite arms would give a plain oval.
constexpr float kHighwaySwayArm = -50.0f;
// Vehicles lean with their heading; the chick saucer in its shell leans more.
constexpr int32_t kHighwayVehicleOrientation = 1;
constexpr int32_t kHighwaySaucerOrientation = 2;
// Vehicles wait and leave 1.2 half widths out from the centre.
constexpr double kHighwayEndFactor = 1.2;

// Per lane: depth below the top edge, release spacing, vehicles and speed.
struct HighwayLane {
    float belowTop;
    double spacing;
    int32_t vehicles;
    float speed;
};
// Vehicles times spacing is 48 s in each lane, so the lanes run dry at about the same time: the
// last releases fall at 32, 40, 46 and 47.5 s. Changing one number without its partner breaks that
// balance. The table makes 129 vehicles in all.
constexpr HighwayLane kHighwayLanes[Wave4LaneHighway::LANES] = {
    {100.0f, 16.0, 3, 50.0f}, {150.0f, 8.0, 6, 100.0f}, {210.0f, 2.0, 24, 200.0f}, {280.0f, 0.5, 96, 400.0f}};

}  // namespace

Wave4LaneHighway::Wave4LaneHighway() : WaveScript(TEXT_WAVE4LANEHIGHWAY, 0, true) {}

// The anchor gets its loop mode and its curve here and is then passed to each lane, so a single
// sway moves the whole road and the lanes stay in step with each other.
void Wave4LaneHighway::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    DummyEnemy* road =
        createInOrder(new DummyEnemy(), enemies, [](DummyEnemy* d) { EnemyConstructRPC::send(d); });
    if (!road) return;
    Navigator* anchor = road->navigator.get();
    NavigatorSetOrientationRPC::send(anchor, kHighwayRoadOrientation);
    NavigatorSetLoopModeRPC::send(anchor, kHighwayRoadLoop);
    NavGotoBezier* sway = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kHighwaySwayRate, true); },
        [](NavGotoBezier* c) {
            const Vector arm(0.0f, kHighwaySwayArm, 0.0f);
            NavGotoBezierAddKnotRPC::send(c, Vector(kHighwaySwayHalfWidth, 0.0f, 0.0f), arm);
            NavGotoBezierAddKnotRPC::send(c, Vector(-kHighwaySwayHalfWidth, 0.0f, 0.0f), arm);
            // Closing the curve joins its end to its start, so the endless laps run on without a
            // jump.
            NavGotoBezierCloseLoopRPC::send(c);
        });
    if (!sway) return;
    NavigatorAppendCommandRPC::send(anchor, sway);
    for (int32_t lane = 0; lane < LANES; ++lane)
        if (!buildLane(enemies, road, lane, width, height)) return;
}

bool Wave4LaneHighway::buildLane(OqaBase* enemies, DummyEnemy* road, int32_t lane, float width, float height) {
    const HighwayLane& l = kHighwayLanes[lane];
    // With a height of 800 the lanes lie at y = 300, 250, 190 and 120.
    const float y = height / 2.0f - l.belowTop;
    // With a width of 1000 this is 600, so vehicles wait and finish 100 beyond the side edges,
    // more than the 25 units of sway.
    const float end = static_cast<float>(static_cast<double>(width / 2.0f) * kHighwayEndFactor);
    // The first vehicle leaves at 0 s and vehicle i at i times the spacing. Vehicles of a lane
    // share one route and one speed, so they keep their distance and never overtake.
    GroupDelay* release = createInOrder(new GroupDelay(), enemies, [&l](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, l.spacing, l.spacing, 1, false);
    });
    if (!release) return false;
    for (int32_t i = 0; i < l.vehicles; ++i) {
        Enemy* vehicle = makeVehicle(lane, i);
        if (!vehicle) return false;
        GroupDelayAddMemberRPC::send(release, vehicle);
        Navigator* navigator = vehicle->navigator.get();
        NavigatorSetOrientationRPC::send(navigator, kHighwayVehicleOrientation);
        // The jump has no formation, so the waiting place is fixed on the field. The road's
        // movement comes in with the drive command, which is attached to the anchor.
        NavigatorJumpToRPC::send(navigator, Vector(-end, y, 0.0f), 0.0f, nullptr);
        NavGotoPoint* drive = createInOrder<NavGotoPoint>(
            new NavGotoPoint(), nullptr,
            [&](NavGotoPoint* c) { NavGotoPointConstructRPC::send(c, l.speed, false, Vector(end, y, 0.0f)); },
            [road](NavGotoPoint* c) { NavSetAttachedFormationRPC::send(c, road); });
        if (!drive) return false;
        NavigatorAppendCommandRPC::send(navigator, drive);
        // The kill stands last in the queue, so it is reached when the drive has ended at the
        // right end.
        if (!appendKill(navigator)) return false;
    }
    return true;
}

// Returns the object that buildLane puts in the release group and steers. For lane 0 that is the
// shell, not the saucer within.
Enemy* Wave4LaneHighway::makeVehicle(int32_t lane, int32_t i) {
    switch (lane) {
    case 0:
        // The saucer is made by a callback handed to makeShellAround. The callback returns null if
        // the saucer was refused, and the orientation is sent just when there is one.
        return makeShellAround([]() -> Enemy* {
            UfoSaucerChick* saucer = createInOrder(new UfoSaucerChick(), nullptr,
                                                   [](UfoSaucerChick* u) { UfoSaucerChickConstructRPC::send(u); });
            if (saucer) NavigatorSetOrientationRPC::send(saucer->navigator.get(), kHighwaySaucerOrientation);
            return saucer;
        });
    case 1:
        return createInOrder<RazizorPilot>(
            new RazizorPilot(), nullptr, [](RazizorPilot* r) { RazizorConstructRPC::send(r); },
            [i](RazizorPilot* r) {
                // The vehicle number is the body frame, 0 to 5 in this lane and 0 to 23 in the
                // chickens' lane, so no two in a lane have the same frame.
                RazizorSetBodySkinRPC::send(r, Razizor::BODY_PILOT, i);
                RazizorSetFaceSkinRPC::send(r, Razizor::FACE_PILOT_HELMET);
                RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
            });
    case 2:
        return createInOrder<Razizor>(
            new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
            [i](Razizor* r) {
                RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, i);
                RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
            });
    // With LANES at 4 this is lane 3. A lane added to the table would also get chicks unless it is
    // given a case of its own.
    default:
        return createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    }
}
