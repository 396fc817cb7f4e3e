/*
 * Runs the boss's attacks as a loop of states, where entering a state either queues a move on the
 * navigator or launches an attack and schedules the state that follows. The entry and the two
 * wanders have no timer: on the server, tick waits for the move queue to run empty before it picks
 * the next state. The server also chooses the moment and position of each attack and sends both
 * through attack, and local_attack then carries it out on every peer.
 */
#include "game/bosses/BossSpecialForcesA.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "game/bosses/BossMoves.h"
#include "game/bosses/BossSpecialForcesRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/navigation/NavLissajous.h"
#include "game/navigation/NavLissajousRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/projectiles/BulletGrenade.h"
#include "game/projectiles/BulletRamboKnife.h"

OQA_IMPLEMENT_HASHED_CLASS(BossSpecialForcesA, 0x444b34dbu, OQA_PARENT(BossSpecialForces),
                           OQA_LINK_FACTORY(BossSpecialForcesA))

namespace {
// The drop's knots, in play-field heights, pulled from above.
constexpr float FORCES_ENTRY_FROM = 1.5f;
// In a field 800 high the drop runs from y = 1200 down to y = 200.
constexpr float FORCES_ENTRY_TO = 0.25f;
constexpr float FORCES_ENTRY_PULL = -100.0f;
// The warning ring.
constexpr float FORCES_RING_RADIUS = 500.0f;
constexpr double FORCES_RING_LAG = 0.15;
constexpr double FORCES_RING_RATE = 1.4;
constexpr uint32_t FORCES_RING_COLOUR = 0xff00c000u;
// The jerk: a Lissajous figure of this size and speed that dies out in a second.
constexpr float FORCES_JERK_SIZE = 5.0f;
constexpr float FORCES_JERK_SPEED = 5.0f;
constexpr float FORCES_JERK_DECAY = 1.0f;
}  // namespace

// These run before a derived constructor's body, which can therefore replace them.
BossSpecialForcesA::BossSpecialForcesA() {
    startHitPoints = HIT_POINTS;
    points = POINTS;
}

void BossSpecialForcesA::construct() { BossSpecialForcesAConstructRPC::send(this); }

void BossSpecialForcesA::local_construct(ReceivedPacket* from) {
    BossSpecialForces::local_construct(from);
    gotoState(STATE_ENTRY, 0.0);
}

// The call carries the position before the kind, the reverse of this method's own parameters.
void BossSpecialForcesA::attack(int32_t kind, const Vector& where) {
    BossSpecialForcesAAttackRPC::send(this, where, kind);
}

void BossSpecialForcesA::local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) {
    // A NaN or infinite position is turned away before any effect, bullet or aiming angle is
    // worked out from it.
    if (!acceptFinite(from, where, L"An attack position")) return;
    switch (kind) {
        case ATTACK_RING:
            presentationOnly([&] {
                // The radius grows with the body, so a scale of 2 gives a ring of 1000.
                BossFigure::warningRing(where, FORCES_RING_RADIUS * bodyScale, FORCES_RING_LAG, FORCES_RING_RATE,
                                        FORCES_RING_COLOUR);
                playBossSound(L"specialForcesGrunt1", where, 0.0f, 0.0f);
            });
            break;
        case ATTACK_GRENADES:
            // The loop runs on every peer, and all four grenades start from the same point with
            // the same arguments.
            for (int i = 0; i < GRENADES; ++i)
                createInOrder<BulletGrenade>(new BulletGrenade(), bossLayer(LAYER_ENEMY_BULLETS),
                                             [&](BulletGrenade* g) { g->construct(where, 0.0f); });
            presentationOnly([&] { playBossSound(L"specialForcesGrunt3", where, 0.0f, 0.0f); });
            break;
        case ATTACK_JERK:
            // The jerk is appended behind whatever the navigator still holds. The server leaves
            // the wander before it only on an empty queue, so no earlier move holds it up. Without
            // a navigator just the grunt is played.
            if (Navigator* nav = navigator.get()) {
                NavLissajous* jerk = createInOrder<NavLissajous>(new NavLissajous(), nullptr, [](NavLissajous* c) {
                    NavLissajousConstructRPC::send(c, FORCES_JERK_SIZE, FORCES_JERK_SPEED, FORCES_JERK_DECAY, 0.0f);
                });
                if (jerk) NavigatorAppendCommandRPC::send(nav, jerk);
            }
            presentationOnly([&] { playBossSound(L"specialForcesGrunt2", where, 0.0f, 0.0f); });
            break;
        case ATTACK_KNIVES:
            // The target is a random pick, so the server alone makes it. With no ship to aim at,
            // the return leaves just this lambda, and the throwing sound below still plays.
            serverOnly([&] {
                GameRoot* root = GameRoot::getCurrent();
                PlayerInfo* target = root ? root->findRandomPlayerInfo_local() : nullptr;
                PlayerObject* ship = target ? target->pPlayerObject.get() : nullptr;
                if (!ship) return;
                // The offset is at right angles to the aim, and both knives keep the same aim, so
                // they fly parallel. For a ship straight to the right, aim is 0 and aside is (0,
                // 25): one knife starts 25 above the boss, the other 25 below.
                const float aim = std::atan2(ship->position.y - where.y, ship->position.x - where.x);
                const Vector aside(KNIFE_OFFSET * std::cos(aim + HALF_PI), KNIFE_OFFSET * std::sin(aim + HALF_PI),
                                   0.0f);
                for (const Vector& start : {where + aside, where - aside})
                    createInOrder<BulletRamboKnife>(
                        new BulletRamboKnife(), bossLayer(LAYER_ENEMY_BULLETS),
                        [&](BulletRamboKnife* k) { k->construct(start, 0.0f, aim, knifeSpeed); });
            });
            presentationOnly([&] { playBossSound(L"knifeThrow", where, 0.0f, 0.0f); });
            break;
        default: break;
    }
}

