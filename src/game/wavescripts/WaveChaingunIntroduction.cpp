/*
 * Builds the wave in one pass: a carrier, a turret riding on it, then three rows of birds. Each
 * row gets a looping track first, then a timed release group, then eight birds that join the group
 * and carry two queued moves, a curved entry and a hold on the track. Whatever is pointed to has
 * to exist first: the carrier before the turret, the track and group before the birds. A null from
 * a creation step ends the whole build through the false returns, and nothing made by then is
 * undone.
 */
#include "game/wavescripts/WaveChaingunIntroduction.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/ChaingunRPCs.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/DummyEnemy.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavPathPosition.h"
#include "game/navigation/NavPathPositionRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/paths/HelperBezierPath.h"
#include "game/paths/HelperBezierPathRPCs.h"
#include "game/vocabulary/WaveClassId.h"
#include "game/wavescripts/Wave2Chainguns.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveChaingunIntroduction, CLASSID_WAVECHAINGUNINTRODUCTION)
OQA_WAVE_CREATE_RECORD(WaveChaingunIntroduction, 0xf678d96c);

namespace {

// The carrier's whole drop takes 5 s.
constexpr float kGatlingDropSpeed = 0.2f;
// Bursts of eight eggs 0.25 s apart after 4 s of aiming; the first aim
// after 1 s, the barrel down.
constexpr int32_t kGatlingBurst = 8;
constexpr double kGatlingFirstTarget = 1.0;
constexpr double kGatlingAim = 4.0;
constexpr double kGatlingShotGap = 0.25;
// Rows from 0.25 down to -0.15 half-heights; their tracks cubic, a lap in
// 32 s, from 1.1 half-widths out, 50 up at the edges and 50 down in the
// middle, the arms 200 long against the direction of travel.
constexpr float kGatlingTopRow = 0.25f;
constexpr double kGatlingBottomRow = -0.15;
constexpr float kGatlingTrackLap = 0.03125f;
constexpr double kGatlingTrackOut = 1.1;
constexpr float kGatlingTrackDip = 50.0f;
constexpr float kGatlingTrackArm = -200.0f;
// Birds one at a time, 0.1 s apart.
constexpr double kGatlingRelease = 0.1;
// Chickens' body frame 7, four more per row; heads follow the player.
constexpr int32_t kGatlingFirstFrame = 7;
constexpr int32_t kGatlingFrameStep = 4;
// Birds face their way; entries from 1.15 half-heights up, a 3-s curve cut
// off after 2 s, both arms pointing down; then a 1-s blend along t squared
// onto the track.
constexpr int32_t kGatlingFaceTheWay = 1;
constexpr double kGatlingEntryTop = 1.15;
constexpr float kGatlingEntryArm = -100.0f;
constexpr float kGatlingEntrySpeed = 1.0f / 3.0f;
constexpr double kGatlingEntryTime = 2.0;
constexpr int32_t kGatlingHoldCurve = 2;
constexpr float kGatlingHoldRate = 1.0f;

// Mirrors the middle row. The sign goes into the track's ends, arms and angle and into the birds'
// landing places, so these have to change together.
float rowSide(int32_t i) { return i == 1 ? -1.0f : 1.0f; }

// Spaces the rows evenly: the divisor 2 is the number of gaps, ROWS - 1, and has to follow ROWS.
// With a half height of 300 the rows lie at 75, 15 and -45.
float rowHeight(int32_t i, float halfHeight) {
    const float top = kGatlingTopRow * halfHeight;
    const auto bottom = static_cast<float>(kGatlingBottomRow * halfHeight);
    return top + (bottom - top) * (static_cast<float>(i) / 2.0f);
}

}  // namespace

WaveChaingunIntroduction::WaveChaingunIntroduction() : WaveScript(TEXT_WAVECHAINGUNINTRODUCTION) {}

void WaveChaingunIntroduction::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    OqaBase* helpers = layer(LAYER_WAVE_HELPERS);
    const Bounds bounds = playfieldBounds();
    const Field field{(bounds.right - bounds.left) * 0.5f, (bounds.top - bounds.bottom) * 0.5f};
    DummyEnemy* carrier = Wave2Chainguns::buildCarrier(enemies, field.halfHeight, kGatlingDropSpeed);
    if (!carrier) return;
    Chaingun* turret = createInOrder(new Chaingun(), enemies, [](Chaingun* c) {
        ChaingunConstructRPC::send(c, kGatlingFirstTarget, kGatlingAim, kGatlingShotGap, kGatlingBurst, -HALF_PI);
    });
    if (!turret) return;
    // The zero offset puts the turret at the carrier's own spot. The carrier supplies the
    // movement, as no commands are queued for the turret here.
    NavigatorJumpToRPC::send(turret->navigator.get(), Vector(), 0.0f, carrier);
    for (int32_t i = 0; i < ROWS; ++i)
        if (!buildRow(enemies, helpers, i, field)) return;
}

