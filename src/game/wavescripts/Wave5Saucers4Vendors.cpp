/*
 * Sets up a row of saucers that repeat a warning and a beam, with queues of enemy groups lined up
 * in the columns between them. Each queue has its own vertical path and a GroupFirstN that meters
 * its groups; a group finds its place along the path, and its members are placed and wobble
 * relative to the group. Construction runs from path to keeper to group to member, because each
 * step needs the object made before it. A null command or object becomes false and ends the whole
 * build.
 */
#include "game/wavescripts/Wave5Saucers4Vendors.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/Barrier5A3.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerAlien.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavAttack.h"
#include "game/navigation/NavAttackRPCs.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavDelay.h"
#include "game/navigation/NavDelayRPCs.h"
#include "game/navigation/NavGotoPoint.h"
#include "game/navigation/NavGotoPointRPCs.h"
#include "game/navigation/NavLissajous.h"
#include "game/navigation/NavLissajousRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavPathQueue.h"
#include "game/navigation/NavPathQueueRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave5Saucers4Vendors, CLASSID_WAVE5SAUCERS4VENDORS)
OQA_WAVE_CREATE_RECORD(Wave5Saucers4Vendors, 0x7661529d);

namespace {

// Columns: saucer n at -0.45 W + 0.225 W n, queue v halfway between two.
constexpr double kVendorsFirstColumn = -0.45;
constexpr double kVendorsSaucerStep = 0.225;
// Half the saucer step. Queues use the odd multiples 2v + 1, so queue 0 stands at -0.45 + 0.1125 =
// -0.3375 W, midway between the saucers at -0.45 and -0.225. The two steps must change together.
constexpr double kVendorsQueueStep = 0.1125;
// Heights as fractions of H: the saucers start above the top edge and stop
// below it; the queue path runs from the centre line to above the top edge;
// groups wait higher still.
constexpr double kVendorsSaucerStart = 0.575;
constexpr double kVendorsSaucerStop = 0.35;
constexpr double kVendorsPathTop = 0.575;
constexpr double kVendorsGroupWait = 0.8;
// Saucers: never turn; drop the fly-in and stagger, then repeat the warning
// and the beam for ever.
constexpr int32_t kVendorsNeverTurn = 0;
constexpr int32_t kVendorsSaucerLoop = 4;
constexpr float kVendorsFlyInRate = 0.5f;
constexpr int32_t kVendorsFlyInEasing = 3;
constexpr double kVendorsStagger = 0.25;
constexpr double kVendorsWarningTime = 1.0;
constexpr double kVendorsBeamTime = 3.0;
// Groups: drop the jump once, then two queue commands taking turns, each
// taking the group's place (0.2 of the path apart) over 1 s on curve 6.
constexpr int32_t kVendorsGroupLoop = 2;
// The path is 0.575 H long, so neighbouring places are 0.115 H apart: 92 units with a height of
// 800.
constexpr float kVendorsPlaceSpacing = 0.2f;
constexpr int32_t kVendorsPlaceCurve = 6;
constexpr float kVendorsPlaceRate = 1.0f;
constexpr double kVendorsPlaceTime = 1.0;
// Members stand 50 apart facing up and wobble 5 units on a Lissajous
// figure run once every 4 s, for ever.
constexpr float kVendorsRowGap = 50.0f;
constexpr float kVendorsWobbleSize = 5.0f;
constexpr float kVendorsWobbleSpeed = 0.25f;
constexpr float kVendorsWobbleDecay = 0.0f;
// Chickens' body frame: 6 per group index.
constexpr int32_t kVendorsFrameStep = 6;
// Barriers: unanchored, full strength and size, straight, upside down.
constexpr float kVendorsBarrierFactor = 1.0f;
constexpr float kVendorsBarrierScale = 1.0f;
constexpr float kVendorsBarrierBend = 0.0f;
constexpr float kVendorsBarrierOffset = PI;

// Members of group c at places u = 0, 1, 2 (the same in every queue).
constexpr Wave5Saucers4Vendors::Kind kVendorsNone = Wave5Saucers4Vendors::NONE,
                                     kVendorsChick = Wave5Saucers4Vendors::CHICK,
                                     kVendorsChicken = Wave5Saucers4Vendors::CHICKEN,
                                     kVendorsPilot = Wave5Saucers4Vendors::PILOT,
                                     kVendorsBarrier = Wave5Saucers4Vendors::BARRIER;
// Row c describes the group added to the keeper as number c. The twelve rows hold 12 chicks, 9
// chickens, 9 pilots and 4 barriers, and the two barrier rows leave their middle place empty.
constexpr Wave5Saucers4Vendors::Kind kVendorsRows[Wave5Saucers4Vendors::GROUPS][Wave5Saucers4Vendors::ROW] = {
    {kVendorsChick, kVendorsChick, kVendorsChick},       {kVendorsChick, kVendorsChick, kVendorsChick},
    {kVendorsChick, kVendorsChick, kVendorsChick},       {kVendorsChick, kVendorsChicken, kVendorsChick},
    {kVendorsBarrier, kVendorsNone, kVendorsBarrier},    {kVendorsChicken, kVendorsChick, kVendorsChicken},
    {kVendorsChicken, kVendorsChicken, kVendorsChicken}, {kVendorsChicken, kVendorsPilot, kVendorsChicken},
    {kVendorsBarrier, kVendorsNone, kVendorsBarrier},    {kVendorsPilot, kVendorsChicken, kVendorsPilot},
    {kVendorsPilot, kVendorsPilot, kVendorsPilot},       {kVendorsPilot, kVendorsPilot, kVendorsPilot},
};

// With a width of 1000, saucers 0 and 1 stand at -450 and -225. The sum is done in double and
// narrowed once at the end.
float vendorsColumn(double step, int32_t i, float width) {
    return static_cast<float>(kVendorsFirstColumn * width + step * width * i);
}

float vendorsHeight(double fraction, float height) { return static_cast<float>(fraction * height); }

// Takes the result of createInOrder as it comes, so a refused command is caught here before
// anything is sent. Callers can build and append in one expression and just pass the false on.
template <class T>
bool appendVendorsCommand(Navigator* navigator, T* command) {
    if (!command) return false;
    NavigatorAppendCommandRPC::send(navigator, command);
    return true;
}

// The duration is sent after the construct call. The result may be null, which
// appendVendorsCommand turns into false.
NavAttack* makeVendorsAttack(int32_t type, double duration) {
    return createInOrder<NavAttack>(
        new NavAttack(), nullptr, [type](NavAttack* c) { NavAttackConstructRPC::send(c, type); },
        [duration](NavAttack* c) { NavSetDurationRPC::send(c, duration); });
}

// The caller does the new because it alone knows the class, Razizor or RazizorPilot. The messages
// are the same for both apart from the helmet face.
Razizor* makeVendorsChicken(Razizor* made, int32_t style, int32_t frame, bool bHelmet) {
    return createInOrder<Razizor>(
        made, nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
        [=](Razizor* r) {
            RazizorSetBodySkinRPC::send(r, style, frame);
            if (bHelmet) RazizorSetFaceSkinRPC::send(r, Razizor::FACE_PILOT_HELMET);
            RazizorSetLookModeRPC::send(r, Razizor::LOOK_AROUND);
        });
}

}  // namespace

