/*
 * Moves a satellite through its two states, drifting and docked, with pDock as the switch that
 * tick and render look at. Drifting, the position is advanced by the velocity; docked, it is
 * worked out anew each tick from the glide and the kick-back. local_dock changes the state and
 * resets what the new one reads. The server's decisions go out as records, whose handlers here
 * change the motion or show the vanish.
 */
#include "game/attachments/Satellite.h"

#include <cmath>

#include "app/Global.h"
#include "app/GodCorona.h"
#include "engine/audio/Sound.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "engine/net/NetRole.h"
#include "fx/FlareEffect.h"
#include "game/attachments/SatelliteDock.h"
#include "game/attachments/SatelliteFlamethrower.h"
#include "game/attachments/SatelliteFluGun.h"
#include "game/attachments/SatelliteMicrogun.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/attachments/SatelliteRocket.h"
#include "game/effects/ExpandingRing.h"
#include "game/framework/GameResource.h"
#include "game/framework/PacketPointers.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerShip.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(Satellite, hashClassName(L"Satellite"), OQA_PARENT(GameObject), OQA_LINK_FACTORY(Satellite))

namespace {

// The orange of the corona and of the vanish.
constexpr uint32_t SATELLITE_GLOW_COLOUR = 0xff0040ffu;

// At the position, at its own pitch; nothing on a peer without resources.
void playSatelliteSound(const wchar_t* name, const Vector& at) {
    if (Sound* sound = findGameResource<Sound>(name)) playSoundAt(sound, at, 0.0f, 0.0f);
}

}  // namespace

Satellite::Satellite() {
    if (const Quad* frame = findGameResource<Quad>(L"godcorona1:0")) {
        corona = std::make_unique<GodCorona>(frame, 0.0f, 2.0);
        corona->color = SATELLITE_GLOW_COLOUR;
        corona->scale = Vector(0.4f, 0.4f, 1.0f);
        corona->updateVisuals();
    }
}

Satellite::~Satellite() = default;

// NUM_KINDS, the value for no kind, ends in the fatal branch too.
Satellite* Satellite::createByType(int32_t type) {
    switch (type) {
        case KIND_MICROGUN: return new SatelliteMicrogun();
        case KIND_FLAMETHROWER: return new SatelliteFlamethrower();
        case KIND_FLU_GUN: return new SatelliteFluGun();
        case KIND_ROCKET: return new SatelliteRocket();
        default: OQA_FATAL(L"Unknown Satellite type.");
    }
    return nullptr;
}

// --- Remote calls -----------------------------------------------------------------

void Satellite::local_construct(Vector at) {
    position = Vector(at.x, at.y, 0.0f);
    updateVisuals();
    // Every peer draws the same drift.
    NetRole* role = NetRole::getCurrent();
    if (!role) return;
    // The number and order of these draws matter: a peer that drew differently would get another
    // drift and fall out of step with the shared generator.
    const float a = role->netRandom.getF(PI / 8);
    const int32_t quadrant = role->netRandom.getI(4);
    const float s = role->netRandom.getF(100.0f);
    // For example, a = 0 in quadrant 1 gives 9pi/16, about 101 degrees. The direction stays at
    // least pi/16 away from both axes.
    const float direction = a + PI / 16 + static_cast<float>(quadrant) * (PI / 2);
    const float speed = s + 100.0f;
    velocity = Vector(std::cos(direction) * speed, std::sin(direction) * speed, 0.0f);
}

void Satellite::local_dock(SatelliteDock* newDock) {
    // The server sends a released satellite away while it still knows its owner.
    if (!newDock) serverOnly([&] { server_driftAwayFromShip(); });
    pDock.set(newDock);
    if (newDock) {
        local_setPlayerOwner(newDock->pOwner.get());
        // The glide's end follows the dock from the next tick on.
        dockGlide.setValue(position);
        // The origin is only a placeholder: tickDocked moves the target to the dock before it
        // first steps the glide.
        dockGlide.setTarget(Vector(0, 0, 0));
        clientOnly([&] { playSatelliteSound(L"satelliteInstall", position); });
    } else {
        // The countdown rests while docked, so a satellite caught with 3 s left would otherwise
        // vanish 3 s after its release.
        lifetime = DRIFT_SECONDS;
        local_setPlayerOwner(nullptr);
    }
}

// tickDocked multiplies the value by the ship's heading, so a negative kick pushes the gun
// backwards and a positive one forwards.
void Satellite::local_setRecoil(float kick, float returnSpeed) {
    recoil.speed = returnSpeed;
    recoil.setValue(kick);
    recoil.setTarget(0.0f);
}

// The position comes along with the velocity so that a peer whose copy has strayed continues from
// the sender's place.
void Satellite::local_setMotion(Vector at, Vector newVelocity) {
    position = Vector(at.x, at.y, 0.0f);
    updateVisuals();
    velocity = Vector(newVelocity.x, newVelocity.y, 0.0f);
}

