#pragma once
// The replicated record of one player: the connection that owns the player,
// the player slot, the name, the score with its extra-life threshold, lives,
// food, missiles, the game-over flag, the kill combo and the ship.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"

class Packet;
class PlayerObject;

class PlayerInfo : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Bonus kinds.
    enum {
        BONUS_PECKINGORDER = 0,
        BONUS_EXTRALIFE = 1,
        BONUS_EXTRAMISSILE = 2,
        BONUS_EARLYBIRD = 10,
        NUM_BONUS_KINDS = 14,
    };
    // The first award tally of the bonuses (by kind).
    static constexpr int BONUS_TALLIES = 30;

    // The owning machine's connection ID; 0xFEFDFCFB: none yet.
    uint32_t connectionID = 0;
    // The ship; clears itself when the ship dies.
    ObjectRef<PlayerObject> pPlayerObject{this};
    std::wstring name;
    // Player slot 0 to 15.
    int32_t playerID = 0;
    // Packed colour; 0 until the owner sent its paint job.
    uint32_t colour = 0;
    int32_t score = 0;
    int32_t lives = 5;
    // Food toward the next missile.
    int32_t food = 0;
    int32_t missiles = 0;
    // Score of the next extra life, and the step after each.
    int32_t nextExtraLife = 0;
    int32_t extraLifeInterval = 0;
    // Seconds; as last broadcast by the server.
    float ping = 0.0f;
    bool bGameOver = false;
    // The control edges gathered so far are dropped at the next tick.
    bool bResetControls = false;
    // The key code that went down on the owner's machine, from its last control record.
    int32_t newKey = 0;
    // Engine time of the last counted kill.
    double lastKillTime = 0;
    int32_t comboCount = 0;

    PlayerInfo();
    // Asks the ship to delete itself.
    ~PlayerInfo() override;

    // OqaBase's part, connectionID, ship, name, playerID, colour, bGameOver,
    // score, lives, food, missiles, nextExtraLife, extraLifeInterval. A
    // client marks the packet malformed for a player ID outside 0 to 15.
    void netSerializeState(Packet& packet) override;
    // The record's half of a saved game; kind 0 wave save, 1 planet save.
    virtual void serializeSavegame(int kind, Packet& packet);
    virtual void local_construct(uint32_t connectionID, int32_t playerID, const std::wstring& name);

    // The current role's own connection owns the record.
    bool isLocal() const;
    // Called on every peer for each counted kill of the player.
    void countKill();

    // Remote calls; every peer runs the handlers.
    void construct(uint32_t connectionID, int32_t playerID, const std::wstring& name);
    void setIdentity(uint32_t connectionID, const std::wstring& name);
    void local_setIdentity(uint32_t connectionID, const std::wstring& name);
    void setLives(int32_t lives);
    void local_setLives(int32_t lives);
    void setExtraLife(int32_t next, int32_t interval);
    void local_setExtraLife(int32_t next, int32_t interval);
    void addScore(int32_t points);
    void local_addScore(int32_t points);
    void giveBonus(int32_t kind, int32_t amount);
    void local_giveBonus(int32_t kind, int32_t amount);
};