Wave5Saucers4Vendors::Wave5Saucers4Vendors() : WaveScript(TEXT_WAVE5SAUCERS4VENDORS) {}

Wave5Saucers4Vendors::Kind Wave5Saucers4Vendors::memberKind(int32_t group, int32_t place) {
    // Out-of-range indexes count as an empty place instead of reading past the table.
    if (group < 0 || group >= GROUPS || place < 0 || place >= ROW) return NONE;
    return kVendorsRows[group][place];
}

// The paths go in the helper layer, the saucers and keepers in the enemy layer. The queues do not
// refer to the saucers; the two line up solely through the shared column formula.
void Wave5Saucers4Vendors::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    for (int32_t n = 0; n < SAUCERS; ++n)
        if (!buildSaucer(enemies, n, width, height)) return;
    for (int32_t v = 0; v < QUEUES; ++v)
        if (!buildQueue(helpers, enemies, v, width, height)) return;
}

// The queue is fly-in, stagger, warning, beam, and the loop mode depends on exactly this order: it
// drops the first two and repeats the last two. A command inserted here would change which part
// repeats.
bool Wave5Saucers4Vendors::buildSaucer(OqaBase* enemies, int32_t n, float width, float height) {
    UfoSaucerAlien* saucer =
        createInOrder<UfoSaucerAlien>(new UfoSaucerAlien(), enemies, [](UfoSaucerAlien* u) { u->construct(); });
    if (!saucer) return false;
    Navigator* navigator = saucer->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kVendorsNeverTurn);
    NavigatorSetLoopModeRPC::send(navigator, kVendorsSaucerLoop);
    const float x = vendorsColumn(kVendorsSaucerStep, n, width);
    // With a height of 800 the saucer starts at y = 460, above the edge at 400, and stops at 280.
    // The x is the same for both, so it comes straight down.
    NavigatorJumpToRPC::send(navigator, Vector(x, vendorsHeight(kVendorsSaucerStart, height), 0.0f), 0.0f, nullptr);
    const Vector stop(x, vendorsHeight(kVendorsSaucerStop, height), 0.0f);
    NavGotoPoint* flyIn = createInOrder<NavGotoPoint>(
        new NavGotoPoint(), nullptr,
        [&stop](NavGotoPoint* c) { NavGotoPointConstructRPC::send(c, kVendorsFlyInRate, true, stop); },
        [](NavGotoPoint* c) { NavMoveSetCurveEasingRPC::send(c, kVendorsFlyInEasing); });
    if (!appendVendorsCommand(navigator, flyIn)) return false;
    // Saucer 0 waits 0 s but still gets the command, so that the loop mode finds the same four in
    // each queue. As the stagger is not repeated and each cycle lasts 1 + 3 = 4 s, the
    // quarter-second offsets between neighbours persist from cycle to cycle.
    const double stagger = kVendorsStagger * n;
    NavDelay* wait =
        createInOrder(new NavDelay(), nullptr, [stagger](NavDelay* c) { NavDelayConstructRPC::send(c, stagger); });
    if (!appendVendorsCommand(navigator, wait)) return false;
    if (!appendVendorsCommand(navigator, makeVendorsAttack(UfoSaucerAlien::ATTACK_WARNING, kVendorsWarningTime)))
        return false;
    // The last append decides the result, so true means the full queue of four commands is in
    // place.
    return appendVendorsCommand(navigator, makeVendorsAttack(UfoSaucerAlien::ATTACK_BEAM, kVendorsBeamTime));
}

