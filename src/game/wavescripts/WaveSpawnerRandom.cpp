/*
 * Creates one roaming portal and fills it with 32 visitors, each carrying a flight of its own.
 * Portal and visitors get the same kind of random flight from makeRandomFlight and differ in how
 * low it may lead and in whether the navigator loops. The portal has to exist first, since each
 * visitor is handed to it as soon as it is made. A null from any creation step ends the build
 * there.
 */
#include "game/wavescripts/WaveSpawnerRandom.h"

#include "engine/core/math/Vector.h"
#include "engine/gfx/MathConstants.h"
#include "engine/language/StringIds.h"
#include "engine/net/NetRole.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupSpawner.h"
#include "game/enemies/GroupSpawnerRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerChick.h"
#include "game/enemies/UfoSaucerChickRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveSpawnerRandom, CLASSID_WAVESPAWNERRANDOM)
OQA_WAVE_CREATE_RECORD(WaveSpawnerRandom, 0x7052e4de);

namespace {

// Bursts of three single releases 0.25 s apart, 1 s between bursts, the
// first 3 s in.
constexpr int32_t kRandomBurst = 3;
// With bursts of three, the 32 visitors leave in ten full bursts and a last one of two.
constexpr int32_t kRandomPerRelease = 1;
constexpr double kRandomFirstDelay = 3.0;
constexpr double kRandomPause = 1.0;
constexpr double kRandomWithinBurst = 0.25;
// The portal starts centred 15 % of the half-height above the top edge,
// facing down, and repeats its wander (the jump counts as its first leg).
constexpr double kRandomPortalAbove = 1.15;
constexpr int32_t kRandomRepeatAfterFirst = 2;
// Flights at 100 units per second with 200-unit tangents: the portal's to
// the central 90 % of the field, the visitors' never into its lowest quarter.
constexpr float kRandomSpeed = 100.0f;
constexpr float kRandomTangent = 200.0f;
constexpr float kRandomBoxSide = 0.9f;
// With a half-height of 300 the visitors' goals lie between y = -150 and 270, while the portal may
// go down to -270.
constexpr float kRandomVisitorBottom = -0.5f;
// Every eighth visitor is a saucer; chickens wear one of 48 body frames.
constexpr int32_t kRandomSaucerEvery = 8;
constexpr int32_t kRandomChickenFrames = 48;

// Makes a flight that belongs to no navigator yet, so the caller has to append it. Returns null
// when the object was refused.
NavGotoBezierCustom* makeRandomFlight(float bottom) {
    return createInOrder(new NavGotoBezierCustom(), nullptr, [bottom](NavGotoBezierCustom* c) {
        // The box is passed as left, top, right, bottom in fractions of the half field, which is
        // why the varying bound comes last of the four.
        NavGotoBezierCustomConstructRPC::send(c, kRandomSpeed, false, -kRandomBoxSide, kRandomBoxSide, kRandomBoxSide,
                                              bottom, kRandomTangent);
    });
}

}  // namespace

WaveSpawnerRandom::WaveSpawnerRandom() : WaveScript(TEXT_WAVESPAWNERRANDOM) {}

void WaveSpawnerRandom::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const float height = bounds.top - bounds.bottom;
    GroupSpawner* portal = createInOrder(new GroupSpawner(), enemies, [](GroupSpawner* s) {
        GroupSpawnerConstructRPC::send(s, kRandomFirstDelay, kRandomPause, kRandomWithinBurst, kRandomBurst,
                                       kRandomPerRelease);
    });
    if (!portal) return;
    // The portal's queue repeats and so has no end of its own; this is what ties its departure to
    // the end of the wave.
    EnemySetLeaveAtWaveEndRPC::send(portal);
    Navigator* navigator = portal->navigator.get();
    NavigatorSetLoopModeRPC::send(navigator, kRandomRepeatAfterFirst);
    NavigatorJumpToRPC::send(navigator, Vector(0.0f, scaled(height * 0.5f, kRandomPortalAbove), 0.0f), -HALF_PI,
                             nullptr);
    NavGotoBezierCustom* wander = makeRandomFlight(-kRandomBoxSide);
    if (!wander) return;
    // Second in the queue after the jump, so the loop returns to this flight and not to the entry
    // above the top edge.
    NavigatorAppendCommandRPC::send(navigator, wander);
    for (int32_t i = 0; i < VISITORS; ++i)
        if (!buildVisitor(portal, i)) return;
}

// The saucer test has to come first: i = 7, 15, 23 and 31 are odd and would otherwise become
// chicks. That makes 4 saucers, 12 chicks and 16 chickens. Only the chickens draw from the shared
// generator here, so changing the mix shifts later draws too.
Enemy* WaveSpawnerRandom::makeVisitor(int32_t i) {
    if ((i + 1) % kRandomSaucerEvery == 0)
        return createInOrder<UfoSaucerChick>(
            new UfoSaucerChick(), nullptr, [](UfoSaucerChick* u) { UfoSaucerChickConstructRPC::send(u); },
            [](UfoSaucerChick* u) { NavigatorSetLoopModeRPC::send(u->navigator.get(), kRandomRepeatAfterFirst); });
    if (i % 2 == 1) return createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    return createInOrder<Razizor>(
        new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
        [](Razizor* r) {
            // Drawn at creation, in member order, alike on every peer.
            const int32_t frame = NetRole::getCurrent()->netRandom.getI(kRandomChickenFrames);
            RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
            RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
        });
}

bool WaveSpawnerRandom::buildVisitor(GroupSpawner* portal, int32_t i) {
    Enemy* visitor = makeVisitor(i);
    if (!visitor) return false;
    Navigator* navigator = visitor->navigator.get();
    NavigatorSetOrientationRPC::send(navigator, 0);
    // The visitor joins the portal before its flight exists. If the flight is refused, it stays a
    // member without one and the build stops.
    GroupSpawnerAddMemberRPC::send(portal, visitor);
    NavGotoBezierCustom* flight = makeRandomFlight(kRandomVisitorBottom);
    if (!flight) return false;
    // The one command queued here. Chickens and chicks have no loop mode set, so they fly it once,
    // while a saucer's loop was set in makeVisitor.
    NavigatorAppendCommandRPC::send(navigator, flight);
    return true;
}
