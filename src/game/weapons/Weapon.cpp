/*
 * Holds what the weapon kinds share: when to shoot, what a shot costs, who owns the weapon and how
 * a kind is made from its type number. On the server each tick weighs the fire button and the
 * ship's readiness against bFiring from the frame before; server_shoot then takes the heat and
 * calls fire, which sends the shot as a record. receiveFire passes a shot on to local_fire, which
 * is empty here and left to the kinds. timeSinceShot paces the shots within a burst, lastShotTime
 * the gap before a new one.
 */
#include "game/weapons/Weapon.h"

#include <algorithm>
#include <iterator>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/Stats.h"
#include "app/Unlockable.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/GameRoot.h"
#include "game/framework/HalfPrecision.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerShip.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/ShipFramePoint.h"
#include "game/vocabulary/WeaponType.h"
#include "game/weapons/WeaponContinuous.h"
#include "game/weapons/WeaponCorn.h"
#include "game/weapons/WeaponCrazy.h"
#include "game/weapons/WeaponFork.h"
#include "game/weapons/WeaponGatling.h"
#include "game/weapons/WeaponHyperGun.h"
#include "game/weapons/WeaponIon.h"
#include "game/weapons/WeaponLaser.h"
#include "game/weapons/WeaponLightning.h"
#include "game/weapons/WeaponMachineGun.h"
#include "game/weapons/WeaponNeutron.h"
#include "game/weapons/WeaponPlasma.h"
#include "game/weapons/WeaponRPCs.h"
#include "game/weapons/WeaponSwarm.h"
#include "game/weapons/WeaponUzi.h"

OQA_IMPLEMENT_HASHED_CLASS(Weapon, 0xd24b958au, OQA_PARENT(GameObject), OQA_LINK_FACTORY(Weapon))

// --- Server tick ---------------------------------------------------------------------

void Weapon::tick(double time, double delta) {
    NetRole* role = NetRole::getCurrent();
    if (role && role->isServer()) {
        // What the tick sends reaches the clients even when the ship's own
        // tick runs inside a call that also runs there.
        const bool bSaved = role->bExecutesOnClient;
        role->bExecutesOnClient = false;
        server_timeShots(time, delta);
        if (role->gameType == GAME_LOCAL) server_countSeconds(delta);
        role->bExecutesOnClient = bSaved;
    }
    GameObject::tick(time, delta);
}

void Weapon::server_timeShots(double time, double delta) {
    const bool bWasFiring = bFiring;
    // Cleared up front so that each early way out leaves the weapon idle; only the two firing
    // branches set it again.
    bFiring = false;
    float cost = heatPerShot;

    PlayerInfo* owner = ownerInfo();
    PlayerShip* ship = ownerShip();
    const bool bReady = ship && ship->isReadyToFire(true);
    const bool bHeld = owner && owner->controls.bFire;

    if (!(bReady && bHeld)) {
        // The burst ends in the first frame without button or readiness.
        if (bWasFiring) stopFiring();
        return;
    }
    if (bWasFiring) {
        bFiring = true;
        // The excess over the interval is dropped: shots fall on whole frames.
        timeSinceShot += delta;
        // At most one shot a frame. With an interval of 0.1 s and frames of 0.03 s the sum reaches
        // 0.12 in the fourth frame, shoots and starts again at 0.
        if (timeSinceShot >= fireInterval) server_shoot(ship, time, cost);
    } else if (time >= lastShotTime + firstShotDelay) {
        // A new burst opens with a half-heat shot.
        bFiring = true;
        // Reached only once firstShotDelay has passed since the last shot, so tapping the button
        // can't beat that gap. Until then bFiring stays false and the test is repeated each frame
        // while the button is held.
        timeSinceShot = 0;
        cost *= 0.5f;
        startFiring();
        server_shoot(ship, time, cost);
    }
}

void Weapon::server_shoot(PlayerShip* ship, double time, float cost) {
    ship->sendHeat(ship->getHeat() - cost);
    fire();
    lastShotTime = time;
    timeSinceShot = 0;
}

