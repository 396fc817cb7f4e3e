#pragma once
// The player's ship; its flight, weapons and model come with the ship. Until
// then it keeps the owner and the last arguments of the calls that reach it.
#include <cstdint>
#include <string>

#include "game/framework/GameObject.h"

class Packet;

class PlayerObject : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // The primary weapon asked for last.
    int32_t weaponType = 0;
    int32_t weaponLevel = 0;
    // The last speech: text ID (0: the text), text and seconds.
    int32_t sayTextId = 0;
    std::wstring sayText;
    double saySeconds = 0;
    // Hull, cockpit, fuselage, pods, wing, specular, specular 2, exhaust, exhaust 2.
    uint32_t paintColours[9] = {};
    // Fuselage, pods, wing.
    int32_t paintJobs[3] = {};

    // The ship's half of the player's saved-game part; nothing yet.
    virtual void serializeSavegame(int kind, Packet& packet);

    // Remote calls: construct and installWeapon on every peer, say on the clients.
    void construct(PlayerInfo* owner);
    virtual void local_construct(PlayerInfo* owner);
    void installWeapon(int32_t type, int32_t level);
    void local_installWeapon(int32_t type, int32_t level);
    void say(int32_t textId, const std::wstring& text, double seconds);
    virtual void local_say(int32_t textId, const std::wstring& text, double seconds);

    // The player's look, for the model.
    void setColours(uint32_t hull, uint32_t cockpit, uint32_t fuselage, uint32_t pods, uint32_t wing, uint32_t specular,
                    uint32_t specular2, uint32_t exhaust, uint32_t exhaust2);
    void setPaintJobs(int32_t fuselage, int32_t pods, int32_t wing);
};
