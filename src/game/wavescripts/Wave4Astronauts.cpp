/*
 * Sets paths in motion and gives every bird a fixed fraction of one of them, so the formation
 * circles because the paths run, not because the birds steer. The closed loop carries the
 * astronauts; each row of chicks has an arch of its own. A bird gets two commands: a stretch of an
 * entry curve cut off by a duration, then a station on its path that draws it in gradually. Paths
 * are built before the birds that refer to them, and a refused object ends the build.
 */
#include "game/wavescripts/Wave4Astronauts.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/AstronautRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavPathPositionRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/BezierPath.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(Wave4Astronauts, CLASSID_WAVE4ASTRONAUTS)
OQA_WAVE_CREATE_RECORD(Wave4Astronauts, 0x0ed3eb25);

namespace {

// Every path goes round once in 32 s.
constexpr float kAstronautsLapRate = 0.03125f;
// The loop: a rectangle between a fifth and two fifths of the height up,
// a quarter of the width either side, its tangents 200 long.
constexpr double kAstronautsLoopTop = 0.4;
constexpr double kAstronautsLoopBottom = 0.2;
constexpr float kAstronautsLoopTangent = 200.0f;
// Astronauts enter from 0.65 heights up, pulled down 100, for 0.1 s of a
// 3 s curve, then glide onto the loop on the cosine curve over 4 s.
constexpr double kAstronautsEntryHeight = 0.65;
constexpr float kAstronautsEntryPull = -100.0f;
constexpr float kAstronautsEntryTail = -1.0f;
constexpr float kAstronautsCurveRate = 1.0f / 3.0f;
// Far shorter than the curve: at a steady pace 0.1 s covers a thirtieth of it, so the second knot
// merely shapes the start and is never reached.
constexpr double kAstronautsEntryTime = 0.1;
constexpr int32_t kAstronautsGlideCurve = 6;
constexpr float kAstronautsGlideRate = 0.25f;
// Rows: the lower at -0.125 heights, the next 0.05 heights above; arches
// reach 0.55 widths out, dip 50 at the ends and rise 50 in the middle.
constexpr double kAstronautsRowY = -0.125;
constexpr double kAstronautsRowStep = 0.05;
constexpr double kAstronautsArchEnd = 0.55;
constexpr float kAstronautsArchRise = 50.0f;
constexpr float kAstronautsArchTangent = -200.0f;
// Chicks: one every 0.1 s; in from 0.575 heights up for 2 s of the curve,
// then onto the arch on the square curve within 1 s.
constexpr double kAstronautsChickGap = 0.1;
constexpr double kAstronautsFlyInHeight = 0.575;
constexpr double kAstronautsFlyInTime = 2.0;
constexpr int32_t kAstronautsChickCurve = 2;
constexpr float kAstronautsChickRate = 1.0f;

}  // namespace

Wave4Astronauts::Wave4Astronauts() : WaveScript(TEXT_WAVE4ASTRONAUTS) {}

void Wave4Astronauts::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.top - bounds.bottom;
    const float side = width / 4.0f;
    // On a field 800 by 600 the corners are at x = -200 and 200, y = 120 and 240. The tangents
    // turn a quarter clockwise from knot to knot, which rounds the corners.
    const float top = static_cast<float>(kAstronautsLoopTop * height);
    const float bottom = static_cast<float>(kAstronautsLoopBottom * height);
    const float t = kAstronautsLoopTangent;
    // Clockwise: down the right side, along the bottom, up the left side.
    const Vector loopKnots[4][2] = {
        {{side, top, 0.0f}, {t, -t, 0.0f}},
        {{side, bottom, 0.0f}, {-t, -t, 0.0f}},
        {{-side, bottom, 0.0f}, {-t, t, 0.0f}},
        {{-side, top, 0.0f}, {t, t, 0.0f}},
    };
    HelperBezierPath* loop = createInOrder<HelperBezierPath>(
        new HelperBezierPath(), helpers,
        [](HelperBezierPath* p) {
            HelperBezierPathConstructRPC::send(p, BezierPath::STYLE_MIXED, kAstronautsLapRate, 0.0f);
        },
        [&loopKnots](HelperBezierPath* p) {
            for (const auto& knot : loopKnots) HelperBezierPathAddKnotRPC::send(p, knot[0], knot[1]);
            // Joins the last knot at the upper left to the first at the upper right, which makes
            // the top side, so all four knots have to be in by then.
            HelperBezierPathCloseLoopRPC::send(p);
        });
    if (!loop) return;
    const float entryY = static_cast<float>(kAstronautsEntryHeight * height);
    for (int32_t j = 0; j < ASTRONAUTS; ++j) {
        Astronaut* astronaut = createInOrder<Astronaut>(
            new Astronaut(), enemies, [](Astronaut* a) { AstronautConstructRPC::send(a); },
            [](Astronaut* a) { NavigatorSetOrientationRPC::send(a->navigator.get(), 1); });
        if (!astronaut) return;
        Navigator* navigator = astronaut->navigator.get();
        // Each step of j moves an eighth of the width: -200, -100, 0 and so on for a width of 800.
        const float entryX = -width / 4.0f + width / 2.0f * static_cast<float>(j) / 4.0f;
        NavGotoBezier* entry = createInOrder<NavGotoBezier>(
            new NavGotoBezier(), nullptr,
            [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kAstronautsCurveRate, true); },
            [&](NavGotoBezier* c) {
                NavGotoBezierAddKnotRPC::send(c, Vector(entryX, entryY, 0.0f),
                                              Vector(0.0f, kAstronautsEntryPull, 0.0f));
                NavGotoBezierAddKnotRPC::send(c, Vector(), Vector(0.0f, kAstronautsEntryTail, 0.0f));
                NavSetDurationRPC::send(c, kAstronautsEntryTime);
            });
        if (!entry) return;
        NavigatorAppendCommandRPC::send(navigator, entry);
        // Divided by the full count, so the last value stays short of 1; on a closed loop 1 is the
        // same point as 0, and two astronauts would share it.
        const float along = static_cast<float>(j) / static_cast<float>(ASTRONAUTS);
        // Holds the astronaut at its fraction while the loop runs at its lap rate. The influence
        // grows by 0.25 a second, so the station takes over from the entry curve without a jump.
        // Nothing is queued after it.
        NavPathPosition* station = createInOrder<NavPathPosition>(
            new NavPathPosition(), nullptr,
            [&](NavPathPosition* c) { NavPathPositionConstructRPC::send(c, loop, along); },
            [](NavPathPosition* c) { NavSetInfluenceRPC::send(c, kAstronautsGlideCurve, kAstronautsGlideRate); });
        if (!station) return;
        NavigatorAppendCommandRPC::send(navigator, station);
    }
    for (int32_t k = 0; k < ROWS; ++k)
        if (!buildRow(helpers, enemies, k, width, height)) return;
}

