/*
 * Plays a fight that opens with swoops, settles for a ring and a round of droppings, and ends in a
 * wander that has no way out. The swoops and the settling move last until their queued moves run
 * out, which tick checks on the server, while the ring and the round hand over by scheduled
 * delays. The server times the attacks and sends each with its position, and every peer then
 * carries it out in local_attack. Single droppings are timed in tick, apart from the state
 * changes, because they fall while the boss is moving.
 */
#include "game/bosses/BossSpecialNeedsA.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/NetRandom.h"
#include "game/bosses/BossMoves.h"
#include "game/bosses/BossSpecialNeedsRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletDroppings.h"

OQA_IMPLEMENT_HASHED_CLASS(BossSpecialNeedsA, 0xf4f73e48u, OQA_PARENT(BossSpecialNeeds),
                           OQA_LINK_FACTORY(BossSpecialNeedsA))

namespace {
constexpr float NEEDS_SHAKE_STRENGTH = 0.025f;
// As long as ENTRY_DELAY, so the shaking ends as the swoops begin.
constexpr float NEEDS_SHAKE_SECONDS = 4.0f;
// The swoops' and the settling move's knot pulls.
constexpr float NEEDS_SWOOP_PULL = 400.0f;
constexpr double NEEDS_SWOOP_PAUSE = 1.0;
// The ring round the centre.
constexpr float NEEDS_RING_RADIUS = 500.0f;
constexpr double NEEDS_RING_LAG = 0.15;
constexpr double NEEDS_RING_RATE = 1.0;
constexpr uint32_t NEEDS_RING_COLOUR = 0xff8080ffu;
constexpr float NEEDS_ROUND_PITCH = 0.5f;
constexpr float NEEDS_DROP_PITCH_TO = 0.25f;
}  // namespace

BossSpecialNeedsA::BossSpecialNeedsA() {
    startHitPoints = HIT_POINTS;
    points = POINTS;
}

void BossSpecialNeedsA::construct() { BossSpecialNeedsAConstructRPC::send(this); }

void BossSpecialNeedsA::local_construct(ReceivedPacket* from) {
    BossSpecialNeeds::local_construct(from);
    const BossField field = bossField();
    // The field is centred on the origin, so its top edge is at half the height. In a field 800
    // high the boss waits at y = 800, which is 400 above that edge.
    if (Navigator* nav = navigator.get())
        NavigatorJumpToRPC::send(nav, Vector(0.0f, field.height(), 0.0f), 0.0f, nullptr);
    presentationOnly([] { playBossSound(L"specialNeedsCry", Vector(0.0f, 0.0f, 0.0f), 0.0f, 0.0f); });
    if (PlayField* play = playField()) play->shakeCamera(NEEDS_SHAKE_STRENGTH, NEEDS_SHAKE_SECONDS);
    gotoState(STATE_SWOOPS, ENTRY_DELAY);
}

void BossSpecialNeedsA::attack(int32_t kind, const Vector& where) {
    BossSpecialNeedsAAttackRPC::send(this, where, kind);
}

void BossSpecialNeedsA::local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) {
    if (!acceptFinite(from, where, L"An attack position")) return;
    switch (kind) {
        case ATTACK_DROPPING: {
            // Drawn on every peer from the shared random source, so all of them send the dropping
            // the same way. Drawing it on some peers only would break that agreement.
            const float direction = enemySharedRandom(from).getF(TWO_PI);
            createInOrder<BulletDroppings>(
                new BulletDroppings(), bossLayer(LAYER_ENEMY_BULLETS),
                [&](BulletDroppings* d) { d->construct(where, 0.0f, direction, DROPPING_SPEED, DROPPING_SCALE); });
            presentationOnly([&] { playBossSound(L"droppingsSound", where, 0.0f, NEEDS_DROP_PITCH_TO); });
            break;
        }
        case ATTACK_RING:
            presentationOnly([&] {
                BossFigure::warningRing(where, NEEDS_RING_RADIUS * bodyScale, NEEDS_RING_LAG, NEEDS_RING_RATE,
                                        NEEDS_RING_COLOUR);
            });
            break;
        case ATTACK_ROUND:
            for (int i = 0; i < ROUND_DROPPINGS; ++i) {
                // The step of PI / 8 is a full turn divided by ROUND_DROPPINGS, so the two must
                // change together. The last dropping, i = 15, goes out at 337.5 degrees, one step
                // short of the first.
                const float direction = static_cast<float>(i) * PI / 8.0f;
                createInOrder<BulletDroppings>(
                    new BulletDroppings(), bossLayer(LAYER_ENEMY_BULLETS),
                    [&](BulletDroppings* d) { d->construct(where, 0.0f, direction, ROUND_SPEED, DROPPING_SCALE); });
            }
            // Equal bounds give the round one fixed pitch, where the single dropping's varies from
            // 0 to 0.25.
            presentationOnly([&] { playBossSound(L"droppingsSound", where, NEEDS_ROUND_PITCH, NEEDS_ROUND_PITCH); });
            break;
        default: break;
    }
}

