/*
 * Holds what the satellite guns share: the trigger logic, the count of rounds, the ammunition
 * indicator and helpers for sound and layers. On the server each tick turns the held trigger into
 * press, start, shot, stop and release calls, which go out as records. A shot comes back through
 * receiveFire, which checks its numbers and hands it to local_fire, where a gun adds its own
 * projectile. The derived guns set the timings and the ammunition in their constructors, and the
 * logic here reads nothing else about them.
 */
#include "game/attachments/SatelliteWeapon.h"

#include <algorithm>
#include <cmath>

#include "app/Stats.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/attachments/SatelliteRPCs.h"
#include "game/attachments/SatelliteWeaponRPCs.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerShip.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"

OQA_IMPLEMENT_HASHED_CLASS(SatelliteWeapon, hashClassName(L"SatelliteWeapon"), OQA_PARENT(Satellite),
                           OQA_LINK_FACTORY(SatelliteWeapon))

SatelliteWeapon::SatelliteWeapon() {
    dockCategory = DOCK_CATEGORY;
    ammoIndicator.bSkipVisibility = true;
}

SatelliteWeapon::~SatelliteWeapon() = default;

// Counts rounds fired, so frame 0 is a full magazine. With 10 frames, 50 of 100 gives frame 5, and
// 100 of 100 gives 10, held to 9.
int32_t SatelliteWeapon::ammoFrame(int32_t rounds, int32_t ammo, int32_t frames) {
    if (ammo == 0 || frames <= 0) return 0;
    const double share = std::clamp(static_cast<double>(rounds) / static_cast<double>(ammo), 0.0, 1.0);
    return std::min(frames - 1, static_cast<int32_t>(share * frames));
}

// --- Looks ------------------------------------------------------------------------------

void SatelliteWeapon::setUpLooks(const wchar_t* bodyName, const wchar_t* ammoName) {
    // Without resources the looks are left unset, and the frame methods below then do nothing.
    if (!OQA || !OQA->pResourceManager) return;
    pBodyFrames = findTextureResource(bodyName);
    pAmmoFrames = findTextureResource(ammoName);
    showBodyFrame(0);
    if (pAmmoFrames && !pAmmoFrames->skins.empty()) ammoIndicator.pSkin = pAmmoFrames->skins[0];
    ammoIndicator.updateVisuals();
}

int32_t SatelliteWeapon::bodyFrameCount() const {
    return pBodyFrames ? static_cast<int32_t>(pBodyFrames->skins.size()) : 0;
}

void SatelliteWeapon::showBodyFrame(int32_t i) {
    const int32_t n = bodyFrameCount();
    // Also keeps the clamp valid, as its upper bound would be -1 with no frames.
    if (n == 0) return;
    Skin* frame = pBodyFrames->skins[static_cast<size_t>(std::clamp(i, 0, n - 1))];
    if (pSkin == frame) return;
    pSkin = frame;
    updateVisuals();
}

void SatelliteWeapon::placeAmmoIndicator() {
    ammoIndicator.position = position;
    ammoIndicator.rotation = rotation;
    ammoIndicator.updateVisuals();
}

void SatelliteWeapon::updateLook() {
    clientOnly([&] { placeAmmoIndicator(); });
}

void SatelliteWeapon::updateAmmoIndicator() {
    if (!pAmmoFrames || pAmmoFrames->skins.empty()) return;
    const int32_t n = static_cast<int32_t>(pAmmoFrames->skins.size());
    ammoIndicator.pSkin = pAmmoFrames->skins[static_cast<size_t>(ammoFrame(roundsFired, ammunition, n))];
    ammoIndicator.updateVisuals();
}

void SatelliteWeapon::followSatellite() {
    placeAmmoIndicator();
    // The pan from the screen x: world units brought back by the zoom.
    fireLoop.setPosition(true, position);
}

OqaBase* SatelliteWeapon::playerBulletLayer() {
    const PlayField* field = PlayField::getCurrent();
    return field ? field->getLayer(LAYER_PLAYER_BULLETS) : nullptr;
}

OqaBase* SatelliteWeapon::lowerEffectsLayer() {
    const PlayField* field = PlayField::getCurrent();
    return field ? field->getLayer(LAYER_EFFECTS_BACK) : nullptr;
}