bool Wave4Astronauts::buildRow(OqaBase* helpers, OqaBase* enemies, int32_t k, float width, float height) {
    // s: +1 for the row that runs right to left, -1 for its mirror.
    const float s = static_cast<float>(1 - 2 * k);
    // For a height of 600, y is -75 for row 0 and -45 for row 1, so the first arch climbs from
    // -125 at its ends to -25 in the middle.
    const float y = static_cast<float>((kAstronautsRowY + kAstronautsRowStep * k) * height);
    // On a field 800 wide the ends lie at 440, 40 past the edge. s swaps start and end, and the
    // tangent flips with it to point along the travel: left for row 0, right for row 1.
    const float end = static_cast<float>(kAstronautsArchEnd * width) * s;
    const Vector tangent(kAstronautsArchTangent * s, 0.0f, 0.0f);
    HelperBezierPath* arch = createInOrder<HelperBezierPath>(
        new HelperBezierPath(), helpers,
        [s](HelperBezierPath* p) {
            HelperBezierPathConstructRPC::send(p, BezierPath::STYLE_CUBIC, kAstronautsLapRate, s * HALF_PI);
        },
        [&](HelperBezierPath* p) {
            // The arch stays open, unlike the astronauts' loop: what runs off one end comes in
            // again at the other, and with both ends outside the field that switch is out of view.
            HelperBezierPathSetLoopingRPC::send(p, true);
            HelperBezierPathAddKnotRPC::send(p, Vector(end, y - kAstronautsArchRise, 0.0f), tangent);
            HelperBezierPathAddKnotRPC::send(p, Vector(0.0f, y + kAstronautsArchRise, 0.0f), tangent);
            HelperBezierPathAddKnotRPC::send(p, Vector(-end, y - kAstronautsArchRise, 0.0f), tangent);
        });
    if (!arch) return false;
    // Equal separations give an even gap, and the first delay of 0 is the same for each row, so
    // the rows start together.
    GroupDelay* row = createInOrder(new GroupDelay(), enemies, [](GroupDelay* d) {
        GroupDelayConstructRPC::send(d, 0.0, kAstronautsChickGap, kAstronautsChickGap, 1, false);
    });
    if (!row) return false;
    // Row 0 comes in a quarter of the width left of centre and row 1 a quarter right, while their
    // first chicks aim for the opposite edges, so the rows cross on the way in.
    const Vector flyInStart(-width / 4.0f + width / 2.0f * static_cast<float>(k),
                            static_cast<float>(kAstronautsFlyInHeight * height), 0.0f);
    const Vector pull(0.0f, kAstronautsEntryPull, 0.0f);
    for (int32_t m = 0; m < CHICKS_PER_ROW; ++m) {
        Chick* chick = createInOrder<Chick>(
            new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); },
            [](Chick* c) { NavigatorSetOrientationRPC::send(c->navigator.get(), 1); });
        if (!chick) return false;
        GroupDelayAddMemberRPC::send(row, chick);
        Navigator* navigator = chick->navigator.get();
        // Steps of an eighth of the width from the side where the arch starts: s = 1 and a width
        // of 800 give 400, 300, 200 and on to 0 at m = 4.
        const float x = s * width / 2.0f * (1.0f - static_cast<float>(m) / 4.0f);
        NavGotoBezier* flyIn = createInOrder<NavGotoBezier>(
            new NavGotoBezier(), nullptr,
            [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kAstronautsCurveRate, true); },
            [&](NavGotoBezier* c) {
                NavGotoBezierAddKnotRPC::send(c, flyInStart, pull);
                NavGotoBezierAddKnotRPC::send(c, Vector(x, y, 0.0f), pull);
                // Ends the 3 s curve before its target is reached; the station takes the chick the
                // rest of the way.
                NavSetDurationRPC::send(c, kAstronautsFlyInTime);
            });
        if (!flyIn) return false;
        NavigatorAppendCommandRPC::send(navigator, flyIn);
        const float along = static_cast<float>(m) / static_cast<float>(CHICKS_PER_ROW);
        NavPathPosition* station = createInOrder<NavPathPosition>(
            new NavPathPosition(), nullptr,
            [&](NavPathPosition* c) { NavPathPositionConstructRPC::send(c, arch, along); },
            [](NavPathPosition* c) { NavSetInfluenceRPC::send(c, kAstronautsChickCurve, kAstronautsChickRate); });
        if (!station) return false;
        // The last command of the chick, so it keeps its fraction of the arch and travels with it.
        NavigatorAppendCommandRPC::send(navigator, station);
    }
    return true;
}