bool WaveChaingunIntroduction::buildRow(OqaBase* enemies, OqaBase* helpers, int32_t i, const Field& field) {
    const float s = rowSide(i);
    const float y = rowHeight(i, field.halfHeight);
    // With a half width of 400 and s = 1 the knots run from x = 440 through 0 to -440 and the arm
    // is (-200, 0); the middle row swaps all these signs.
    const auto out = static_cast<float>(kGatlingTrackOut * field.halfWidth * s);
    HelperBezierPath* track = createInOrder<HelperBezierPath>(
        new HelperBezierPath(), helpers,
        [s](HelperBezierPath* p) { HelperBezierPathConstructRPC::send(p, 0, kGatlingTrackLap, s * HALF_PI); },
        [&](HelperBezierPath* p) {
            const Vector arm(kGatlingTrackArm * s, 0.0f, 0.0f);
            HelperBezierPathSetLoopingRPC::send(p, true);
            HelperBezierPathAddKnotRPC::send(p, Vector(out, y + kGatlingTrackDip, 0.0f), arm);
            HelperBezierPathAddKnotRPC::send(p, Vector(0.0f, y - kGatlingTrackDip, 0.0f), arm);
            HelperBezierPathAddKnotRPC::send(p, Vector(-out, y + kGatlingTrackDip, 0.0f), arm);
        });
    if (!track) return false;
    GroupDelay* group = createInOrder(new GroupDelay(), enemies, [](GroupDelay* g) {
        GroupDelayConstructRPC::send(g, 0.0, kGatlingRelease, kGatlingRelease, 1, false);
    });
    if (!group) return false;
    for (int32_t j = 0; j < BIRDS; ++j)
        if (!buildBird(group, track, i, j, field)) return false;
    return true;
}

// The parity of i + j picks the kind: row 0 starts with a chick, row 1 with a chicken. Chickens of
// rows 0, 1 and 2 get frames 7, 11 and 15. No layer is given, since the caller puts the bird into
// a group.
Enemy* WaveChaingunIntroduction::makeBird(int32_t i, int32_t j) {
    if ((i + j) % 2 == 0) return createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    const int32_t frame = kGatlingFrameStep * i + kGatlingFirstFrame;
    return createInOrder<Razizor>(
        new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
        [frame](Razizor* r) {
            RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
            RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
        });
}

bool WaveChaingunIntroduction::buildBird(GroupDelay* group, HelperBezierPath* track, int32_t i, int32_t j,
                                         const Field& field) {
    Enemy* bird = makeBird(i, j);
    if (!bird) return false;
    Navigator* navigator = bird->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, kGatlingFaceTheWay);
    GroupDelayAddMemberRPC::send(group, bird);
    const float s = rowSide(i);
    const float hw = field.halfWidth;
    // Above the left quarter, the middle or the right quarter by row; down
    // onto the row's line, spread across the field.
    const Vector from(-0.5f * hw + static_cast<float>(i) * 0.5f * hw, scaled(field.halfHeight, kGatlingEntryTop), 0.0f);
    // Landing places start at the side where the track starts: with hw = 400 and s = 1, bird 0
    // aims at 400, bird 4 at 0 and bird 7 at -300. The 8 is written out and must change along with
    // BIRDS. The height leaves out the track's 50 up or down, which the blend into the hold has to
    // bridge.
    const Vector to(-s * ((hw + hw) * static_cast<float>(j) / 8.0f - hw), rowHeight(i, field.halfHeight), 0.0f);
    const Vector arm(0.0f, kGatlingEntryArm, 0.0f);
    NavGotoBezier* entry = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, kGatlingEntrySpeed, true); },
        [&](NavGotoBezier* c) {
            NavGotoBezierAddKnotRPC::send(c, from, arm);
            NavGotoBezierAddKnotRPC::send(c, to, arm);
            // At a third of the curve per second, 2 s cover two thirds of its time, so the bird
            // leaves the entry before the last knot and is drawn onto the track from there.
            NavSetDurationRPC::send(c, kGatlingEntryTime);
        });
    if (!entry) return false;
    NavigatorAppendCommandRPC::send(navigator, entry);
    // Places on the track are eighths of a lap, 0 to 0.875, in the same order as the landing
    // places. Dividing by BIRDS and not BIRDS - 1 keeps bird 7 off the loop's seam, where it would
    // coincide with bird 0.
    const float fraction = static_cast<float>(j) / static_cast<float>(BIRDS);
    NavPathPosition* hold = createInOrder<NavPathPosition>(
        new NavPathPosition(), nullptr,
        [&](NavPathPosition* c) { NavPathPositionConstructRPC::send(c, track, fraction); },
        [](NavPathPosition* c) { NavSetInfluenceRPC::send(c, kGatlingHoldCurve, kGatlingHoldRate); });
    if (!hold) return false;
    NavigatorAppendCommandRPC::send(navigator, hold);
    return true;
}
