/*
 * Builds a wave of drifting portals and rows of birds that travel between them. local_createWave
 * makes the release queue, then the portals, then calls buildRow once per row. The portals must
 * exist before the birds, because appendCycle ties a bird's commands to the portal objects
 * themselves and not to fixed points. portalCount sets the number of portals and of rows alike, so
 * there is a fourth row only when there is a fourth portal. A null or false result from a builder
 * ends the building at that point.
 */
#include "game/wavescripts/WaveBlackHoles.h"

#include "engine/core/math/Vector.h"
#include "engine/language/StringIds.h"
#include "game/enemies/Chick.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/GroupFirstNRPCs.h"
#include "game/enemies/PortalEnemy.h"
#include "game/enemies/PortalEnemyRPCs.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/enemies/UfoSaucerRazizor.h"
#include "game/enemies/UfoSaucerRazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezierCustom.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/vocabulary/WaveClassId.h"

OQA_IMPLEMENT_WAVE_SCRIPT(WaveBlackHoles, CLASSID_WAVEBLACKHOLES)
OQA_WAVE_INTRO_RECORD(WaveBlackHoles, 0x0b95f3fc);
OQA_WAVE_CREATE_RECORD(WaveBlackHoles, 0xcd61a695);

namespace {

// The later form's field zoom; the first form's portals (and rows).
constexpr float kBlackHolesWideZoom = 1.25f;
constexpr int32_t kBlackHolesPortals = 3;
// One row out at a time.
constexpr int32_t kBlackHolesRowsOut = 1;
// Portals wait 1.15 half-heights up; after the jump's hold they drift for
// ever from one random point of their band to the next.
constexpr double kBlackHolesPortalStartHeight = 1.15;
constexpr int32_t kBlackHolesPortalLoop = 2;
// Legs at 75 units per second with 200-unit arms; band p of n covers x in
// [(t - 1), t) and y in [-0.4, 0.9) half-field, t = p / (n - 1).
constexpr float kBlackHolesPortalSpeed = 75.0f;
constexpr float kBlackHolesBandTop = 0.9f;
constexpr float kBlackHolesBandBottom = -0.4f;
constexpr float kBlackHolesPortalArm = 200.0f;
// A row lets one bird out at once and then one every 0.25 s.
constexpr double kBlackHolesFirstRelease = 0.0;
constexpr double kBlackHolesReleaseGap = 0.25;
constexpr int32_t kBlackHolesBatch = 1;
// Body frames 16 g + 2 i of the zigzag pictures; chickens watch the player.
constexpr int32_t kBlackHolesRowFrames = 16;
constexpr int32_t kBlackHolesMemberFrames = 2;
// The bird's list repeats for ever.
constexpr int32_t kBlackHolesBirdLoop = 1;
// On a portal for 0.1 s, then 2 s easing over (curve 6, rate 0.5 per s).
constexpr double kBlackHolesAppearTime = 0.1;
constexpr int32_t kBlackHolesGlideCurve = 6;
// Rate times glide time comes to 1 (0.5 per s over 2 s), so the easing spans the whole glide;
// change the two together.
constexpr float kBlackHolesGlideRate = 0.5f;
constexpr double kBlackHolesGlideTime = 2.0;

// Picks the bird by row g and place i: row 0 is chicks, row 1 has chicks at even i and chickens at
// odd i, row 2 is chickens and row 3 saucers. The g == 3 test has to stand before the frame is
// worked out, as whatever falls past it becomes a Razizor.
Enemy* makeBlackHolesBird(int32_t g, int32_t i) {
    const bool bChick = g == 0 || (g == 1 && i % 2 == 0);
    if (bChick) return createInOrder(new Chick(), nullptr, [](Chick* c) { ChickConstructRPC::send(c); });
    // Row 3, in the later form only: saucers.
    if (g == 3)
        return createInOrder(new UfoSaucerRazizor(), nullptr,
                             [](UfoSaucerRazizor* u) { UfoSaucerRazizorConstructRPC::send(u); });
    // Row 1 with i = 3 gives 16 + 6 = 22; row 2 runs from 32 at i = 0 to 50 at i = 9.
    const int32_t frame = kBlackHolesRowFrames * g + kBlackHolesMemberFrames * i;
    return createInOrder<Razizor>(
        new Razizor(), nullptr, [](Razizor* r) { RazizorConstructRPC::send(r); },
        [frame](Razizor* r) {
            RazizorSetBodySkinRPC::send(r, Razizor::BODY_ZIGZAG, frame);
            RazizorSetLookModeRPC::send(r, Razizor::LOOK_AT_PLAYER);
        });
}

// A still place on the portal for the given time, eased in when curve > 0.
bool appendOnPortal(Navigator* navigator, PortalEnemy* portal, double time, int32_t curve, float rate) {
    NavStatic* stay = createInOrder<NavStatic>(
        new NavStatic(), nullptr, [](NavStatic* c) { NavStaticConstructRPC::send(c, Vector(), 0.0f); },
        [&](NavStatic* c) {
            NavSetAttachedFormationRPC::send(c, portal);
            // With curve 0 no influence is sent, so the rate passed along with it has no effect.
            if (curve) NavSetInfluenceRPC::send(c, curve, rate);
            NavSetDurationRPC::send(c, time);
        });
    if (!stay) return false;
    NavigatorAppendCommandRPC::send(navigator, stay);
    return true;
}

}  // namespace

