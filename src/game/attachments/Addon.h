#pragma once
// A game object that belongs to a player and travels with the player's ship.
#include "game/framework/GameObject.h"

class PlayerInfo;

class Addon : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // The ship draws it before itself instead of after.
    bool bDrawBehind = false;
    // While one is attached the ship takes no damage and makes no crash tests.
    bool bProtectsOwner = false;

    Addon() = default;
    ~Addon() override = default;
};