void BossSpecialNeedsA::tick(double time, double delta) {
    BossSpecialNeeds::tick(time, delta);
    serverOnly([&] {
        if (bDestroyRequested) return;
        // At most one dropping falls per tick, and a late tick is not made up for: a check at
        // 10.26 s sets the next for 10.51 s. The time also moves on when the boss is off the
        // field, so that check is spent without a dropping.
        if ((state == STATE_SWOOPS || state == STATE_WANDER) && time > nextDropTime) {
            if (bossField().holds(position)) attack(ATTACK_DROPPING, position);
            nextDropTime = time + DROP_GAP;
        }
        // The pauses between swoops are queue entries too, so the settling move waits until the
        // last of them is over.
        if (!bossQueueEmpty(this)) return;
        if (state == STATE_SWOOPS)
            gotoState(STATE_SETTLE, 0.0);
        else if (state == STATE_SETTLE)
            gotoState(STATE_RING, 0.0);
        else if (state == STATE_WANDER)
            appendBossWander(this);
    });
}

void BossSpecialNeedsA::local_onStateChange(ReceivedPacket*) {
    const BossField field = bossField();
    // In a field 1000 wide at scale 1 this is 500 + 170 = 670, which puts the knots past the side
    // edges.
    const float w = field.width() / 2.0f + SWOOP_MARGIN * bodyScale;
    const float h = field.height();
    switch (state) {
        // With w = 670 and h = 800 the first swoop runs from (-670, 400) to (670, -100) and the
        // second from (670, 400) to (-670, -100). Each pause is spent out past a side edge.
        case STATE_SWOOPS: {
            const Vector right(NEEDS_SWOOP_PULL, 0.0f, 0.0f);
            const Vector left(-NEEDS_SWOOP_PULL, 0.0f, 0.0f);
            appendBossBezier(this, SWOOP_SPEED, 0,
                             {{Vector(-w, h / 2.0f, 0.0f), right}, {Vector(w, -h / 8.0f, 0.0f), right}});
            appendBossDelay(this, NEEDS_SWOOP_PAUSE);
            appendBossBezier(this, SWOOP_SPEED, 0,
                             {{Vector(w, h / 2.0f, 0.0f), left}, {Vector(-w, -h / 8.0f, 0.0f), left}});
            appendBossDelay(this, NEEDS_SWOOP_PAUSE);
            break;
        }
        case STATE_SETTLE:
            // At scale 1 in a field 800 high, the move comes in from y = 570, above the top edge,
            // and ends at y = 100.
            appendBossBezier(this, SWOOP_SPEED, BOSS_MOVE_EASING,
                             {{Vector(0.0f, h / 2.0f + SWOOP_MARGIN * bodyScale, 0.0f),
                               Vector(NEEDS_SWOOP_PULL, -NEEDS_SWOOP_PULL, 0.0f)},
                              {Vector(0.0f, h / 8.0f, 0.0f), Vector(0.0f, NEEDS_SWOOP_PULL, 0.0f)}});
            break;
        case STATE_RING:
            serverOnly([&] { attack(ATTACK_RING, position); });
            // The ring gives 1 s of warning before the round, and the wander starts 3 s after
            // that.
            scheduleState(STATE_ROUND, ROUND_DELAY);
            break;
        case STATE_ROUND:
            serverOnly([&] { attack(ATTACK_ROUND, position); });
            scheduleState(STATE_WANDER, WANDER_DELAY);
            break;
        default: break;
    }
}

void BossSpecialNeedsA::netSerializeState(Packet& packet) {
    BossSpecialNeeds::netSerializeState(packet);
    serializeState(packet);
    int32_t counter = reservedCounter;
    packet.doInt(&counter);
    // The counter passes through a local copy, so a failed read leaves the member as it was.
    if (packet.bWriting || packet.hasError()) return;
    reservedCounter = counter;
}