void Weapon::server_countSeconds(double delta) {
    statsTimer += delta;
    if (statsTimer < statsPeriod) return;
    // The excess is dropped.
    statsTimer = 0;
    // The timer is already back at 0, so a period without a profile, a field or a valid type is
    // lost, not made up later.
    ProfileData* profile = Global::currentProfile();
    PlayField* pf = playField();
    if (!profile || !pf || !isValidType(weaponType)) return;
    const int difficulty = std::clamp<int>(pf->getDifficulty(), 0, ProfileData::NUM_DIFFICULTIES - 1);
    const int wave = std::clamp<int>(pf->getWaveIndex(), 0, ProfileData::NUM_WAVE_SLOTS - 1);
    Stats& stats = profile->waveStats[difficulty][wave];
    // Adds 1 for each elapsed statsPeriod, whatever its length, so the tally is in seconds only
    // while the period is one second.
    stats.weaponSeconds[weaponType] = wrappingSum(stats.weaponSeconds[weaponType], 1);
    stats.weaponSecondsTotal = wrappingSum(stats.weaponSecondsTotal, 1);
    stats.frameRateSum += OQA->fps;
    stats.powerLevelSum += powerLevel;
}

void Weapon::fire() {
    PlayerShip* ship = ownerShip();
    if (!ship) return;
    // The record carries x, y and the angle as halves and no z; the server
    // shoots from what the clients read, or the streaks would start apart.
    WeaponFireRPC::send(this, asHalfVector2(ship->position), asHalf(ship->heading));
}

// --- Records -----------------------------------------------------------------------------

void Weapon::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    // Field order is the layout of the record, so writer and reader must agree on it. heatPerShot
    // travels as a half and can arrive slightly rounded.
    packet.doInt(&powerLevel);
    packet.doHalf(&heatPerShot);
}

void Weapon::sendPlayerOwner(PlayerInfo* owner) { WeaponSetPlayerOwnerRPC::send(this, owner); }

void Weapon::setPowerLevel(int32_t level) { WeaponSetPowerLevelRPC::send(this, level); }

// A new owner also puts the power level back to 0, so a level meant to last has to be set after
// this call.
void Weapon::setPlayerOwner(PlayerInfo* owner) {
    local_setPlayerOwner(owner);
    WeaponSetPowerLevelRPC::send(this, 0);
}

void Weapon::receiveFire(ReceivedPacket* from, Vector position, float angle) {
    if (!ownerInfo()) {
        ReceivedPacket::payloadLine(from, L"receiveFire",
                                    formatString(L"Shot of weapon %d without owner dropped.", objectUID));
        return;
    }
    local_fire(position, angle);
}

void Weapon::local_fire(const Vector&, float) {}

void Weapon::local_setPowerLevel(int32_t level) {
    powerLevel = level;
    NetRole* role = NetRole::getCurrent();
    if (!role) return;
    serverOnly([&] {
        // Levels at or below the floor of the minimum power bonus are not kept.
        PlayField* pf = playField();
        const bool bBonus = pf && pf->getUnlockables()[UNLOCKABLESPACESHIP_WHITE];
        // With the bonus the floor is 5, so level 6 is saved and 5 is not; without it level 1 is
        // saved. The reset to 0 in setPlayerOwner is never above the floor and so leaves the saved
        // level alone.
        const int32_t floor = isOneMachineGame(role->gameType) && bBonus ? 5 : 0;
        ProfileData* profile = Global::currentProfile();
        if (role->gameType == GAME_LOCAL && level > floor && profile) profile->savedPowerLevel = level;
    });
}

// --- Helpers of the kinds -------------------------------------------------------------

float Weapon::levelFraction(int32_t level) {
    return std::clamp(static_cast<float>(level) / 10.0f, 0.0f, 1.0f);
}

// Runs from -0.25 at level 0 through 0 at level 5 to 0.25 at level 10, and stays there for higher
// levels.
float Weapon::levelPitchOffset(int32_t level) { return 0.5f * levelFraction(level) - 0.25f; }

Vector Weapon::muzzlePoint(const Vector& position, float angle, float x, float y) {
    return shipFramePoint(position, angle, x, y);
}

// Counts in unsigned arithmetic because signed overflow is undefined: 2147483647 is followed by
// -2147483648.
int32_t Weapon::nextCount(int32_t count) { return static_cast<int32_t>(static_cast<uint32_t>(count) + 1u); }

