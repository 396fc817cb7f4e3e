/*
 * Runs the cave boss's fight as a chain of states. Construction parks the body and schedules the
 * entry; from then on a state's entry, run on every peer, sets the hum and schedules its
 * successor, except in the glide, which lasts until the boss's queue is empty. Then the server's
 * tick picks the next attack. The server sends an attack's kind and position, and local_attack
 * builds the objects on each peer. Their draws come from the shared generator, so the number and
 * order of draws must stay the same everywhere. curveFraction links one glide to the next.
 */
#include "game/bosses/BossCaveA.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/net/NetRandom.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/bosses/BossCaveRPCs.h"
#include "game/bosses/BossMoves.h"
#include "game/effects/EffectSkinSource.h"
#include "game/effects/StripBeam.h"
#include "game/enemies/CrystalMinion.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/projectiles/BulletPollen.h"
#include "game/projectiles/BulletBolt.h"
#include "platform/Color.h"

OQA_IMPLEMENT_HASHED_CLASS(BossCaveA, 0x1e3e9897u, OQA_PARENT(BossCave), OQA_LINK_FACTORY(BossCaveA))

namespace {

constexpr float CAVE_WAIT_DEPTH = -4096.0f;
constexpr int32_t CAVE_ENTRY_EASING = 4;
constexpr int32_t CAVE_GLIDE_EASING = 6;
constexpr double CAVE_VOLUME_EASE = 0.25;
// From each state to the next.
constexpr double CAVE_SATELLITE_DELAY = 5.0;
constexpr double CAVE_FIRST_ATTACK_DELAY = 0.5;
constexpr double CAVE_POLLEN_TIME = 3.0;
constexpr double CAVE_WARNING_TIME = 1.0;
constexpr double CAVE_THRUST_TIME = 5.0;
constexpr double CAVE_FAN_TIME = 6.0;
// Pollen: a downward half-turn, 100 to 300 away.
constexpr float CAVE_SEED_DISTANCE = 100.0f;
constexpr float CAVE_SEED_SPREAD = 200.0f;
// The thrust from the top edge.
constexpr float CAVE_THRUST_SCALE = 1.3f;
constexpr double CAVE_THRUST_OUT = 1.0;
constexpr double CAVE_THRUST_HOLD = 1.0;
constexpr double CAVE_THRUST_BACK = 4.0;
constexpr float CAVE_THRUST_SHAKE = 0.1f;
constexpr float CAVE_THRUST_SHAKE_SECONDS = 1.0f;
// The fan: five crystals behind the facing, 3pi/4 wide.
constexpr float CAVE_FAN_OFFSET = 9.0f * PI / 8.0f;
constexpr float CAVE_FAN_SPREAD = 3.0f * PI / 4.0f;
constexpr float CAVE_FAN_SCALE = 0.5f;
constexpr float CAVE_FAN_SCALE_SPREAD = 0.4f;
constexpr float CAVE_FAN_DELAY_SPREAD = 0.5f;
constexpr double CAVE_FAN_OUT = 0.5;
constexpr double CAVE_FAN_HOLD = 10.0;
constexpr double CAVE_FAN_BACK = 2.0;
constexpr float CAVE_FAN_PITCH = 0.5f;
// The warning line.
constexpr float CAVE_WARNING_SCROLL = -0.25f;
constexpr double CAVE_WARNING_LIFETIME = 1.0;
constexpr uint32_t CAVE_WARNING_COLOUR = 0xff0000ffu;

// A crystal's colour: a vivid one, in the construct call's 0xAARRGGBB.
uint32_t caveCrystalColour() { return swapRedBlue(Global::randomVividColor()); }

}  // namespace

void BossCaveA::construct() { BossCaveAConstructRPC::send(this); }

void BossCaveA::local_construct(ReceivedPacket* from) {
    BossCave::local_construct(from);
    maxHitPoints = HIT_POINTS;
    EnemySetHitPointsRPC::send(this, HIT_POINTS, -1);
    if (Navigator* nav = navigator.get()) NavigatorJumpToRPC::send(nav, Vector(0.0f, CAVE_WAIT_DEPTH, 0.0f), 0.0f, nullptr);
    scheduleState(STATE_ENTRY, ENTRY_DELAY);
}

// --- The cycle -----------------------------------------------------------------------

