/*
 * Drives the boss's fight as a chain of states: it rises into view, then repeats force field,
 * warning lines, beams and a charge. Entering a state runs local_onStateChange, which starts that
 * step and schedules the next; only the entry ends differently, when the server sees the movement
 * queue run empty. The server launches attacks by remote call with its own position, and
 * local_attack creates the objects on the receiving peers. The angle of the lines is not part of
 * that call: it is drawn on entering the warning state, kept in attackAngle and used again for the
 * beams.
 */
#include "game/bosses/BossHenperorA.h"

#include <cmath>
#include <string>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/net/NetRandom.h"
#include "game/bosses/BossHenperorRPCs.h"
#include "game/bosses/BossMoves.h"
#include "game/effects/EffectSkinSource.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/StripBeam.h"
#include "game/enemies/EnemyField.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/player/SoloPlayerSay.h"
#include "game/projectiles/BulletForceFieldElectro.h"
#include "game/projectiles/BulletTaperVariantElectro.h"

OQA_IMPLEMENT_HASHED_CLASS(BossHenperorA, 0x828f49fbu, OQA_PARENT(BossHenperor), OQA_LINK_FACTORY(BossHenperorA))

namespace {
// The rise's knots pull from below.
constexpr float HENPEROR_ENTRY_PULL = 200.0f;
constexpr float HENPEROR_WARNING_SCROLL = -0.25f;
constexpr uint32_t HENPEROR_WARNING_COLOUR = 0xff0000ffu;
constexpr float HENPEROR_TAPER = PI / 16.0f;
// The charge's pull: its colours, growth, flare size, fade rate and time.
constexpr uint32_t HENPEROR_PULL_STREAK = 0xc00000ffu;
constexpr uint32_t HENPEROR_PULL_HEAD = 0xc00040ffu;
constexpr double HENPEROR_PULL_GROWTH = 6.0;
constexpr float HENPEROR_PULL_SIZE = 2.0f;
constexpr double HENPEROR_PULL_FADE = 1.0;
constexpr double HENPEROR_PULL_TIME = 4.0;
constexpr float HENPEROR_CHARGE_PITCH = -0.75f;
}  // namespace

void BossHenperorA::construct() { BossHenperorAConstructRPC::send(this); }

// The base set-up comes first because the navigator and orientation are needed here. The jump goes
// to the very point where the entry curve begins, so the rise starts without a visible leap.
void BossHenperorA::local_construct(ReceivedPacket* from) {
    BossHenperor::local_construct(from);
    const BossField field = bossField();
    if (Navigator* nav = navigator.get())
        NavigatorJumpToRPC::send(nav, Vector(0.0f, -field.height(), 0.0f), 0.0f, nullptr);
    gotoState(STATE_ENTRY, ENTRY_DELAY);
}

// The index becomes a float before the division, so the step is a true fraction of the full turn.
// Warning and beams both use this, which is what makes the beams start on the lines shown.
float BossHenperorA::lineAngle(int i) const { return attackAngle + static_cast<float>(i) * TWO_PI / BEAMS; }

// The record carries the position before the kind, the reverse of this method's own parameters.
void BossHenperorA::attack(int32_t kind, const Vector& where) { BossHenperorAAttackRPC::send(this, where, kind); }

void BossHenperorA::local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) {
    // Checked before the switch, so a position that is not finite creates nothing for any kind. An
    // unknown kind is ignored further down.
    if (!acceptFinite(from, where, L"An attack position")) return;
    switch (kind) {
        case ATTACK_FIELD:
            createInOrder<BulletForceFieldElectro>(
                new BulletForceFieldElectro(), bossLayer(LAYER_ENEMY_BULLETS),
                [&](BulletForceFieldElectro* f) { f->construct(this, where, 0.0f, FIELD_RADIUS, FIELD_RATE, RAMP); });
            break;
        case ATTACK_WARNING:
            // The lines only announce the beams and do no harm, so they exist just on presenting
            // peers.
            presentationOnly([&] {
                OqaBase* layer = bossLayer(LAYER_EFFECTS_BACK);
                Quad* picture = findEffectQuad(L"warningBeam:0");
                PlayField* field = playField();
                if (!layer || !picture) return;
                for (int i = 0; i < BEAMS; ++i) {
                    auto* strip = new StripBeam(*picture, HENPEROR_WARNING_SCROLL);
                    strip->attachTo(this);
                    strip->setLength(WARNING_LENGTH);
                    strip->position = where;
                    strip->rotation = Vector(0.0f, 0.0f, lineAngle(i));
                    // Follows the field's zoom, or uses 1 when there is no field.
                    strip->setScale(field ? field->getZoom() : 1.0f);
                    strip->color = HENPEROR_WARNING_COLOUR;
                    strip->lifetime = WARNING_LIFETIME;
                    // Comes after all the fields are set and before the strip joins the layer, so
                    // its first drawing already has the right place and colour.
                    strip->updateVisuals();
                    layer->appendChild(strip);
                }
            });
            break;
        case ATTACK_BEAMS:
            for (int i = 0; i < BEAMS; ++i) {
                const float start = lineAngle(i);
                createInOrder<BulletTaperVariantElectro>(
                    new BulletTaperVariantElectro(), bossLayer(LAYER_ENEMY_BULLETS),
                    [&](BulletTaperVariantElectro* beam) {
                        // Each beam gets its own line and the next one as its two angles. The
                        // spans are equal and adjoin, so together they make up one full turn.
                        beam->construct(this, where, 0.0f, start, start + TWO_PI / BEAMS, HENPEROR_TAPER, BEAM_RATE,
                                        RAMP);
                    });
            }
            break;
        default: break;
    }
}