void BossSpecialForcesA::tick(double time, double delta) {
    BossSpecialForces::tick(time, delta);
    serverOnly([&] {
        if (bDestroyRequested || !bossQueueEmpty(this)) return;
        // The attack states are absent because they leave by their own scheduled delays, whatever
        // the queue holds.
        if (state == STATE_ENTRY || state == STATE_WANDER_TO_RING)
            gotoState(STATE_RING, 0.0);
        else if (state == STATE_WANDER_TO_JERK)
            gotoState(STATE_JERK, 0.0);
    });
}

void BossSpecialForcesA::local_onStateChange(ReceivedPacket*) {
    switch (state) {
        case STATE_ENTRY: {
            const float h = bossField().height();
            const Vector pull(0.0f, FORCES_ENTRY_PULL, 0.0f);
            appendBossBezier(
                this, ENTRY_SPEED, BOSS_MOVE_EASING,
                {{Vector(0.0f, FORCES_ENTRY_FROM * h, 0.0f), pull}, {Vector(0.0f, FORCES_ENTRY_TO * h, 0.0f), pull}});
            break;
        }
        // Both wanders queue the same move. They are separate states so that tick knows what comes
        // next: the jerk after state 2, the ring after state 5.
        case STATE_WANDER_TO_JERK:
        case STATE_WANDER_TO_RING: appendBossWander(this); break;
        case STATE_RING:
            // An attack call already reaches every peer, so only the server makes it; otherwise
            // each peer entering the state would start one of its own.
            serverOnly([&] { attack(ATTACK_RING, position); });
            scheduleState(STATE_GRENADES, GRENADE_DELAY);
            break;
        case STATE_GRENADES:
            serverOnly([&] { attack(ATTACK_GRENADES, position); });
            // The wander follows 0.1 s after the grenades, 0.8 s after the ring.
            scheduleState(STATE_WANDER_TO_JERK, WANDER_DELAY);
            break;
        case STATE_JERK:
            serverOnly([&] { attack(ATTACK_JERK, position); });
            scheduleState(STATE_KNIVES, KNIFE_DELAY);
            break;
        case STATE_KNIVES:
            serverOnly([&] { attack(ATTACK_KNIVES, position); });
            scheduleState(STATE_WANDER_TO_RING, AFTER_KNIVES_DELAY);
            break;
        default: break;
    }
}

void BossSpecialForcesA::netSerializeState(Packet& packet) {
    // Reading and writing share this order, so the body's part has to stay ahead of the state
    // machine's.
    BossSpecialForces::netSerializeState(packet);
    serializeState(packet);
}