// Stays in 0 to period - 1 even for the negative counts that follow a wrap: -1 with period 3
// leaves -1, then 2. The period must be above 0.
int32_t Weapon::cyclePhase(int32_t count, int32_t period) {
    const int32_t r = count % period;
    return r < 0 ? r + period : r;
}

// Picks one of twelve rows: levels 0 to 9 have one each, 10 to 19 share row 10 and 20 upwards row
// 11. Level 25 gives 11, level -3 gives 0.
int Weapon::levelRow(int32_t level) {
    if (level < 10) return level < 0 ? 0 : level;
    return level < 20 ? 10 : 11;
}

OqaBase* Weapon::playerBulletLayer() {
    PlayField* pf = playField();
    return pf ? pf->getLayer(LAYER_PLAYER_BULLETS) : nullptr;
}

void Weapon::kickBack(float amount, float speed) {
    if (PlayerShip* ship = ownerShip()) ship->sendRecoil(amount, speed);
}

void Weapon::playShotSound(const wchar_t* name, int32_t level, const Vector& position) {
    playSoundPitched(name, levelPitchOffset(level), position);
}

void Weapon::playSoundPitched(const wchar_t* name, float offset, const Vector& position) {
    if (Sound* sound = findSoundResource(name)) playSoundAt(sound, position, offset, offset);
}

// Takes over the effect: it goes to the layer or is deleted when there is none, so the caller must
// not count on it afterwards.
void Weapon::addFlash(OqaBase* effect) {
    PlayField* pf = playField();
    OqaBase* layer = pf ? pf->getLayer(LAYER_EFFECTS_MIDDLE) : nullptr;
    if (layer)
        layer->appendChild(effect);
    else
        delete effect;
}

// --- Owner -------------------------------------------------------------------------------

PlayerInfo* Weapon::ownerInfo() const { return playerOwner.get(); }

PlayerShip* Weapon::ownerShip() const {
    PlayerInfo* owner = playerOwner.get();
    return owner ? owner->getShip() : nullptr;
}

// --- Factory -----------------------------------------------------------------------------

namespace {

struct WeaponMaker {
    WeaponType type;
    Weapon* (*make)();
};

template <class Kind>
Weapon* makeWeaponOf() {
    return new Kind();
}

// One row per weapon type, in the order of the types: a new type fails to
// build until it has its row here.
constexpr WeaponMaker WEAPON_MAKERS[] = {
    {WEAPON_ION, makeWeaponOf<WeaponIon>},
    {WEAPON_NEUTRON, makeWeaponOf<WeaponNeutron>},
    {WEAPON_LASER, makeWeaponOf<WeaponLaser>},
    {WEAPON_GATLING, makeWeaponOf<WeaponGatling>},
    {WEAPON_LIGHTNING, makeWeaponOf<WeaponLightning>},
    {WEAPON_PLASMA, makeWeaponOf<WeaponPlasma>},
    {WEAPON_FORK, makeWeaponOf<WeaponFork>},
    {WEAPON_MACHINEGUN, makeWeaponOf<WeaponMachineGun>},
    {WEAPON_SWARM, makeWeaponOf<WeaponSwarm>},
    {WEAPON_CRAZY, makeWeaponOf<WeaponCrazy>},
    {WEAPON_HYPERGUN, makeWeaponOf<WeaponHyperGun>},
    {WEAPON_UZI, makeWeaponOf<WeaponUzi>},
    {WEAPON_CORN, makeWeaponOf<WeaponCorn>},
};
static_assert(std::size(WEAPON_MAKERS) == NUM_WEAPON_TYPES, "a maker for each weapon type");

// createByType indexes the table by type, so two swapped rows would make the wrong weapon though
// the count still matched. Comparing each row's type with its index turns that into a build error.
constexpr bool makersInTypeOrder() {
    for (size_t i = 0; i < std::size(WEAPON_MAKERS); i++)
        if (WEAPON_MAKERS[i].type != static_cast<int32_t>(i)) return false;
    return true;
}
static_assert(makersInTypeOrder(), "the weapon makers stand in the order of the types");

}  // namespace

Weapon* Weapon::createByType(uint32_t type) {
    // The type is unsigned, so a negative number converted to it becomes huge and fails this same
    // test.
    if (type >= std::size(WEAPON_MAKERS)) OQA_FATAL(L"Unknown weapon type.");
    return WEAPON_MAKERS[type].make();
}
