/*
 * Builds one long winding track and sends centipedes of growing length up it. local_createWave
 * collects the knots in a local array, sends them to a path object and passes that one path to
 * buildCentipede for each centipede. Segments are separate enemies that follow the same track a
 * fixed time apart, which is what makes them look like one body; no segment refers to another. The
 * queue holds back the later centipedes, and a segment's last command removes it at the end of the
 * track.
 */
#include "game/wavescripts/WaveCentipede.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorPilot.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavFollowPath.h"
#include "game/navigation/NavFollowPathRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/BezierPath.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveCentipede, CLASSID_WAVECENTIPEDE)
OQA_WAVE_INTRO_RECORD(WaveCentipede, 0xd989b5b5);
OQA_WAVE_CREATE_RECORD(WaveCentipede, 0xb4e91aee);

namespace {

// The first run lies 50 units above the bottom edge.
constexpr float kCentipedeFloor = 50.0f;
// The run ends' control offsets, and the climb's at the top.
constexpr float kCentipedeEndPull = 25.0f;
// Segments 0.2 s apart; the whole track in 16 s at an even pace.
constexpr double kCentipedeSegmentGap = 0.2;
constexpr int32_t kCentipedeEvenPace = 1;
// The speed is the share of the track covered per second, 1 / 16. With 0.2 s between segments,
// neighbours are 0.0125 of the track apart, so a longer track also stretches the centipede.
constexpr float kCentipedeTrackSpeed = 0.0625f;
// Body frames: chickens from 12, pilots from 36, one more per segment.
constexpr int32_t kCentipedeChickenFrame = 12;
constexpr int32_t kCentipedePilotFrame = 36;

}  // namespace

WaveCentipede::WaveCentipede() : WaveScript(TEXT_WAVECENTIPEDE, 0, true) {}

void WaveCentipede::local_showIntro() {
    Wave::local_showIntro();
    // Set after the base intro so that both values stand whatever it leaves in these fields; the
    // angle is minus a quarter turn.
    scrollAngle = -HALF_PI;
    zoom = 1.0f;
}

void WaveCentipede::local_createWave(ReceivedPacket*) {
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    // Run by run from the bottom: right, then left, each a step higher and a
    // step shorter at both ends; the last stops at the centre and the track
    // climbs out through the top.
    Vector knots[2 * KNOTS];
    int32_t n = 0;
    auto knot = [&](float x, float y, float controlX, float controlY) {
        knots[n++] = Vector(x, y, 0.0f);
        knots[n++] = Vector(controlX, controlY, 0.0f);
    };
    float x = scaled(halfWidth, EDGE_REACH_X);
    float y = kCentipedeFloor - halfHeight;
    // One turn lays a run to the right and one to the left, so run goes up by two. The control
    // offsets take the sign of the direction of travel, and x shrinks and y grows between runs.
    for (int32_t run = 0; run < RUNS; run += 2) {
        knot(-x, y, kCentipedeEndPull, 0.0f);
        knot(0.0f, y, scaled(x, RUN_PULL), 0.0f);
        knot(x, y, kCentipedeEndPull, 0.0f);
        x -= RUN_STEP;
        y += RUN_STEP;
        knot(x, y, -kCentipedeEndPull, 0.0f);
        knot(0.0f, y, -scaled(x, RUN_PULL), 0.0f);
        // Leaves out the left end of the final run, so the track turns upwards from the centre.
        // The test is met only when RUNS is even.
        if (run + 2 == RUNS) break;
        knot(-x, y, -kCentipedeEndPull, 0.0f);
        x -= RUN_STEP;
        y += RUN_STEP;
    }
    knot(0.0f, y + RUN_STEP, 0.0f, kCentipedeEndPull);
    knot(0.0f, scaled(halfHeight, EXIT_REACH_Y), 0.0f, kCentipedeEndPull);
    HelperBezierPath* track = createInOrder(new HelperBezierPath(), helpers, [](HelperBezierPath* p) {
        HelperBezierPathConstructRPC::send(p, BezierPath::STYLE_MIXED, 0.0f, 0.0f);
    });
    if (!track) return;
    // n counts vectors, so each step of two sends one knot.
    for (int32_t i = 0; i + 1 < n; i += 2) HelperBezierPathAddKnotRPC::send(track, knots[i], knots[i + 1]);
    // One centipede out at a time.
    GroupFirstN* queue = createInOrder(new GroupFirstN(), enemies,
                                       [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, 1); });
    if (!queue) return;
    for (int32_t b = 0; b < CENTIPEDES; ++b)
        if (!buildCentipede(queue, track, b)) return;
}

bool WaveCentipede::buildCentipede(GroupFirstN* queue, HelperBezierPath* track, int32_t b) {
    // Segments one at a time, the first at once.
    GroupDelay* centipede = createInOrder(new GroupDelay(), nullptr, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, kCentipedeSegmentGap, kCentipedeSegmentGap, 1, false);
    });
    if (!centipede) return false;
    GroupFirstNAddMemberRPC::send(queue, centipede);
    // The first centipede has SEGMENTS_STEP segments, the second twice and the third three times
    // as many.
    const int32_t segments = SEGMENTS_STEP * (b + 1);
    for (int32_t s = 0; s < segments; ++s) {
        Enemy* segment = nullptr;
        // Centipede 0 is chicks, 1 is chickens, 2 has chickens at even s and pilots at odd s, and
        // an index above 2 gives pilots throughout.
        if (b == 0) {
            segment = createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
        } else if (b == 1 || (b == 2 && s % 2 == 0)) {
            // In centipede 2, segment 4 is a chicken with frame 16 and segment 5 a pilot with
            // frame 41.
            const int32_t frame = s + kCentipedeChickenFrame;
            segment = createInOrder<Razizor>(
                new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
                [frame](Razizor* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        } else {
            const int32_t frame = s + kCentipedePilotFrame;
            segment = createInOrder<RazizorPilot>(
                new RazizorPilot(), nullptr, [](RazizorPilot* r) { RazizorConstructRPC::send(r); },
                [frame](RazizorPilot* r) {
                    RazizorSetBodySkinRPC::send(r, Razizor::BODY_PILOT, frame);
                    RazizorSetFaceSkinRPC::send(r, Razizor::FACE_PILOT_HELMET);
                    RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
                });
        }
        if (!segment) return false;
        GroupDelayAddMemberRPC::send(centipede, segment);
        // Up the whole track once, then removed unshot.
        NavFollowPath* crawl = createInOrder(new NavFollowPath(), nullptr, [track](NavFollowPath* c) {
            NavFollowPathConstructRPC::send(c, track, 0.0f, 1.0f, kCentipedeEvenPace, kCentipedeTrackSpeed, true);
        });
        if (!crawl) return false;
        Navigator* navigator = segment->navigator.get();
        NavigatorAppendCommandRPC::send(navigator, crawl);
        // Has to come after the crawl, as the commands are worked through in the order they were
        // appended.
        if (!appendKill(navigator)) return false;
    }
    return true;
}