bool Wave5Saucers4Vendors::buildQueue(OqaBase* helpers, OqaBase* enemies, int32_t v, float width, float height) {
    const float x = vendorsColumn(kVendorsQueueStep, 2 * v + 1, width);
    // A still vertical line from the centre line to above the top edge.
    HelperBezierPath* path = createInOrder(new HelperBezierPath(), helpers, [](HelperBezierPath* p) {
        HelperBezierPathConstructRPC::send(p, 0, 0.0f, 0.0f);
    });
    if (!path) return false;
    // An arm of one third of the length spaces the curve's control points evenly, so equal
    // fractions of the path are equal distances and the places in the queue are evenly apart.
    const Vector control(0.0f, static_cast<float>(kVendorsPathTop * height / 3.0), 0.0f);
    HelperBezierPathAddKnotRPC::send(path, Vector(x, 0.0f, 0.0f), control);
    HelperBezierPathAddKnotRPC::send(path, Vector(x, vendorsHeight(kVendorsPathTop, height), 0.0f), control);
    // OUT_AT_ONCE limits how many groups this queue has in play, and the others wait their turn.
    // Each queue has its own keeper, so clearing one column does not bring on groups in another.
    GroupFirstN* keeper = createInOrder(new GroupFirstN(), enemies,
                                        [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, OUT_AT_ONCE); });
    if (!keeper) return false;
    for (int32_t c = 0; c < GROUPS; ++c)
        if (!buildGroup(keeper, path, c, x, height)) return false;
    return true;
}

