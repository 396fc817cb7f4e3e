/*
 * Lays out six nested closed paths and sends birds round them in timed rows. local_createWave
 * makes the paths first, because each bird's lap command refers to one, and then a chain of
 * groups: a queue in the enemy layer holds the delay group, which holds the rows, which hold the
 * birds. buildBird picks the kind of bird by triangle and gives it two commands, a curved entry
 * and an endless lap. Each new group joins its parent before its own members are added, and a
 * failed creation ends the build.
 */
#include "game/wavescripts/WaveConcentricTriangles.h"

#include <cmath>

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/EnemyGroupRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorMetal.h"
#include "game/enemies/RazizorPilot.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavFollowPathRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/BezierPath.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveConcentricTriangles, CLASSID_WAVECONCENTRICTRIANGLES)
OQA_WAVE_CREATE_RECORD(WaveConcentricTriangles, 0x3de246ae);

namespace {

// The corners lie at a quarter and three quarters of a turn past the
// bottom one: cos and sin of 30 degrees.
constexpr float kTrianglesCos30 = 0.8660254f;
constexpr float kTrianglesSin30 = 0.5f;
// Rows 0.3 s apart, the first at once.
constexpr double kTrianglesRowGap = 0.3;
// After the entry the command list starts over at the lap; birds face their way.
constexpr int32_t kTrianglesLapAgain = 2;
constexpr int32_t kTrianglesFaceTheWay = 1;
// The entry: a 4-s course cut off after 2 s, half-way along, at its aim.
constexpr float kTrianglesEntrySpeed = 0.25f;
constexpr double kTrianglesEntryTime = 2.0;
// Both pulls are vertical, down at the start and up at the aim, so the sideways travel comes from
// the distance between the two knots alone.
constexpr float kTrianglesEntryPull = -400.0f;
constexpr float kTrianglesAimPull = 100.0f;
// Aim points: 200 up on the centre line, 50 out and 50 lower per pair of triangles.
constexpr float kTrianglesAimTop = 200.0f;
constexpr float kTrianglesAimStep = 50.0f;
// A lap in 16 s at an even pace, blended onto over 2 s.
constexpr int32_t kTrianglesEvenPace = 1;
// The speed is a share of the path per second, not a distance. Birds released 0.3 s apart on the
// outermost triangle therefore stay about 0.3 / 16, or 2 percent, of a lap apart, while larger
// triangles are simply flown faster.
constexpr float kTrianglesLapSpeed = 0.0625f;
constexpr int32_t kTrianglesBlendCurve = 2;
constexpr float kTrianglesBlendRate = 0.5f;

// Turns index j into a radius from 50 to 300 and returns the closed path, or null if it could not
// be created. For j = 3 the radius is 200: the bottom corner lies at y = 50 - 200 = -150, the
// upper two at x = 173 and -173, y = 150.
HelperBezierPath* makeTriangle(OqaBase* helpers, int32_t j) {
    const float r = static_cast<float>(j) / 5.0f * WaveConcentricTriangles::RADIUS_SPREAD +
                    WaveConcentricTriangles::INNER_RADIUS;
    const float y = WaveConcentricTriangles::CENTRE_Y;
    // Each control is a third of the radius long and at right angles to the line from the centre
    // to its corner, the same vector turned by 120 degrees from knot to knot.
    const float pull = r / 3.0f;
    // Counter-clockwise from the bottom corner; each control along the way on.
    const Vector knots[3][2] = {
        {{r * std::cos(-HALF_PI), y - r, 0.0f}, {pull, 0.0f, 0.0f}},
        {{kTrianglesCos30 * r, kTrianglesSin30 * r + y, 0.0f}, {-kTrianglesSin30 * pull, kTrianglesCos30 * pull, 0.0f}},
        {{-kTrianglesCos30 * r, kTrianglesSin30 * r + y, 0.0f},
         {-kTrianglesSin30 * pull, -kTrianglesCos30 * pull, 0.0f}},
    };
    return createInOrder<HelperBezierPath>(
        new HelperBezierPath(), helpers,
        [](HelperBezierPath* p) { HelperBezierPathConstructRPC::send(p, BezierPath::STYLE_MIXED, 0.0f, 0.0f); },
        [&knots](HelperBezierPath* p) {
            for (const auto& knot : knots) HelperBezierPathAddKnotRPC::send(p, knot[0], knot[1]);
            // Closing comes after the third knot, as it joins the last corner to the first. The
            // laps depend on it: both ends of the path must be the same point.
            HelperBezierPathCloseLoopRPC::send(p);
        });
}

}  // namespace

WaveConcentricTriangles::WaveConcentricTriangles() : WaveScript(TEXT_WAVECONCENTRICTRIANGLES) {}

