/*
 * Drives the coop boss's fight: bursts of chicks, then fireworks, then chickens, then a force
 * field, and round again. A state's entry runs on every peer, where repeatOrGo counts the repeats
 * and schedules what follows, while only the server sends the attack. local_attack then has each
 * peer build the same minions and paths, so the draws from the shared generator must keep their
 * number and order. attackCounter holds the repeats done so far and travels with the state copy,
 * so that a receiving peer counts on from the same place.
 */
#include "game/bosses/BossCoopA.h"

#include <cmath>
#include <initializer_list>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "game/bosses/BossCoopRPCs.h"
#include "game/bosses/BossMoves.h"
#include "game/effects/FadingFlash.h"
#include "game/enemies/ChickMinion.h"
#include "game/enemies/ChickRPCs.h"
#include "game/enemies/CornFireworkMinion.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/RazizorMetalMinion.h"
#include "game/enemies/RazizorRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoBezierWobble.h"
#include "game/navigation/NavGotoBezierWobbleRPCs.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletForceFieldBlue.h"

OQA_IMPLEMENT_HASHED_CLASS(BossCoopA, 0x1e462989u, OQA_PARENT(BossCoop), OQA_LINK_FACTORY(BossCoopA))

namespace {

constexpr double COOP_BURST_GAP = 0.25;
constexpr double COOP_LAUNCH_GAP = 1.0;
constexpr double COOP_PAUSE = 5.0;
constexpr double COOP_FIELD_PAUSE = 6.0;
// The chicks swirl off the top at this speed, eased.
constexpr float COOP_CHICK_SPEED = 150.0f;
constexpr int32_t COOP_CHICK_EASING = 2;
constexpr float COOP_KNOT_PULL = 400.0f;
constexpr float COOP_CHICK_TARGET_PULL = 100.0f;
// The chick targets lie this far up, in half heights, beyond the top edge.
constexpr float COOP_CHICK_TARGET_HEIGHT = 1.15f;
// The chickens wobble away to the play field grown by this.
constexpr float COOP_CHICKEN_MARGIN = 50.0f;
constexpr float COOP_CHICKEN_SPEED = 150.0f;
constexpr float COOP_CHICKEN_WOBBLE = 20.0f;
constexpr double COOP_CHICKEN_WOBBLE_RATE = PI;
constexpr float COOP_CHICKEN_TILT = 0.25f;
// Just under pi/2, so that the exits stay short of 3pi/4.
constexpr float COOP_EXIT_SPREAD = 1.5707962f;
constexpr int32_t COOP_METAL_STYLE = 2;
constexpr int32_t COOP_METAL_FRAMES = 48;
constexpr int32_t COOP_CHICKEN_FACE = 3;
constexpr int32_t COOP_WATCH_PLAYER = 2;
// The fireworks rise over four seconds from beyond the bottom corners.
constexpr float COOP_FIREWORK_RATE = 0.25f;
constexpr float COOP_FIREWORK_SIDE = 0.6f;
constexpr float COOP_FIREWORK_PULL_X = 100.0f;
constexpr float COOP_FIREWORK_PULL_Y = 200.0f;
constexpr float COOP_FORCE_FIELD_RATE = 0.2f;
constexpr double COOP_FORCE_FIELD_FADE = 0.35;
// The spawn flash.
constexpr uint32_t COOP_CHICK_FLASH = 0xff50a4cdu;
constexpr float COOP_FLASH_SCALE = 2.0f;
constexpr double COOP_FLASH_RATE = 4.0;

// The move, then the minion's removal at its end, on the minion's navigator.
void coopAppendFlight(Enemy* minion, NavCommand* move) {
    Navigator* nav = minion->navigator.get();
    if (!nav || !move) return;
    NavigatorAppendCommandRPC::send(nav, move);
    // The removal has to be queued after the move: it takes the minion away once the flight has
    // ended outside the field. Queued first, it would come before the flight.
    if (NavKill* end = registerInOrder(new NavKill())) NavigatorAppendCommandRPC::send(nav, end);
}

// Turns a length and an angle into a knot's pull: 400 at pi / 2 gives (0, 400), straight up.
Vector coopPull(float length, float angle) { return Vector(length * std::cos(angle), length * std::sin(angle), 0.0f); }

}  // namespace

