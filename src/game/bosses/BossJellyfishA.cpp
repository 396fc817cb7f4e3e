/*
 * Runs the jellyfish fight as a loop of timed states. Entering a state does its work at once in
 * local_onStateChange: it queues moves on the navigator, sends the tentacles their targets, and
 * schedules the state that follows. The boss rises, fans its tentacles and fires volleys, leaves,
 * sweeps across behind a group of minions, returns, swings its tentacles round for a second set of
 * volleys, leaves again and starts over. The delays are matched to the moves' lengths, so a change
 * to one usually calls for a change to the other. Random values come from the shared generator and
 * must be drawn in the same order on each peer.
 */
#include "game/bosses/BossJellyfishA.h"

#include <cstdint>
#include <initializer_list>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/bosses/BossJellyfishRPCs.h"
#include "game/bosses/BossJellyfishTentacle.h"
#include "game/bosses/BossMoves.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupDelayRPCs.h"
#include "game/enemies/JellyfishMinion.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PresentationBlock.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavKill.h"
#include "game/navigation/NavLissajous.h"
#include "game/navigation/NavLissajousRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(BossJellyfishA, 0xfdebd4a2u, OQA_PARENT(BossJellyfish), OQA_LINK_FACTORY(BossJellyfishA))

namespace {

// The fight's w and h: the logical screen.
constexpr float JELLYFISH_SCREEN_W = 800.0f;
constexpr float JELLYFISH_SCREEN_H = 480.0f;

// Where a tentacle sits in the boss's frame, and the angle it starts at.
struct JellyfishTentacleMount {
    float x, y, angle;
};
// Two mirrored pairs on the -x side of the bell. The inner pair points straight back at PI; the
// outer pair is tilted PI/8, or 22.5 degrees, away from the middle. The index is the tentacle's
// identity, and STATE_SWING relies on it.
constexpr JellyfishTentacleMount JELLYFISH_MOUNTS[BossJellyfishA::TENTACLES] = {
    {-60.0f, 50.0f, 7.0f * PI / 8.0f},
    {-60.0f, -50.0f, 9.0f * PI / 8.0f},
    {-70.0f, 25.0f, PI},
    {-70.0f, -25.0f, PI},
};

// Moves: a quarter of their time per second, most of them eased.
constexpr float JELLYFISH_MOVE_RATE = 0.25f;
// A rate of 0.2 makes the sweep last 5 s, the same as the delay before STATE_RETURN. The minions'
// 0.1 gives them 10 s to cross, so they can still be in flight when the boss comes back.
constexpr float JELLYFISH_SWEEP_RATE = 0.2f;
constexpr float JELLYFISH_MINION_RATE = 0.1f;
constexpr int32_t JELLYFISH_EASE_IN_OUT = 6;
constexpr int32_t JELLYFISH_EASE_LEAVE = 2;
constexpr float JELLYFISH_PULL = 100.0f;
constexpr float JELLYFISH_SWEEP_PULL = 600.0f;
constexpr float JELLYFISH_MINION_PULL = 400.0f;
// The hover: a slow figure blended in over two seconds, for three.
constexpr float JELLYFISH_HOVER_SIZE = 50.0f;
constexpr float JELLYFISH_HOVER_SPEED = PI / 64.0f;
constexpr int32_t JELLYFISH_HOVER_BLEND = 1;
constexpr float JELLYFISH_HOVER_BLEND_RATE = 0.5f;
constexpr double JELLYFISH_HOVER_TIME = 3.0;
// The tentacles' reaches.
constexpr float JELLYFISH_REACH_SPEED = 0.5f;
constexpr float JELLYFISH_FAN_Y = 200.0f;
constexpr float JELLYFISH_FAN_SPREAD = 100.0f;
// The hum revs while the tentacles fan.
constexpr float JELLYFISH_ENGINE_REVVED = 2.0f;
constexpr double JELLYFISH_ENGINE_EASE = 1.0;
// The minions' group: one at a time, half a second apart.
constexpr double JELLYFISH_MINION_SEPARATION = 0.5;

// A time-based Bezier move through the knots on the enemy's navigator,
// optionally eased and blended in.
void appendJellyfishMove(Enemy* enemy, float rate, int32_t easing, std::initializer_list<BossKnot> knots,
                         int32_t influence = 0, float influenceRate = 0.0f) {
    // Without an enemy or a navigator the move is quietly dropped; the state machine goes on
    // regardless, since it runs on its own timers.
    Navigator* nav = enemy ? enemy->navigator.get() : nullptr;
    if (!nav) return;
    NavGotoBezier* move = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [&](NavGotoBezier* c) { NavMoveConstructRPC::send(c, rate, true); },
        [&](NavGotoBezier* c) {
            // Easing, knots and blend are all sent before the move is appended below, so the
            // navigator gets a finished path. Knots are added in list order, which is the order of
            // travel. An easing or influence of 0 sends nothing.
            if (easing > 0) NavMoveSetCurveEasingRPC::send(c, easing);
            for (const BossKnot& k : knots) NavGotoBezierAddKnotRPC::send(c, k.point, k.control);
            if (influence > 0) NavSetInfluenceRPC::send(c, influence, influenceRate);
        });
    if (move) NavigatorAppendCommandRPC::send(nav, move);
}