void BossCaveA::appendArcMove(float from, float to, int32_t easing) {
    Navigator* nav = navigator.get();
    if (!nav) return;
    const float w = bossField().width();
    NavGotoBezier* move = createInOrder<NavGotoBezier>(
        new NavGotoBezier(), nullptr, [](NavGotoBezier* c) { NavMoveConstructRPC::send(c, ARC_SPEED, false); },
        [&](NavGotoBezier* c) {
            NavMoveSetCurveEasingRPC::send(c, easing);
            // Each end lies a quarter of the width past the field's edge: in a field 640 wide the
            // knots stand at x -480 and 480, the edges at -320 and 320.
            NavGotoBezierAddKnotRPC::send(c, Vector(-ARC_END * w, 0.0f, 0.0f), Vector(ARC_PULL, ARC_PULL, 0.0f));
            NavGotoBezierAddKnotRPC::send(c, Vector(ARC_END * w, 0.0f, 0.0f), Vector(ARC_PULL, -ARC_PULL, 0.0f));
            // The knots always span the whole arc; from and to choose the part that is flown, and
            // a glide from 0.6 to 0.4 runs along it backwards.
            NavGotoBezierSetCurveRangeRPC::send(c, from, to);
        });
    if (move) NavigatorAppendCommandRPC::send(nav, move);
}

void BossCaveA::setEngineVolume(float volume) {
    presentationOnly([&] { engineSound.setVolume(volume, CAVE_VOLUME_EASE); });
}

void BossCaveA::tick(double time, double delta) {
    BossCave::tick(time, delta);
    serverOnly([&] {
        // The glide has no timer: it is over when the queue is empty. A boss already marked for
        // destruction starts nothing new.
        if (state != STATE_MOVE || bDestroyRequested || !bossQueueEmpty(this)) return;
        static constexpr int32_t NEXT[3] = {STATE_WARNING, STATE_FAN, STATE_POLLEN};
        // A counter outside 0 to 2 is taken as 0. From 0 the picks are the warning (1 is stored),
        // the fan (2) and the pollen (back to 0). The thrust is not in the table because the
        // warning state schedules it.
        const int32_t k = attackCounter >= 0 && attackCounter < 3 ? attackCounter : 0;
        attackCounter = (k + 1) % 3;
        gotoState(NEXT[k], 0.0);
    });
}

// The opening is timed throughout: satellite 5 s after the entry, pollen 0.5 s later, the first
// glide 3 s after that. This first pollen does not touch attackCounter, so the turns still begin
// with the warning.
void BossCaveA::local_onStateChange(ReceivedPacket* from) {
    switch (state) {
        case STATE_ENTRY:
            setEngineVolume(1.0f);
            // The entry ends at the arc's middle; recording it here lets the first glide start
            // from there.
            curveFraction = 0.5f;
            appendArcMove(0.0f, 0.5f, CAVE_ENTRY_EASING);
            scheduleState(STATE_SATELLITE, CAVE_SATELLITE_DELAY);
            break;
        case STATE_SATELLITE:
            serverOnly([&] {
                const Vector at = position;
                createInOrder(Satellite::createByType(randomSatelliteType(false)), bossLayer(LAYER_SATELLITES),
                              [&](Satellite* s) { SatelliteConstructRPC::send(s, at); });
            });
            scheduleState(STATE_POLLEN, CAVE_FIRST_ATTACK_DELAY);
            break;
        case STATE_MOVE: {
            // Read before the next line replaces it: the glide has to start where the last move
            // ended, or the boss would jump along the arc.
            const float previous = curveFraction;
            // The target lies between 0.25 and 0.75; a draw of 0.3 gives 0.55. Each peer draws it
            // from the shared generator, so they agree on it.
            curveFraction = GLIDE_FROM + enemySharedRandom(from).getF(GLIDE_SPAN);
            appendArcMove(previous, curveFraction, CAVE_GLIDE_EASING);
            // A pulse at once, from the end the boss leaves.
            pulseTimer = PULSE_GAP;
            // A move to a lower fraction reverses the pulses: from 0.5 to 0.3 they start at the
            // far end, from 0.5 to 0.7 at the near end.
            bPulsesReversed = previous > curveFraction;
            setEngineVolume(1.0f);
            break;
        }
        case STATE_POLLEN:
            setEngineVolume(QUIET_VOLUME);
            serverOnly([&] { attack(ATTACK_POLLEN, position); });
            scheduleState(STATE_MOVE, CAVE_POLLEN_TIME);
            break;
        case STATE_WARNING:
            setEngineVolume(QUIET_VOLUME);
            serverOnly([&] { attack(ATTACK_WARNING, position); });
            scheduleState(STATE_THRUST, CAVE_WARNING_TIME);
            break;
        case STATE_THRUST:
            serverOnly([&] { attack(ATTACK_THRUST, position); });
            scheduleState(STATE_MOVE, CAVE_THRUST_TIME);
            break;
        case STATE_FAN:
            setEngineVolume(QUIET_VOLUME);
            serverOnly([&] { attack(ATTACK_FAN, position); });
            scheduleState(STATE_MOVE, CAVE_FAN_TIME);
            break;
        default: break;
    }
}

