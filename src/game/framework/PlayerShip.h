#pragma once
// A player's ship as the player's record and the floors below the ship see
// it: guns fire from it, outlets face along it, add-ons ride on it, pick-ups
// arm it. The ship (PlayerObject), which builds above them, implements it
// and installs the maker at static initialisation.
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "game/framework/GameObject.h"

class OqaBase;
class Packet;
class PlayerInfo;
class Weapon;

class PlayerShip : public GameObject {
public:
    // A new ship for the owner in the layer, made in the same order on every
    // peer and constructed; null while none is installed.
    static inline PlayerShip* (*make)(PlayerInfo* owner, OqaBase* layer) = nullptr;

    // The steered position, before the recoil offset.
    virtual const Vector& getLogicalPosition() const = 0;
    // In play, and not overheated when asked.
    virtual bool isReadyToFire(bool bCheckOverheat) const = 0;
    // Firing heat left, 0 to 1.
    virtual float getHeat() const = 0;
    // The gun it carries; none before the first install.
    virtual Weapon* getPrimaryWeapon() const = 0;
    // The kind (WeaponType) of the gun it carries into *kind and its power
    // level into *level; the ship carries one.
    virtual void readCarriedWeapon(int32_t* kind, int32_t* level) const = 0;

    // The ship's records, sent to every peer.
    virtual void sendHeat(float value) = 0;
    virtual void sendRecoil(float amount, float rate) = 0;
    virtual void sendInstallWeapon(int32_t type, int32_t level) = 0;
    // A speech bubble on the clients.
    virtual void sendSay(const std::wstring& text) = 0;

    // The look, for the model.
    virtual void setColours(uint32_t hull, uint32_t cockpit, uint32_t fuselage, uint32_t pods, uint32_t wing,
                            uint32_t specular, uint32_t specular2, uint32_t exhaust, uint32_t exhaust2) = 0;
    virtual void setPaintJobs(int32_t fuselage, int32_t pods, int32_t wing) = 0;
    // The ship's share of the saved game (kind 0 wave, 1 planet); the same
    // call writes and reads.
    virtual void serializeSavegame(int kind, Packet& packet) = 0;
};