void Satellite::local_outOfAmmo() {
    clientOnly([&] {
        PlayField* pf = playField();
        // The effects hang on the play field's layer, not on the satellite, which is removed right
        // after this call.
        OqaBase* layer = pf ? pf->getLayer(LAYER_EFFECTS_FRONT) : nullptr;
        // A peer without pictures shows nothing.
        if (layer && OQA->pResourceManager) {
            const Quad* ring = isHighDetail() ? findGameResource<Quad>(L"ringC:0") : nullptr;
            if (ring)
                layer->appendChild(new ExpandingRing(*ring, 6, SATELLITE_GLOW_COLOUR, position, position.z, 100.0f,
                                                     0.5, 2.0));
            layer->appendChild(
                new FlareEffect(SATELLITE_GLOW_COLOUR, 0, position.x, position.y, position.z, 2.0f, 2.0));
        }
        playSatelliteSound(L"negativeBeep", position);
    });
}

// --- Tick ----------------------------------------------------------------------------

void Satellite::tick(double time, double delta) {
    // Goes past GameObject to OqaBase, so the movement per tick comes from the two functions below
    // alone.
    OqaBase::tick(time, delta);
    // Always facing the scroll direction.
    const PlayField* pf = playField();
    heading = pf ? pf->getScrollAngle() : 0.0f;
    headingDir = Vector(std::cos(heading), std::sin(heading), 0.0f);
    rotation.z = heading;
    updateVisuals();
    if (pDock)
        tickDocked(time, delta);
    else
        tickDrifting(time, delta);
}

void Satellite::tickDocked(double time, double delta) {
    // The glide ends on the dock wherever the dock has moved meanwhile.
    recoil.tick(time, delta);
    // The target moves before the step; the other way round, the satellite would trail a moving
    // dock by one tick.
    dockGlide.moveTarget(pDock->position);
    dockGlide.tick(time, delta);
    // The kick-back runs along the owner ship's heading; no ship, no kick.
    Vector kick(0, 0, 0);
    PlayerInfo* owner = playerOwner.get();
    if (PlayerShip* ship = owner ? owner->getShip() : nullptr)
        kick = Vector(std::cos(ship->heading), std::sin(ship->heading), 0.0f) * recoil.value;
    // The kick is added to the result and not to the glide, so nothing of it remains once recoil
    // is back at 0. With the glide at x = 200, heading 0 and recoil -10, the satellite sits at x =
    // 190.
    position = dockGlide.value + kick;
    updateVisuals();
}

void Satellite::tickDrifting(double time, double delta) {
    position = position + velocity * static_cast<float>(delta);
    updateVisuals();
    serverOnly([&] {
        server_bounce();
        // Only the server counts down; on a client lifetime does not tell the time left.
        lifetime -= delta;
        if (lifetime < 0.0) {
            // Sent before the removal is requested, as the record is addressed to this satellite
            // and its effects need the position.
            SatelliteOutOfAmmoRPC::send(this);
            bDestroyRequested = true;
        }
    });
    clientOnly([&] {
        if (corona) corona->tick(time, delta);
    });
}

void Satellite::server_bounce() {
    const PlayField* pf = playField();
    if (!pf) return;
    // Left, top, right, bottom; y grows upward.
    const float* r = pf->getVisibleRect();
    // A copy, so that it can be compared with velocity below; velocity itself is left to
    // local_setMotion.
    Vector turned = velocity;
    // The sign test keeps a satellite that is still outside from turning again on the next tick.
    // Beyond the left edge, -120 becomes 120, and 120 is then left alone until it is back inside.
    if (position.x < r[0] && turned.x < 0) turned.x = -turned.x;
    if (position.x > r[2] && turned.x > 0) turned.x = -turned.x;
    if (position.y > r[1] && turned.y > 0) turned.y = -turned.y;
    if (position.y < r[3] && turned.y < 0) turned.y = -turned.y;
    // One record covers both axes, so a corner needs no second one, and a tick without a turn
    // sends nothing.
    if (turned.x != velocity.x || turned.y != velocity.y) SatelliteSetMotionRPC::send(this, position, turned);
}

void Satellite::server_driftAwayFromShip() {
    PlayerInfo* owner = playerOwner.get();
    PlayerShip* ship = owner ? owner->getShip() : nullptr;
    // Without a ship nothing is sent, and the satellite drifts on with the velocity it had before
    // docking.
    if (!ship) return;
    // Straight away from the ship, give or take pi/16.
    float angle = std::atan2(position.y - ship->position.y, position.x - ship->position.x);
    // The shared generator is left alone here: only the server runs this, and drawing from it
    // would put the server out of step with its clients. The clients get the finished velocity
    // instead.
    const float r1 = programRandomFraction();
    const float r2 = programRandomFraction();
    // For example, r1 = 0.75 turns the direction by pi/32, and r2 = 0.5 gives a speed of 150.
    angle += r1 * (PI / 8) - PI / 16;
    const float speed = r2 * 100.0f + 100.0f;
    SatelliteSetMotionRPC::send(this, position, Vector(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f));
}

// --- Drawing and state ------------------------------------------------------------------

void Satellite::render() {
    if (corona && !pDock) {
        // tickDrifting only advances the corona's own animation, so it has to be brought to the
        // satellite before it is drawn.
        corona->position = position;
        corona->updateVisuals();
        corona->render();
    }
    GameObject::render();
}

// The same calls write and read, so their order is the format and has to match on both ends.
// Neither recoil nor lifetime is added here.
void Satellite::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    serializeState(packet);
    doObjectRef(packet, pDock);
    dockGlide.serialize(packet);
    packet.doHalfVector2(&velocity.x);
    // Only x and y travel, so the reading side clears z itself.
    if (!packet.bWriting) velocity.z = 0.0f;
}