void BossCoopA::construct() { BossCoopAConstructRPC::send(this); }

void BossCoopA::local_construct(ReceivedPacket* from) {
    BossCoop::local_construct(from);
    maxHitPoints = HIT_POINTS;
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    scheduleState(STATE_CHICKS, START_DELAY);
}

// --- The cycle -----------------------------------------------------------------------

void BossCoopA::serverAttack(int32_t kind) {
    // The server's position goes with the call, so each peer places the attack by it and not by
    // its own copy of the body.
    serverOnly([&] { attack(kind, position); });
}

// Called on entering a state, and counts that entry. With times at 3, the first two entries bring
// the counter to 1 and 2 and schedule the same state again after gap; the third brings it to 3,
// which resets it and schedules next. So the state runs three times in all.
void BossCoopA::repeatOrGo(int32_t which, int32_t times, double gap, int32_t next, double after) {
    // Wraps rather than overflows on a peer's counter.
    attackCounter = static_cast<int32_t>(static_cast<uint32_t>(attackCounter) + 1u);
    if (attackCounter < times) {
        // Through state 0, so that the state's entry runs once more.
        scheduleState(STATE_IDLE, 0.0);
        // Queued behind the step to state 0, whose entry does nothing, so the gap passes there.
        scheduleState(which, gap);
    } else {
        // The repeating states share this counter, so the next one has to find it at 0.
        attackCounter = 0;
        scheduleState(next, after);
    }
}

void BossCoopA::local_onStateChange(ReceivedPacket*) {
    switch (state) {
        case STATE_CHICKS:
            repeatOrGo(STATE_CHICKS, CHICK_BURSTS, COOP_BURST_GAP, STATE_FIREWORKS, COOP_PAUSE);
            serverAttack(ATTACK_CHICKS);
            break;
        case STATE_CHICKENS:
            repeatOrGo(STATE_CHICKENS, CHICKEN_RELEASES, COOP_BURST_GAP, STATE_FORCE_FIELD, COOP_PAUSE);
            serverAttack(ATTACK_CHICKENS);
            break;
        case STATE_FIREWORKS:
            repeatOrGo(STATE_FIREWORKS, FIREWORK_LAUNCHES, COOP_LAUNCH_GAP, STATE_CHICKENS, COOP_PAUSE);
            serverAttack(ATTACK_FIREWORKS);
            break;
        case STATE_FORCE_FIELD:
            scheduleState(STATE_CHICKS, COOP_FIELD_PAUSE);
            serverAttack(ATTACK_FORCE_FIELD);
            break;
        default: break;
    }
}

// --- Attacks -------------------------------------------------------------------------

void BossCoopA::attack(int32_t kind, const Vector& where) { BossCoopAAttackRPC::send(this, where, kind); }

void BossCoopA::local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) {
    if (!acceptFinite(from, where, L"An attack position")) return;
    const Vector at(where.x, where.y, 0.0f);
    const Vector origin = at + spawnOffset;
    switch (kind) {
        case ATTACK_CHICKS: spawnChicks(from, origin); break;
        case ATTACK_CHICKENS: spawnChickens(from, origin); break;
        case ATTACK_FIREWORKS: launchFireworks(from); return;
        case ATTACK_FORCE_FIELD: {
            // The force field goes into the enemy bullets' layer and not under the boss, so the
            // clearing of that layer at the boss's death removes it.
            const Vector centre(at.x, at.y + FORCE_FIELD_LIFT, 0.0f);
            createInOrder<BulletForceFieldBlue>(
                new BulletForceFieldBlue(), bossLayer(LAYER_ENEMY_BULLETS), [&](BulletForceFieldBlue* f) {
                    f->construct(this, centre, at.z, FORCE_FIELD_RADIUS, COOP_FORCE_FIELD_RATE, COOP_FORCE_FIELD_FADE);
                });
            return;
        }
        default: return;
    }
    // The spawns flash, wobble the coop and ring out.
    presentationOnly([&] {
        if (OqaBase* layer = enemyEffectsLayer()) {
            PlayField* field = playField();
            const float zoom = field ? field->getZoom() : 1.0f;
            // This block runs on presenting peers alone: a draw from the shared generator here
            // would put it out of step with the other peers.
            const uint32_t colour = kind == ATTACK_CHICKS ? COOP_CHICK_FLASH : Global::randomVividColor();
            layer->appendChild(new FadingFlash(findSkinResource(L"flareBig:0"), colour, origin.x, origin.y, origin.z,
                                               COOP_FLASH_SCALE * zoom, COOP_FLASH_RATE));
        }
        wobble = 1.0f;
        playBossSound(L"spawnerSpawn", at, 0.0f, 0.0f);
    });
}