void appendJellyfishHover(Enemy* enemy) {
    // Unlike the move helper this one needs a non-null enemy; both callers pass the boss itself.
    Navigator* nav = enemy->navigator.get();
    if (!nav) return;
    NavLissajous* hover = createInOrder<NavLissajous>(
        new NavLissajous(), nullptr,
        [](NavLissajous* c) { NavLissajousConstructRPC::send(c, JELLYFISH_HOVER_SIZE, JELLYFISH_HOVER_SPEED, 0.0f, 0.0f); },
        [](NavLissajous* c) {
            NavSetInfluenceRPC::send(c, JELLYFISH_HOVER_BLEND, JELLYFISH_HOVER_BLEND_RATE);
            NavSetDurationRPC::send(c, JELLYFISH_HOVER_TIME);
        });
    if (hover) NavigatorAppendCommandRPC::send(nav, hover);
}

}  // namespace

// From the 800 x 480 logical screen these come to A = (100, 0) and B = (200, 96). A serves the
// second half of the loop and B the first.
BossJellyfishA::BossJellyfishA()
    : restPointA(JELLYFISH_SCREEN_W / 8.0f, 0.0f, 0.0f),
      restPointB(JELLYFISH_SCREEN_W / 4.0f, JELLYFISH_SCREEN_H / 5.0f, 0.0f) {}

void BossJellyfishA::construct() { BossJellyfishAConstructRPC::send(this); }

void BossJellyfishA::local_construct(ReceivedPacket* from) {
    // Has to run first, because it makes the parts container that the tentacles are created in.
    BossJellyfish::local_construct(from);
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    for (int i = 0; i < TENTACLES; ++i) {
        const JellyfishTentacleMount& m = JELLYFISH_MOUNTS[i];
        tentacles[i].set(createInOrder<BossJellyfishTentacle>(
            new BossJellyfishTentacle(), pParts.get(),
            [&](BossJellyfishTentacle* t) { t->construct(Vector(m.x, m.y, 0.0f), m.angle); }));
    }
    // From the shared generator: every peer makes the same satellite.
    const BossField field = bossField();
    // The middle of the right edge, as the field's origin lies at its centre.
    const Vector edge(field.width() / 2.0f, 0.0f, 0.0f);
    createInOrder(Satellite::createByType(randomSatelliteType(true)), bossLayer(LAYER_SATELLITES),
                  [&](Satellite* s) { SatelliteConstructRPC::send(s, edge); });
    // A delay of 0 starts the loop at once; each later state is scheduled by the one before it.
    scheduleState(STATE_RISE, 0.0);
}

// Sends the tentacles left straight back to -x, three of their own lengths out: a length of 100
// gives the target (-300, 0). Both leaving states use it, so the boss moves off with its arms
// trailing.
void BossJellyfishA::restPose() {
    for (int i : TENTACLE_ORDER)
        if (BossJellyfishTentacle* t = tentacles[i].get()) {
            const float l = t->reachLength();
            BossJellyfishTentacleReachRPC::send(t, Vector(-3.0f * l, 0.0f, 0.0f), PI, l, JELLYFISH_REACH_SPEED);
        }
}

// Only the server sends the attacks. Tentacles that are gone, or about to go, are skipped, so a
// volley thins out as the player breaks them. The mode is 0 for the first set of volleys and 1 for
// the second.
void BossJellyfishA::volley(int32_t mode) {
    serverOnly([&] {
        for (int i : TENTACLE_ORDER)
            if (BossJellyfishTentacle* t = tentacles[i].get(); t && !t->bDestroyRequested)
                BossJellyfishTentacleAttackTentacleRPC::send(t, t->firePoint(), PI, mode);
    });
}