void WaveConcentricTriangles::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    OqaBase* enemies = layer(LAYER_ENEMIES);
    // Read once and handed to every bird, so all entries are measured against the same field size.
    const Bounds bounds = playfieldBounds();
    HelperBezierPath* triangles[TRIANGLES] = {};
    for (int32_t j = 0; j < TRIANGLES; ++j)
        if (!(triangles[j] = makeTriangle(helpers, j))) return;
    GroupFirstN* queue = createInOrder(new GroupFirstN(), enemies,
                                       [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!queue) return;
    GroupDelay* rows = createInOrder(new GroupDelay(), nullptr, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, kTrianglesRowGap, kTrianglesRowGap, 1, false);
    });
    if (!rows) return;
    // The delay group is the queue's only member; the rows are timed by the delay group, not by
    // the queue.
    GroupFirstNAddMemberRPC::send(queue, rows);
    // Row 0 puts a bird on all six triangles, row 1 only on the outermost. From the inside out the
    // triangles get 6, 7, 8, 11, 16 and 32 birds, 80 in all, and no row is left empty.
    for (int32_t m = 0; m < ROWS; ++m) {
        EnemyGroup* row = createInOrder(new EnemyGroup(), nullptr, [](EnemyGroup* g) { EnemyConstructRPC::send(g); });
        if (!row) return;
        GroupDelayAddMemberRPC::send(rows, row);
        // Triangle j takes a bird every (6 - j)th row: the outermost every row.
        for (int32_t j = 0; j < TRIANGLES; ++j)
            if (m % (TRIANGLES - j) == 0 && !buildBird(row, triangles[j], m, j, bounds)) return;
    }
}

bool WaveConcentricTriangles::buildBird(EnemyGroup* row, HelperBezierPath* triangle, int32_t m, int32_t j,
                                        const Bounds& bounds) {
    // Gives successive rows different animation frames, from 0 in row 0 to 62 in row 31. Only the
    // razizors use it.
    const int32_t frame = 2 * m;
    Enemy* bird = nullptr;
    // Odd triangles carry razizors, a different kind on each, and even ones carry chicks. An added
    // seventh or eighth triangle would fall through to chicks.
    if (j == 1) {
        bird = createMetalRazizor(frame);
    } else if (j == 3) {
        bird = createPilotRazizor(frame);
    } else if (j == 5) {
        bird = createZigZagRazizor(frame);
    } else {
        bird = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    }
    if (!bird) return false;
    EnemyGroupAddMemberRPC::send(row, bird);
    Navigator* navigator = bird->navigator.get();
    NavigatorSetLoopModeRPC::send(navigator, kTrianglesLapAgain);
    NavigatorSetOrientationRPC::send(navigator, kTrianglesFaceTheWay);
    // Odd triangles are lapped clockwise, and their birds come in from the right.
    const bool bOdd = j % 2 != 0;
    const float s = bOdd ? 1.0f : -1.0f;
    // Triangles 0 and 1, 2 and 3, 4 and 5 share a height and mirror each other. Triangle 4 aims at
    // (-100, 100) and triangle 5 at (100, 100), while 0 and 1 both aim at (0, 200).
    const float h = static_cast<float>(j / 2);
    const Vector aim(kTrianglesAimStep * h * s, kTrianglesAimTop - kTrianglesAimStep * h, 0.0f);
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    // The start keeps a fixed offset from the aim, so birds from the same side fly one identical
    // curve, merely shifted. With half sizes of 400 and 300, triangle 5 starts at (440 + 100, 345
    // + 100).
    const Vector start(scaled(halfWidth, ENTRY_REACH_X) * s + aim.x, scaled(halfHeight, ENTRY_REACH_Y) + aim.y, 0.0f);
    NavGotoBezier* entry = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr,
        [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kTrianglesEntrySpeed, true); },
        [&](NavGotoBezier* c) {
            NavGotoBezierAddKnotRPC::send(c, start, Vector(0.0f, kTrianglesEntryPull, 0.0f));
            NavGotoBezierAddKnotRPC::send(c, aim, Vector(0.0f, kTrianglesAimPull, 0.0f));
            NavSetDurationRPC::send(c, kTrianglesEntryTime);
        });
    if (!entry) return false;
    // The entry has to be appended before the lap, since the loop mode set above restarts the list
    // at its second command.
    NavigatorAppendCommandRPC::send(navigator, entry);
    // The path is laid counter-clockwise, so running it from 1 to 0 gives the clockwise lap. Both
    // ends are the bottom corner, which lets one lap run into the next without a jump.
    const float from = bOdd ? 1.0f : 0.0f;
    NavFollowPath* lap = createInOrder<NavFollowPath>(
        new NavFollowPath(), nullptr,
        [&](NavFollowPath* c) {
            NavFollowPathConstructRPC::send(c, triangle, from, 1.0f - from, kTrianglesEvenPace, kTrianglesLapSpeed,
                                            true);
        },
        [bOdd](NavFollowPath* c) {
            // Goes with the face-the-way orientation: only birds that run the path backwards need
            // their facing turned round.
            if (bOdd) NavFollowPathSetReverseFacingRPC::send(c, true);
            NavSetInfluenceRPC::send(c, kTrianglesBlendCurve, kTrianglesBlendRate);
        });
    if (!lap) return false;
    NavigatorAppendCommandRPC::send(navigator, lap);
    return true;
}