void BossCoopA::spawnChicks(ReceivedPacket* from, const Vector& origin) {
    NetRandom& random = enemySharedRandom(from);
    const BossField field = bossField();
    const float w = field.width();
    const float h = field.height();
    for (int i = 0; i < MINIONS_PER_ATTACK; ++i) {
        // One number sets both ends: the further left it bursts out, the
        // further right it ends.
        const float r = random.getF(1.0f);
        // At r 0 this is -pi / 8, out to the right and slightly down, with the target at the left
        // edge; at r 0.5 it is pi / 2, straight up, with the target at x 0; at r 1 it is 9pi / 8,
        // out to the left, with the target at the right edge.
        const float a = 5.0f * PI / 4.0f * r - PI / 8.0f;
        // In a field 480 high the target is at y 276, which is 36 beyond the top edge.
        const Vector target(r * w - w / 2.0f, COOP_CHICK_TARGET_HEIGHT * h / 2.0f, 0.0f);
        ChickMinion* chick =
            createInOrder<ChickMinion>(new ChickMinion(), this, [](ChickMinion* c) { ChickConstructRPC::send(c); });
        if (!chick) continue;
        NavGotoBezier* path = createInOrder<NavGotoBezier>(
            new NavGotoBezier(), nullptr,
            [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, COOP_CHICK_SPEED, false); },
            [&](NavGotoBezier* c) {
                NavMoveSetCurveEasingRPC::send(c, COOP_CHICK_EASING);
                NavGotoBezierAddKnotRPC::send(c, origin, coopPull(COOP_KNOT_PULL, a));
                NavGotoBezierAddKnotRPC::send(c, target, Vector(0.0f, COOP_CHICK_TARGET_PULL, 0.0f));
            });
        coopAppendFlight(chick, path);
    }
}

void BossCoopA::spawnChickens(ReceivedPacket* from, const Vector& origin) {
    NetRandom& random = enemySharedRandom(from);
    const BossField field = bossField();
    const RectF grown{field.left - COOP_CHICKEN_MARGIN, field.top + COOP_CHICKEN_MARGIN,
                      field.right + COOP_CHICKEN_MARGIN, field.bottom - COOP_CHICKEN_MARGIN};
    for (int i = 0; i < MINIONS_PER_ATTACK; ++i) {
        // Drawn in this order on every peer.
        const int32_t side = random.getI(2);
        const float r = random.getF(1.0f);
        // Between pi / 4 and 3pi / 4, so the chicken leaves upwards. At pi / 2 the ray from the
        // centre meets the grown top edge at x 0, 50 above the field's own.
        const float q = QUARTER_PI + random.getF(COOP_EXIT_SPREAD);
        const Vector exit = Global::rayToRectEdge(grown, Vector(0.0f, 0.0f, 0.0f), q);
        // The side picks left or right, and r how far the start turns from the vertical. Side 1
        // runs from 3pi / 4 at r 0, up and left, to 9pi / 8 at r 1, left and slightly down; side 0
        // mirrors this on the right, from pi / 4 to -pi / 8.
        const float b = HALF_PI + static_cast<float>(2 * side - 1) * (QUARTER_PI + 3.0f * PI / 8.0f * r);
        RazizorMetalMinion* chicken = createInOrder<RazizorMetalMinion>(
            new RazizorMetalMinion(), this, [](RazizorMetalMinion* m) { RazizorConstructRPC::send(m); });
        if (!chicken) continue;
        // The frame here and the phase below belong to the fixed order of draws too: side, r, q,
        // frame, phase.
        const int32_t frame = random.getI(COOP_METAL_FRAMES);
        RazizorSetBodySkinRPC::send(chicken, COOP_METAL_STYLE, frame);
        RazizorSetFaceSkinRPC::send(chicken, COOP_CHICKEN_FACE);
        RazizorSetLookModeRPC::send(chicken, COOP_WATCH_PLAYER);
        const float phase = random.getF(TWO_PI);
        NavGotoBezierWobble* path = createInOrder<NavGotoBezierWobble>(
            new NavGotoBezierWobble(), nullptr,
            [&](NavGotoBezierWobble* c) {
                NavGotoBezierWobbleConstructRPC::send(c, COOP_CHICKEN_SPEED, false, COOP_CHICKEN_WOBBLE,
                                                      COOP_CHICKEN_WOBBLE_RATE, phase, COOP_CHICKEN_TILT);
            },
            [&](NavGotoBezierWobble* c) {
                NavGotoBezierAddKnotRPC::send(c, origin, coopPull(COOP_KNOT_PULL, b));
                NavGotoBezierAddKnotRPC::send(c, exit, coopPull(COOP_KNOT_PULL, q));
            });
        coopAppendFlight(chicken, path);
    }
}