WaveBlackHoles::WaveBlackHoles() : WaveScript(TEXT_WAVEBLACKHOLES) {}

// Must stay between 2 and MAX_PORTALS: buildPortal divides by the count less one, and the portal
// array has MAX_PORTALS entries.
int32_t WaveBlackHoles::portalCount() const { return isLaterForm() ? MAX_PORTALS : kBlackHolesPortals; }

void WaveBlackHoles::local_showIntro() {
    Wave::local_showIntro();
    // Assigned after the base call and in both forms, so the result does not depend on what zoom
    // held before.
    zoom = isLaterForm() ? kBlackHolesWideZoom : 1.0f;
}

void WaveBlackHoles::local_createWave(ReceivedPacket*) {
    OqaBase* enemies = layer(LAYER_ENEMIES);
    const Bounds bounds = playfieldBounds();
    const int32_t n = portalCount();
    GroupFirstN* queue = createInOrder(new GroupFirstN(), enemies,
                                       [](GroupFirstN* g) { GroupFirstNConstructRPC::send(g, kBlackHolesRowsOut); });
    if (!queue) return;
    // With three portals the fourth entry stays null; the loops over portals stop at n and do not
    // reach it.
    Portals portals = {};
    for (int32_t p = 0; p < n; ++p)
        if (!(portals[p] = buildPortal(p, n, bounds))) return;
    for (int32_t g = 0; g < n; ++g)
        if (!buildRow(queue, g, portals, n)) return;
}

PortalEnemy* WaveBlackHoles::buildPortal(int32_t p, int32_t n, const Bounds& bounds) {
    PortalEnemy* portal = createInOrder(new PortalEnemy(), layer(LAYER_ENEMIES),
                                        [](PortalEnemy* e) { PortalEnemyConstructRPC::send(e); });
    if (!portal) return nullptr;
    Navigator* navigator = portal->navigator.get();
    NavigatorSetLoopModeRPC::send(navigator, kBlackHolesPortalLoop);
    // t runs from 0 to 1 across the portals: 0, 0.5 and 1 for three. Their starts are then at -1,
    // 0 and 1 half widths, and their bands [-1, 0), [-0.5, 0.5) and [0, 1) overlap by half.
    const float t = static_cast<float>(p) / static_cast<float>(n - 1);
    const float halfWidth = (bounds.right - bounds.left) * 0.5f;
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    const Vector start(halfWidth * (2.0f * t - 1.0f), scaled(halfHeight, kBlackHolesPortalStartHeight), 0.0f);
    NavigatorJumpToRPC::send(navigator, start, 0.0f, nullptr);
    NavGotoBezierCustom* drift =
        createInOrder<NavGotoBezierCustom>(new NavGotoBezierCustom(), nullptr, [t](NavGotoBezierCustom* c) {
            NavGotoBezierCustomConstructRPC::send(c, kBlackHolesPortalSpeed, false, t - 1.0f, kBlackHolesBandTop, t,
                                                  kBlackHolesBandBottom, kBlackHolesPortalArm);
        });
    if (!drift) return nullptr;
    NavigatorAppendCommandRPC::send(navigator, drift);
    return portal;
}

bool WaveBlackHoles::buildRow(GroupFirstN* queue, int32_t g, const Portals& portals, int32_t n) {
    GroupDelay* row = createInOrder(new GroupDelay(), nullptr, [](GroupDelay* d) {
        GroupDelayConstructRPC::send(d, kBlackHolesFirstRelease, kBlackHolesReleaseGap, kBlackHolesReleaseGap,
                                     kBlackHolesBatch, false);
    });
    if (!row) return false;
    GroupFirstNAddMemberRPC::send(queue, row);
    for (int32_t i = 0; i < ROW_MEMBERS; ++i) {
        Enemy* bird = makeBlackHolesBird(g, i);
        if (!bird) return false;
        GroupDelayAddMemberRPC::send(row, bird);
        Navigator* navigator = bird->navigator.get();
        NavigatorSetLoopModeRPC::send(navigator, kBlackHolesBirdLoop);
        if (!appendCycle(navigator, portals, n)) return false;
    }
    return true;
}

// Lays down n pairs of commands: a short stay at portal a, then a glide to portal b. With three
// portals the pairs are 0 to 1, 2 to 0 and 1 to 2, after which the list starts again at 0. With
// four they are 0 to 1, 2 to 3 and then the same two again. A pair lasts 2.1 s, so a round takes
// 6.3 s with three portals and 8.4 s with four.
bool WaveBlackHoles::appendCycle(Navigator* navigator, const Portals& portals, int32_t n) {
    for (int32_t j = 0; j < n; ++j) {
        const int32_t a = 2 * j % n;
        const int32_t b = (2 * j + 1) % n;
        // No easing here: the bird is to show up at portal a, not slide over from the portal where
        // the last glide ended.
        if (!appendOnPortal(navigator, portals[a], kBlackHolesAppearTime, 0, 0.0f)) return false;
        if (!appendOnPortal(navigator, portals[b], kBlackHolesGlideTime, kBlackHolesGlideCurve, kBlackHolesGlideRate))
            return false;
    }
    return true;
}
