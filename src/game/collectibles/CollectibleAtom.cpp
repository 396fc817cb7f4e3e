/*
 * Turns a touch into one more power level for the collector's gun, and keeps the wave's power-up
 * counts. Construction places the atom, applies the reservation, draws the drift and decides
 * whether it counts. After that every peer moves it by the same velocity, the server alone removes
 * it, and clients alone animate it. The reservation is read afresh for the halo, while the
 * counting decision is stored.
 */
#include "game/collectibles/CollectibleAtom.h"

#include "app/Stats.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Texture.h"
#include "game/collectibles/CollectibleAtomRPCs.h"
#include "game/collectibles/CollectibleRPCs.h"
#include "game/effects/EffectRandom.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/framework/PlayerShip.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleAtom, 0xf87cd314, OQA_PARENT(Collectible), OQA_LINK_FACTORY(CollectibleAtom))

namespace {
// The step that brings a weapon to full power.
constexpr int32_t ATOM_MAX_POWER_LEVEL = 20;
}  // namespace

CollectibleAtom::CollectibleAtom() {
    atomFrames = findFrames(L"atom");
    if (atomFrames && !atomFrames->skins.empty()) pSkin = atomFrames->skins[0];
    halo.pSkin = findSkin(L"circleBlur:1");
    // The phase only picks a picture, so it is drawn locally and not sent.
    phase = randomUnit();
    updateVisuals();
    halo.updateVisuals();
}

void CollectibleAtom::construct(PlayerInfo* reserved, const Vector& where) {
    CollectibleAtomConstructRPC::send(this, where, reserved);
}

void CollectibleAtom::local_construct(PlayerInfo* reserved, const Vector& where) {
    placeAt(where);
    // Runs here on each peer, inside this call.
    CollectibleSetReservedPlayerRPC::send(this, reserved);
    velocity = powerupDrift();
    // Must follow the reservation above. The answer is kept so that spawned and collected counts
    // match even if the reservation clears later.
    bCountedSpawn = !reservedPlayer;
    if (bCountedSpawn)
        if (PlayField* pf = playField()) pf->getWaveStats().powerupsSpawned.add(1);
}

void CollectibleAtom::tick(double time, double delta) {
    Collectible::tick(time, delta);
    drift(velocity, delta);
    if (onServer()) {
        // The touch test in the base tick may already have marked the atom.
        if (!bDestroyRequested) removeWhenGone(velocity);
        return;
    }
    if (!onClient()) return;
    showFrames(delta);
}

void CollectibleAtom::showFrames(double delta) {
    animateFrames(atomFrames, &phase, delta);
    if (PlayerInfo* reserved = reservedPlayer.get()) {
        halo.color = reserved->colour;
        halo.position = position;
        halo.updateVisuals();
    }
}

void CollectibleAtom::updateLook() {
    // A step of 0 leaves the phase alone and only refreshes the frame and the halo's place.
    if (onClient()) showFrames(0.0);
}

void CollectibleAtom::render() {
    if (reservedPlayer) halo.render();
    Renderable::render();
}

void CollectibleAtom::local_collect(CollisionCircle* collector) {
    Collectible::local_collect(collector);
    PlayerInfo* player = playerOfCircle(collector);
    if (PlayerShip* ship = armedShipOf(player)) {
        int32_t kind = 0;
        int32_t current = 0;
        ship->readCarriedWeapon(&kind, &current);
        const int32_t level = current + 1;
        ship->sendInstallWeapon(kind, level);
        PlayerInfoGiveBonusRPC::send(player, PlayerInfo::BONUS_FIREPOWER, level);
        // Equality makes this bonus mark the step itself: from 19 the level becomes 20 and it is
        // sent, from 20 it becomes 21 and it is not.
        if (level == ATOM_MAX_POWER_LEVEL) PlayerInfoGiveBonusRPC::send(player, PlayerInfo::BONUS_MAXPOWER, 0);
        playSoundAt(findSound(L"powerupWeaponSound"), position, 0.0f, 0.0f);
    }
    // Outside the ship test on purpose of the count: an atom taken by a player without an armed
    // ship still counts as collected.
    if (bCountedSpawn)
        if (PlayField* pf = playField()) pf->getWaveStats().powerupsCollected.add(1);
}

void CollectibleAtom::netSerializeState(Packet& packet) {
    Collectible::netSerializeState(packet);
    doHalfVectorUnrounded(packet, &velocity);
    if (packet.bWriting) return;
    // A joining peer sees only the reservation as it is now.
    bCountedSpawn = !reservedPlayer;
}
