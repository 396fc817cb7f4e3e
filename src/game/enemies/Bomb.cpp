/*
 * Implements a bomb that follows its navigator, glints at the fuse and bursts when it dies.
 * local_construct stores the blast radius, which local_onDeath later uses twice: for the server's
 * damaging shock wave and for the ring that players see. The wave needs a player behind the kill,
 * the ring does not. Because the radius arrives by the construct call, netSerializeState carries
 * it too for peers that receive the bomb as state.
 */
#include "game/enemies/Bomb.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "fx/GlintEffect.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/Shockwave.h"
#include "game/enemies/BombRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/DamageType.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(Bomb, 0x002617a0u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(Bomb))

namespace {
constexpr int32_t BOMB_HIT_POINTS = 10;
constexpr int32_t BOMB_POINTS = 10;
constexpr float BOMB_CIRCLE_RADIUS = 20.0f;
// The shock wave: damage at the centre and at the full radius, its type, and
// progress per second (full radius in one second).
constexpr int32_t BOMB_BLAST_CENTRE = 2000;
constexpr int32_t BOMB_BLAST_EDGE = 200;
constexpr int32_t BOMB_BLAST_TYPE = DAMAGE_BLAST;
constexpr double BOMB_BLAST_RATE = 1.0;
// The ring: repeats, colour (bytes red, green, blue, alpha), inner lag, rate.
constexpr int BOMB_RING_REPEATS = 6;
constexpr uint32_t BOMB_RING_COLOUR = 0xFF0080FFu;
constexpr double BOMB_RING_INNER_LAG = 0.5;
constexpr double BOMB_RING_RATE = 1.0;
constexpr uint32_t BOMB_GLINT_COLOUR = 0xFFFFFFFFu;
}  // namespace

Bomb::Bomb() {
    pSkin = findGameResource<Skin>(L"bomb:0");
    points = BOMB_POINTS;
    updateVisuals();
}

// Maps a fraction from 0 to 1 onto a tilt from -45 to 45 degrees: 0 gives -QUARTER_PI, 0.5 gives
// upright and 1 gives QUARTER_PI.
float Bomb::tiltFor(float r) { return r * HALF_PI - QUARTER_PI; }

void Bomb::construct(float newBlastRadius) { BombConstructRPC::send(this, newBlastRadius); }

void Bomb::local_construct(ReceivedPacket* from, float newBlastRadius) {
    // The radius is checked before the base runs, so a refused call leaves the bomb without
    // set-up, hit points or circle.
    if (!acceptFinite(from, {newBlastRadius}, L"A bomb's blast radius")) return;
    Enemy::local_construct(from);
    blastRadius = newBlastRadius;
    EnemySetHitPointsRPC::send(this, BOMB_HIT_POINTS, -1);
    // The program-wide generator: every peer shows its own tilt.
    rotation.z = tiltFor(programRandomFraction());
    updateVisuals();
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), BOMB_CIRCLE_RADIUS);
}

void Bomb::tick(double time, double delta) {
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        // Only the position is handed over. The navigator's facing is not used, so it does not
        // replace the random tilt from local_construct.
        setTransform(nullptr, &nav->position, nullptr, nullptr, nullptr);
    }
    // The timer advances only where effects are shown. It is reset before the layer is looked up,
    // so a missing layer costs that glint and the next try comes a full interval later.
    presentationOnly([&] {
        glintTimer += delta;
        if (glintTimer < glintInterval) return;
        // The remainder is dropped: one glint however long the frame.
        glintTimer = 0.0;
        PlayField* field = playField();
        OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_MIDDLE) : nullptr;
        if (!layer) return;
        // Going through local2world makes the glint sit on the fuse whatever tilt this peer has
        // drawn.
        const Vector tip = local2world(Vector(FUSE_TIP_X, FUSE_TIP_Y, 0.0f));
        layer->appendChild(new GlintEffect(1, BOMB_GLINT_COLOUR, tip.x, tip.y, tip.z, 5.0f, 20.0f, 0.0f, TWO_PI, 2.0));
    });
    Enemy::tick(time, delta);
}

// The base handles the death first; blast and ring then start from the bomb's position.
void Bomb::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    serverOnly([&] {
        // Only a player's shot (or a player's shock wave) sets it off.
        PlayerInfo* player = killer ? killer->playerOwner.get() : nullptr;
        // A killer that is null or has no player owner ends only the server block, so the bomb
        // still shows its ring and bangs but hurts nothing. Handing the player to the wave is what
        // lets one bomb set off another.
        if (!player) return;
        Shockwave::create(player, BOMB_BLAST_CENTRE, BOMB_BLAST_EDGE, BOMB_BLAST_TYPE, position, position.z,
                          blastRadius, BOMB_BLAST_RATE);
    });
    presentationOnly([&] {
        PlayField* field = playField();
        if (OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_FRONT) : nullptr)
            if (Quad* ring = findGameResource<Quad>(L"ringC:0"))
                layer->appendChild(new ExpandingRing(*ring, BOMB_RING_REPEATS, BOMB_RING_COLOUR, position, position.z,
                                                     blastRadius, BOMB_RING_INNER_LAG, BOMB_RING_RATE));
        if (Sound* bang = findSoundResource(L"explosionMissile")) playSoundAt(bang, position, 0.0f, 0.25f);
    });
}

void Bomb::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    // The copy keeps the sender's radius from being rounded to a half and keeps a value that fails
    // the check out of the field. The read follows the base's state, so both sides must keep that
    // order.
    float radius = blastRadius;
    packet.doHalf(&radius);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {radius}, L"A bomb's blast radius is not a finite number.")) return;
    blastRadius = radius;
}