// The group joins the keeper first, then gets its commands, then its members. Members come last
// because their placing and wobble are tied to the group.
bool Wave5Saucers4Vendors::buildGroup(GroupFirstN* keeper, HelperBezierPath* path, int32_t c, float x, float height) {
    EnemyGroup* group = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
    if (!group) return false;
    GroupFirstNAddMemberRPC::send(keeper, group);
    Navigator* navigator = group->navigator.get();
    NavigatorSetLoopModeRPC::send(navigator, kVendorsGroupLoop);
    NavigatorSetOrientationRPC::send(navigator, kVendorsNeverTurn);
    // With a height of 800 a waiting group stands at y = 640, well above the path's upper end at
    // 460, and comes down into its place from there.
    NavigatorJumpToRPC::send(navigator, Vector(x, vendorsHeight(kVendorsGroupWait, height), 0.0f), 0.0f, nullptr);
    // The two commands are identical, and the loop mode alternates between them. Blend and
    // duration are both 1 s, so one is fully in force just as its twin takes over.
    for (int i = 0; i < 2; ++i) {
        NavPathQueue* place = createInOrder<NavPathQueue>(
            new NavPathQueue(), nullptr,
            [path](NavPathQueue* q) { NavPathQueueConstructRPC::send(q, path, 0.0f, kVendorsPlaceSpacing); },
            [](NavPathQueue* q) {
                NavSetInfluenceRPC::send(q, kVendorsPlaceCurve, kVendorsPlaceRate);
                NavSetDurationRPC::send(q, kVendorsPlaceTime);
            });
        if (!appendVendorsCommand(navigator, place)) return false;
    }
    for (int32_t u = 0; u < ROW; ++u)
        if (!buildMember(group, c, u)) return false;
    return true;
}

// Makes one member in three stages: the object for its kind, its place in the group, and its
// wobble. The switch leaves a refused object as null for the single test after it.
bool Wave5Saucers4Vendors::buildMember(EnemyGroup* group, int32_t c, int32_t u) {
    const int32_t frame = kVendorsFrameStep * c;
    Enemy* member = nullptr;
    switch (memberKind(c, u)) {
        case NONE:
            // An empty place counts as success. Returning false would be taken as a refusal and
            // end the whole wave's build.
            return true;
        case CHICK:
            member = createInOrder(new Chick(), nullptr, [](Chick* k) { ChickConstructRPC::send(k); });
            break;
        case CHICKEN:
            // The frame depends on the group number alone, so chickens and pilots of one group
            // match: group 7 uses frame 42 for all three.
            member = makeVendorsChicken(new Razizor(), Razizor::BODY_ZIGZAG, frame, false);
            break;
        case PILOT:
            member = makeVendorsChicken(new RazizorPilot(), Razizor::BODY_PILOT, frame, true);
            break;
        case BARRIER:
            member = createInOrder<Barrier5A3>(
                new Barrier5A3(), nullptr,
                [](Barrier5A3* b) {
                    Barrier5A3ConstructRPC::send(b, nullptr, kVendorsBarrierFactor, kVendorsBarrierScale,
                                                 kVendorsBarrierBend, kVendorsBarrierOffset);
                },
                [](Barrier5A3* b) { EnemySetLeaveAtWaveEndRPC::send(b); });
            break;
    }
    if (!member) return false;
    EnemyGroupAddMemberRPC::send(group, member);
    // Places 0, 1 and 2 give -50, 0 and 50, which centres the row on the group. An empty middle
    // place leaves a gap of 100 between its two barriers.
    const float along = -kVendorsRowGap + kVendorsRowGap * static_cast<float>(u);
    // Passing the group makes the position relative to it, so the member lands in its row wherever
    // the group is at that moment.
    NavigatorJumpToRPC::send(member->navigator.get(), Vector(along, 0.0f, 0.0f), HALF_PI, group);
    // The phase is drawn once the command is registered, the same on every peer.
    NavLissajous* wobble = createInOrder<NavLissajous>(
        new NavLissajous(), nullptr,
        [](NavLissajous* l) {
            // One draw is made for each member that exists; an empty place has returned before
            // this. Changing the table or the build order therefore shifts the phases of the
            // members built later.
            const float phase = NetRole::getCurrent()->netRandom.getF(1.0f);
            NavLissajousConstructRPC::send(l, kVendorsWobbleSize, kVendorsWobbleSpeed, kVendorsWobbleDecay, phase);
        },
        [group](NavLissajous* l) { NavSetAttachedFormationRPC::send(l, group); });
    return appendVendorsCommand(member->navigator.get(), wobble);
}