void SatelliteWeapon::playAt(const wchar_t* name, const Vector& at, float from, float to) {
    presentationOnly([&] {
        if (Sound* sound = findSoundResource(name)) playSoundAt(sound, at, from, to);
    });
}

// --- Remote calls -----------------------------------------------------------------------

void SatelliteWeapon::fire() { SatelliteWeaponFireRPC::send(this, position, heading); }
void SatelliteWeapon::pressTrigger() { SatelliteWeaponPressTriggerRPC::send(this); }
void SatelliteWeapon::releaseTrigger() { SatelliteWeaponReleaseTriggerRPC::send(this); }
void SatelliteWeapon::startFiring() { SatelliteWeaponStartFiringRPC::send(this); }
void SatelliteWeapon::stopFiring() { SatelliteWeaponStopFiringRPC::send(this); }

void SatelliteWeapon::receiveFire(ReceivedPacket* from, Vector at, float angle) {
    // A value that is not finite would spread into the projectile's position and direction, so
    // such a shot is dropped before it is counted.
    if (!acceptFinite(from, {at.x, at.y, angle}, L"A satellite shot's position or angle")) return;
    local_fire(Vector(at.x, at.y, 0.0f), 0.0f, angle);
}

// Overrides call this first, so roundsFired already includes the current shot when they update the
// indicator.
void SatelliteWeapon::local_fire(const Vector&, float, float) {
    roundsFired = wrapIncrement(roundsFired);
    if (PlayField* field = playField()) field->getWaveStats().satelliteShotsFired.add(1);
    serverOnly([&] {
        // With 100 rounds the 100th shot makes the count 100 and goes on to the end. The return
        // leaves only this block, and the override still launches that last projectile; the dock
        // removes the satellite when it sees the flag.
        if (roundsFired < ammunition) return;
        SatelliteOutOfAmmoRPC::send(this);
        bDestroyRequested = true;
    });
}

// --- Trigger ----------------------------------------------------------------------------

bool SatelliteWeapon::isTriggerHeld() const {
    // A drifting satellite has no dock and so can't fire, whatever the controls say.
    if (!pDock) return false;
    const PlayerInfo* owner = playerOwner.get();
    const PlayerShip* ship = owner ? owner->getShip() : nullptr;
    return ship && ship->isReadyToFire(false) && owner->controls.bSatelliteFire;
}

void SatelliteWeapon::server_trigger(double time, double delta) {
    const bool bWasFiring = bFiring;
    // Cleared on every tick and set again only while the run goes on, so each way of dropping out
    // leads to the stop below.
    bFiring = false;
    bool bShoot = false;
    if (isTriggerHeld()) {
        // Zero marks a new press; the line below makes it positive, so the call goes out once per
        // hold.
        if (holdTime == 0.0) pressTrigger();
        holdTime += delta;
        if (holdTime >= spinUpTime) {
            if (bWasFiring) {
                bFiring = true;
                shotTimer += delta;
                bShoot = shotTimer >= fireInterval;
            } else if (time >= lastShotTime + minShotGap) {
                // A run starts only when minShotGap has passed since the last shot, which keeps
                // quick tapping from beating the rate of fire. A trigger held through the gap
                // starts as soon as it ends.
                bFiring = true;
                shotTimer = 0.0;
                startFiring();
                bShoot = true;
            }
        }
    } else {
        if (holdTime > 0.0) releaseTrigger();
        holdTime = 0.0;
    }
    // Comes after the release call above, an order the guns' handlers count on.
    if (bWasFiring && !bFiring) stopFiring();
    if (!bShoot) return;
    // The remainder is dropped: shots fall on whole frames.
    lastShotTime = time;
    shotTimer = 0.0;
    fire();
}

void SatelliteWeapon::tick(double time, double delta) {
    // The trigger is handled before Satellite::tick, so a shot is sent with the position and
    // heading the satellite had on entering the tick.
    serverOnly([&] { server_trigger(time, delta); });
    Satellite::tick(time, delta);
}

void SatelliteWeapon::netSerializeState(Packet& packet) {
    Satellite::netSerializeState(packet);
    // The hold and shot timers are left out, as only the server's trigger logic uses them.
    packet.doInt(&roundsFired);
}
