#pragma once
// A ship's primary gun and the base of the weapon kinds: one type and one
// power level for its whole life. Registered with the role but in no layer:
// the ship ticks and draws it. This plain weapon fires nothing.
#include <cstdint>

#include "game/framework/GameObject.h"

class Packet;
class PlayerInfo;

class Weapon : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // Weapon types are 0 to 12; this one means no kind.
    static constexpr int32_t NO_TYPE = 13;

    int32_t weaponType = NO_TYPE;
    // Seconds between two shots of a burst.
    double fireInterval = 1.0;
    // Least time from the previous shot to the first shot of a new burst.
    double firstShotDelay = 0.15;
    double lastShotTime = 0.0;
    double timeSinceShot = 0.0;
    // Heat-gauge units per shot.
    float heatPerShot = 0.0f;
    bool bFiring = false;
    // 0 once the owner is set, then the installed level.
    int32_t powerLevel = -1;
    double statsTimer = 0.0;
    double statsPeriod = 1.0;

    Weapon() = default;
    ~Weapon() override = default;

    // GameObject's state, then powerLevel and heatPerShot.
    void netSerializeState(Packet& packet) override;

    virtual void setPlayerOwner(PlayerInfo* owner);
    // Handlers of the records in WeaponRPCs.h.
    virtual void local_setPowerLevel(int32_t level);

    // A weapon type names a kind.
    static bool isValidType(int64_t type) { return type >= 0 && type < NO_TYPE; }
    // A new, unregistered weapon of the type, without owner; any other
    // number is the program's own error (fatal). Callers check what comes
    // from a peer or a file with isValidType first.
    static Weapon* createByType(uint32_t type);
};