void BossJellyfishA::local_onStateChange(ReceivedPacket* from) {
    // W and H are the field's real size and set the points that lie outside it. w is the fixed
    // logical width that the rest points are built from, so w / 4 = 200 equals restPointB.x and
    // the rise runs straight along y.
    const BossField field = bossField();
    const float W = field.width();
    const float H = field.height();
    const float w = JELLYFISH_SCREEN_W;
    const Vector up(0.0f, JELLYFISH_PULL, 0.0f);
    NetRandom& random = enemySharedRandom(from);
    auto revEngine = [&](float rate) {
        presentationOnly([&] { engineSound.setFrequency(rate, JELLYFISH_ENGINE_EASE); });
    };
    switch (state) {
        case STATE_RISE:
            appendJellyfishMove(this, JELLYFISH_MOVE_RATE, JELLYFISH_EASE_IN_OUT,
                                {{Vector(w / 4.0f, -H, 0.0f), up}, {restPointB, up}});
            appendJellyfishHover(this);
            // The move takes 1 / 0.25 = 4 s, so the tentacles fan out as the boss arrives and the
            // hover begins.
            scheduleState(STATE_FAN, 4.0);
            break;
        case STATE_FAN: {
            const float offsets[TENTACLES] = {100.0f, 0.0f, -100.0f, -200.0f};
            for (int k = 0; k < TENTACLES; ++k) {
                // Drawn before the null check, so a missing tentacle does not change how many
                // values are used. The offsets give each tentacle its own band, 100 to 200, 0 to
                // 100, -100 to 0 and -200 to -100, so the targets keep their order whatever is
                // drawn.
                const float x = random.getF(JELLYFISH_FAN_SPREAD) + offsets[k];
                if (BossJellyfishTentacle* t = tentacles[TENTACLE_ORDER[k]].get())
                    BossJellyfishTentacleReachRPC::send(t, Vector(x, JELLYFISH_FAN_Y, 0.0f), HALF_PI, t->reachLength(),
                                                        JELLYFISH_REACH_SPEED);
            }
            revEngine(JELLYFISH_ENGINE_REVVED);
            // Has to be reset here, since the volley states only count up.
            volleyCounter = 0;
            scheduleState(STATE_VOLLEYS, 2.0);
            break;
        }
        case STATE_VOLLEYS:
            // Counted as unsigned so that the largest value wraps round instead of overflowing,
            // which would be undefined for a signed integer.
            volleyCounter = static_cast<int32_t>(static_cast<uint32_t>(volleyCounter) + 1u);
            // Counted before the test, and each entry fires, so there are exactly VOLLEYS volleys:
            // for a count of 3, entries 1 and 2 schedule another and entry 3 schedules the exit.
            // The detour through STATE_VOLLEY_RETURN takes the boss out of this state, so that
            // coming back a second later is a state change again.
            if (volleyCounter < VOLLEYS) {
                scheduleState(STATE_VOLLEY_RETURN, 0.0);
                scheduleState(STATE_VOLLEYS, 1.0);
            } else {
                scheduleState(STATE_LEAVE, 1.0);
            }
            volley(0);
            break;
        case STATE_LEAVE:
            restPose();
            // The hover may have carried the boss off restPointB, where this path begins, so the
            // move is blended in over a second. It ends at 1.5 H, a full field height beyond the
            // edge.
            appendJellyfishMove(this, JELLYFISH_MOVE_RATE, JELLYFISH_EASE_LEAVE,
                                {{restPointB, up}, {Vector(w / 4.0f, 1.5f * H, 0.0f), up}}, JELLYFISH_EASE_IN_OUT,
                                1.0f);
            revEngine(1.0f);
            scheduleState(STATE_SWEEP, 5.0);
            break;
        case STATE_SWEEP: {
            GroupDelay* group = createInOrder<GroupDelay>(new GroupDelay(), this, [](GroupDelay* g) {
                GroupDelayConstructRPC::send(g, 0.0, JELLYFISH_MINION_SEPARATION, JELLYFISH_MINION_SEPARATION, 1, true);
            });
            const Vector across(-JELLYFISH_MINION_PULL, 0.0f, 0.0f);
            // Without a group no minions are made, but the boss still sweeps.
            for (int i = 0; group && i < MINIONS; ++i) {
                JellyfishMinion* minion =
                    createInOrder<JellyfishMinion>(new JellyfishMinion(), nullptr, [](JellyfishMinion* m) { m->construct(); });
                if (!minion) break;
                GroupDelayAddMemberRPC::send(group, minion);
                // Start and end heights lie within 0.45 H of the middle: for H = 480, between -216
                // and 216, which keeps them 24 short of the top and bottom edges.
                const float y1 = random.getF(0.9f * H) - 0.45f * H;
                const float y2 = random.getF(0.9f * H) - 0.45f * H;
                appendJellyfishMove(minion, JELLYFISH_MINION_RATE, 0,
                                    {{Vector(0.6f * W, y1, 0.0f), across}, {Vector(-0.6f * W, y2, 0.0f), across}});
                // Queued behind the crossing, so a minion is removed once it has passed the far
                // side at -0.6 W.
                if (Navigator* nav = minion->navigator.get())
                    if (NavKill* end = registerInOrder(new NavKill())) NavigatorAppendCommandRPC::send(nav, end);
            }
            // Between -600 and 600. It tilts just the start of the sweep, so the boss enters on a
            // curve up or down and still leaves level.
            const float sway = random.getF(2.0f * JELLYFISH_SWEEP_PULL) - JELLYFISH_SWEEP_PULL;
            appendJellyfishMove(this, JELLYFISH_SWEEP_RATE, 0,
                                {{Vector(0.75f * W, 0.0f, 0.0f), Vector(-JELLYFISH_SWEEP_PULL, sway, 0.0f)},
                                 {Vector(-1.1f * W, 0.0f, 0.0f), Vector(-JELLYFISH_SWEEP_PULL, 0.0f, 0.0f)}});
            scheduleState(STATE_RETURN, 5.0);
            break;
        }
        case STATE_RETURN: {
            const Vector back(-JELLYFISH_PULL, 0.0f, 0.0f);
            appendJellyfishMove(this, JELLYFISH_MOVE_RATE, JELLYFISH_EASE_IN_OUT,
                                {{Vector(0.75f * W, 0.0f, 0.0f), back}, {restPointA, back}});
            appendJellyfishHover(this);
            scheduleState(STATE_SWING, 4.0);
            break;
        }
        case STATE_SWING: {
            struct Swing {
                int tentacle;
                float y, angle;
            };
            // Listed from the highest mount to the lowest, with targets in the same order, so the
            // arms do not cross. Angles 0 and TWO_PI face the same way, but from the rest angle PI
            // they are reached by turning in opposite directions: the upper pair swings one way
            // round and the lower pair the other.
            const Swing swings[TENTACLES] = {{0, 200.0f, 0.0f}, {2, 100.0f, 0.0f}, {3, -100.0f, TWO_PI}, {1, -200.0f, TWO_PI}};
            for (const Swing& s : swings)
                if (BossJellyfishTentacle* t = tentacles[s.tentacle].get())
                    BossJellyfishTentacleReachRPC::send(t, Vector(0.0f, s.y, 0.0f), s.angle, t->reachLength(),
                                                        JELLYFISH_REACH_SPEED);
            revEngine(JELLYFISH_ENGINE_REVVED);
            volleyCounter = 0;
            scheduleState(STATE_SPREAD_VOLLEYS, 2.0);
            break;
        }
        case STATE_SPREAD_VOLLEYS:
            volleyCounter = static_cast<int32_t>(static_cast<uint32_t>(volleyCounter) + 1u);
            // The same counting as in STATE_VOLLEYS, but with half a second between volleys and
            // mode 1.
            if (volleyCounter < SPREAD_VOLLEYS) {
                scheduleState(STATE_VOLLEY_RETURN, 0.0);
                scheduleState(STATE_SPREAD_VOLLEYS, 0.5);
            } else {
                scheduleState(STATE_LEAVE_AGAIN, 1.0);
            }
            volley(1);
            break;
        case STATE_LEAVE_AGAIN:
            restPose();
            // Here w / 8 = 100 equals restPointA.x, so this exit also runs straight along y,
            // blended in like the first.
            appendJellyfishMove(this, JELLYFISH_MOVE_RATE, JELLYFISH_EASE_LEAVE,
                                {{restPointA, up}, {Vector(w / 8.0f, 1.5f * H, 0.0f), up}}, JELLYFISH_EASE_IN_OUT,
                                1.0f);
            revEngine(1.0f);
            // Closes the loop as the 4 s move ends; the next rise then starts from the opposite
            // side, at -H.
            scheduleState(STATE_RISE, 4.0);
            break;
        // STATE_VOLLEY_RETURN ends up here on purpose: it has no work of its own.
        default: break;
    }
}

void BossJellyfishA::netSerializeState(Packet& packet) {
    BossJellyfish::netSerializeState(packet);
    serializeState(packet);
    // The tentacles travel in index order, so each reference lands in the slot of the same mount.
    // The counter follows, so that a peer given this state in the middle of a set ends it after
    // the same volley.
    for (ObjectRef<BossJellyfishTentacle>& t : tentacles) doObjectRef(packet, t);
    int32_t counter = volleyCounter;
    packet.doInt(&counter);
    if (packet.bWriting || packet.hasError()) return;
    volleyCounter = counter;
}