void BossCoopA::launchFireworks(ReceivedPacket* from) {
    NetRandom& random = enemySharedRandom(from);
    const BossField field = bossField();
    const float w = field.width();
    const float h = field.height();
    for (int i = 0; i < FIREWORKS_PER_ATTACK; ++i) {
        const float sign = static_cast<float>(2 * random.getI(2) - 1);
        const float r1 = random.getF(1.0f);
        const float r2 = random.getF(1.0f);
        const float r3 = random.getF(1.0f);
        // The targets fill the width and the upper three quarters of the height: in a field 480
        // high, y runs from -120 at r2 0 to 240, the top edge, at r2 1.
        const Vector target(r1 * w - w / 2.0f, -h / 4.0f + r2 * 3.0f * h / 4.0f, 0.0f);
        // One draw sets both numbers passed around the target, so they grow together: r3 at 0.5
        // gives 0.825 and 45.
        CornFireworkMinion* firework = createInOrder<CornFireworkMinion>(
            new CornFireworkMinion(), this,
            [&](CornFireworkMinion* f) { f->construct(0.65f + 0.35f * r3, target, 30.0f + 30.0f * r3); });
        if (!firework) continue;
        // From beyond one end of the bottom edge, up to the target.
        NavGotoBezier* path = createInOrder<NavGotoBezier>(
            new NavGotoBezier(), nullptr,
            [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, COOP_FIREWORK_RATE, true); },
            [&](NavGotoBezier* c) {
                // The start lies a tenth of the width outside the corner, since the field's edge
                // is at 0.5 of the width, and the pull leads inwards and up.
                NavGotoBezierAddKnotRPC::send(c, Vector(sign * COOP_FIREWORK_SIDE * w, -h / 2.0f, 0.0f),
                                              Vector(-COOP_FIREWORK_PULL_X * sign, COOP_FIREWORK_PULL_Y, 0.0f));
                NavGotoBezierAddKnotRPC::send(c, target, Vector(0.0f, -h / 2.0f, 0.0f));
            });
        // No NavKill follows here, unlike in the chicks' and chickens' flights, so the navigator
        // does not remove the firework at its target.
        if (Navigator* nav = firework->navigator.get(); nav && path) NavigatorAppendCommandRPC::send(nav, path);
    }
}

// --- State ---------------------------------------------------------------------------

void BossCoopA::netSerializeState(Packet& packet) {
    BossCoop::netSerializeState(packet);
    serializeState(packet);
    // Read into a copy, so a packet with an error leaves the running count alone. The same calls
    // serve writing and reading, which keeps the order of the fields equal on both sides.
    int32_t counter = attackCounter;
    packet.doInt(&counter);
    if (packet.bWriting || packet.hasError()) return;
    attackCounter = counter;
}