// --- Attacks -------------------------------------------------------------------------

void BossCaveA::attack(int32_t kind, const Vector& where) { BossCaveAAttackRPC::send(this, where, kind); }

void BossCaveA::local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) {
    if (!acceptFinite(from, where, L"An attack position")) return;
    const Vector at(where.x, where.y, 0.0f);
    NetRandom& random = enemySharedRandom(from);
    switch (kind) {
        case ATTACK_POLLEN:
            for (int i = 0; i < POLLEN_SEEDS; ++i) {
                // A draw of pi / 2 gives 3pi / 2, straight down. Angle and distance are drawn
                // before the seed is created, in this order on each peer.
                const float angle = PI + random.getF(PI);
                const float distance = CAVE_SEED_DISTANCE + random.getF(CAVE_SEED_SPREAD);
                createInOrder<BulletPollen>(new BulletPollen(), bossLayer(LAYER_ENEMY_BULLETS),
                                            [&](BulletPollen* b) { b->construct(at, at.z, angle, distance); });
            }
            presentationOnly([&] { playBossSound(L"pollenSpit", at, 0.0f, 0.0f); });
            break;
        case ATTACK_THRUST: {
            // The crystal starts at the top edge above the sent position and points straight down.
            // Neither the warning nor the thrust state appends a move, so it comes down along the
            // line that the warning marked.
            const Vector anchor(at.x, bossField().height() / 2.0f, 0.0f);
            createInOrder<CrystalMinion>(new CrystalMinion(), this, [&](CrystalMinion* c) {
                c->construct(caveCrystalColour(), anchor, -HALF_PI, CAVE_THRUST_SCALE, 0.0, CAVE_THRUST_OUT,
                             CAVE_THRUST_HOLD, CAVE_THRUST_BACK);
            });
            presentationOnly([&] {
                playBossSound(L"crystalThrust", at, 0.0f, 0.0f);
                if (PlayField* field = playField()) field->shakeCamera(CAVE_THRUST_SHAKE, CAVE_THRUST_SHAKE_SECONDS);
            });
            break;
        }
        case ATTACK_WARNING:
            presentationOnly([&] {
                OqaBase* layer = bossLayer(LAYER_EFFECTS_BACK);
                Quad* picture = findEffectQuad(L"warningBeam:0");
                // Checked before the strip is made, so that it is not left without a parent.
                if (!layer || !picture) return;
                PlayField* field = playField();
                auto* strip = new StripBeam(*picture, CAVE_WARNING_SCROLL);
                strip->attachTo(this);
                strip->setLength(WARNING_LENGTH);
                strip->position = at;
                strip->rotation = Vector(0.0f, 0.0f, -HALF_PI);
                strip->setScale(field ? field->getZoom() : 1.0f);
                strip->color = CAVE_WARNING_COLOUR;
                strip->lifetime = CAVE_WARNING_LIFETIME;
                strip->updateVisuals();
                layer->appendChild(strip);
            });
            break;
        case ATTACK_FAN: {
            for (int i = 0; i < FAN_CRYSTALS; ++i) {
                const Navigator* nav = navigator.get();
                const float base = nav ? nav->getFacing() : 0.0f;
                // Three draws for each crystal, in this order. With a facing of 0 the angles run
                // from 9pi / 8 to 15pi / 8, and a draw of 3pi / 8 gives 3pi / 2, straight down.
                // The scales run from 0.5 to 0.9.
                const float a = random.getF(CAVE_FAN_SPREAD);
                const float e = random.getF(CAVE_FAN_SCALE_SPREAD);
                const float d = random.getF(CAVE_FAN_DELAY_SPREAD);
                createInOrder<CrystalMinion>(new CrystalMinion(), this, [&](CrystalMinion* c) {
                    c->construct(caveCrystalColour(), at, base + CAVE_FAN_OFFSET + a, CAVE_FAN_SCALE + e, d,
                                 CAVE_FAN_OUT, CAVE_FAN_HOLD, CAVE_FAN_BACK);
                });
            }
            presentationOnly([&] { playBossSound(L"crystalThrust", at, CAVE_FAN_PITCH, CAVE_FAN_PITCH); });
            break;
        }
        default: break;
    }
}

// --- State ---------------------------------------------------------------------------

void BossCaveA::netSerializeState(Packet& packet) {
    BossCave::netSerializeState(packet);
    serializeState(packet);
    // A copy goes through the packet, so writing leaves the member at full precision and a failed
    // read leaves it as it was. The receiver needs the value as the start of its next glide.
    float fraction = curveFraction;
    packet.doHalf(&fraction);
    if (packet.bWriting || packet.hasError()) return;
    curveFraction = fraction;
}