void BossHenperorA::tick(double time, double delta) {
    BossHenperor::tick(time, delta);
    serverOnly([&] {
        // The pause is queued behind the curve, so an empty queue means that both are over. The
        // state test limits this to the entry, and a boss about to be destroyed starts no new
        // attack.
        if (state == STATE_ENTRY && !bDestroyRequested && bossQueueEmpty(this)) gotoState(STATE_FIELD, 0.0);
    });
}

void BossHenperorA::local_onStateChange(ReceivedPacket* from) {
    switch (state) {
        case STATE_ENTRY: {
            const float h = bossField().height();
            const Vector pull(0.0f, HENPEROR_ENTRY_PULL, 0.0f);
            // Both knots carry the same pull, and the curve runs from one field height off the
            // centre line to zero.
            appendBossBezier(this, ENTRY_SPEED, BOSS_MOVE_EASING,
                             {{Vector(0.0f, -h, 0.0f), pull}, {Vector(0.0f, 0.0f, 0.0f), pull}});
            appendBossDelay(this, ENTRY_PAUSE);
            break;
        }
        case STATE_FIELD:
            serverOnly([&] { attack(ATTACK_FIELD, position); });
            scheduleState(STATE_WARNING, WARNING_DELAY);
            break;
        case STATE_WARNING:
            // Must come before the attack is sent, since the lines read attackAngle. The draw is
            // outside the server block so that each peer gets the angle from the shared random,
            // and the beams state must not draw again or they would leave the announced lines.
            attackAngle = enemySharedRandom(from).getF(HALF_PI);
            serverOnly([&] { attack(ATTACK_WARNING, position); });
            scheduleState(STATE_BEAMS, BEAMS_DELAY);
            break;
        case STATE_BEAMS:
            // Sends the position at this moment, which can differ from the warning's if the boss
            // has moved since.
            serverOnly([&] { attack(ATTACK_BEAMS, position); });
            scheduleState(STATE_CHARGE, CHARGE_DELAY);
            break;
        case STATE_CHARGE: {
            // Both values are drawn up front and in a fixed order, even if there is no field to
            // scroll. A draw made only on some peers would put their shared random out of step.
            NetRandom& random = enemySharedRandom(from);
            PlayField* field = playField();
            const int32_t cry = FIRST_CRY_TEXT + random.getI(CRIES);
            const float swing = random.getF(TWO_PI);
            soloPlayerSay(cry, std::wstring(), 0.0);
            if (field) field->setScrollDirection(swing, SCROLL_SWING_SPEED);
            presentationOnly([&] {
                if (OqaBase* layer = bossLayer(LAYER_EFFECTS_BACK))
                    layer->appendChild(new EnergyPull(HENPEROR_PULL_STREAK, HENPEROR_PULL_HEAD, position.x, position.y,
                                                      position.z, HENPEROR_PULL_GROWTH, HENPEROR_PULL_SIZE,
                                                      HENPEROR_PULL_FADE, HENPEROR_PULL_TIME));
                playBossSound(L"chargeWarning1", position, HENPEROR_CHARGE_PITCH, HENPEROR_CHARGE_PITCH);
            });
            // Returns to the field state, not the entry, so the rise happens once and the four
            // attack states repeat.
            scheduleState(STATE_FIELD, CYCLE_DELAY);
            break;
        }
        default: break;
    }
}

// The order of the calls is the packet's layout and must be the same for writing and reading. The
// angle is included because a peer that receives this state between warning and beams has missed
// the draw, and the beams' call does not bring it.
void BossHenperorA::netSerializeState(Packet& packet) {
    BossHenperor::netSerializeState(packet);
    serializeState(packet);
    int32_t counter = reservedCounter;
    float angle = attackAngle;
    packet.doInt(&counter);
    packet.doHalf(&angle);
    // Values are read into locals and stored only after a read without error, so a broken packet
    // leaves both members as they were.
    if (packet.bWriting || packet.hasError()) return;
    reservedCounter = counter;
    attackAngle = angle;
}
