#pragma once
// The player's ship; its flight, weapons and model come with the ship.
#include "game/framework/GameObject.h"

class Packet;

class PlayerObject : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // The ship's half of the player's saved-game part; nothing yet.
    virtual void serializeSavegame(int kind, Packet& packet);
};
