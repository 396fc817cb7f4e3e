#pragma once
// The replicated record of one player: the connection that owns the player,
// the player slot, the name, the score with its extra-life threshold, lives,
// food, missiles, the game-over flag, the kill combo and the ship; bonuses
// with their popups and sounds, chat, the paint job, the record's share of a
// saved game. It owns the player's controls (PlayerControls) and is the
// target of their records.
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "game/framework/PlayerControls.h"

class Packet;
class ReceivedPacket;
class PlayerObject;
class PlayerShip;

class PlayerInfo : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Bonus kinds.
    enum {
        BONUS_PECKINGORDER = 0,
        BONUS_EXTRALIFE = 1,
        BONUS_EXTRAMISSILE = 2,
        BONUS_MAXPOWER = 3,
        BONUS_WEAPON = 4,
        BONUS_FIREPOWER = 5,
        BONUS_MULTIKILL = 6,
        BONUS_CHARITY = 7,
        BONUS_SUPERSIZE = 8,
        BONUS_CLEANSWEEP = 9,
        BONUS_EARLYBIRD = 10,
        BONUS_MEDALS = 11,
        BONUS_KEY = 12,
        BONUS_SATELLITE = 13,
        NUM_BONUS_KINDS = 14,
    };
    // The connection ID of a record no machine owns.
    static constexpr uint32_t NO_CONNECTION = 0xFEFDFCFBu;
    // Longest chat line, in characters.
    static constexpr int MAX_CHAT_LENGTH = 40;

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

    // The player's controls: the owner's steps on its machine, the server's copy.
    PlayerControls controls;

    // Engine time of the last counted kill.
    double lastKillTime = 0;
    int32_t comboCount = 0;
    // Owner side: the server's paint colours arrived; the requests stop.
    bool bPaintReceived = false;
    // Damage dealt since the owning machine's HUD last read it; neither
    // replicated nor saved.
    int32_t damageTally = 0;
    // Server: a request of the owning machine arrived (its controls go out
    // every network tick): the connection plays. Marked by the server role
    // that takes the owner's calls (their records are OWNER_ONLY). Neither
    // replicated nor saved.
    bool bOwnerHeard = false;

    PlayerInfo();
    // Asks the ship to delete itself.
    ~PlayerInfo() override;

    // Server: multi-kill, the aim and ping broadcasts, the control-edge
    // reset. Client: the owner steps for this machine's record.
    void tick(double time, double delta) override;
    // OqaBase's part, connectionID, ship, name, playerID, colour, bGameOver,
    // score, lives, food, missiles, nextExtraLife, extraLifeInterval. A
    // client marks the packet malformed for a player ID outside 0 to 15 or
    // a ship that is not a PlayerObject.
    void netSerializeState(Packet& packet) override;
    // The record's half of a saved game; kind 0 wave save, 1 planet save.
    // The same call writes and reads.
    virtual void serializeSavegame(int kind, Packet& packet);
    // Handlers of the records in PlayerInfoRPCs.h.
    virtual void local_construct(uint32_t connectionID, int32_t playerID, const std::wstring& name);

    // The ship as the floors below it see it; none without one.
    PlayerShip* getShip() const;
    // The current role's own connection owns the record.
    bool isLocal() const;
    // Called on every peer for each counted kill of the player.
    void countKill();

    void local_setIdentity(uint32_t connectionID, const std::wstring& name);
    void local_setLives(int32_t lives);
    void local_setExtraLife(int32_t next, int32_t interval);
    void local_addScore(int32_t points);
    // An unknown kind from a peer's packet is logged and dropped.
    void local_giveBonus(ReceivedPacket* from, int32_t kind, int32_t amount);
    void local_setFood(int32_t food);
    void local_setMissiles(int32_t missiles);
    void local_setRemoteAim(Vector aim);
    void local_setPing(float seconds);
    // The owner's controls record, handed to the server's copy.
    void local_setControls(Vector aim, Vector target, bool fire, bool satellite, bool missile, int32_t newKey,
                           int32_t typedChar);
    // Cut to 40 characters.
    void sendChatMessage(const std::wstring& text);
    void local_sendChatMessage(ReceivedPacket* from, const std::wstring& text);
    // Colours in the order of fields 0, 1, 3, 5, 7, 10, 11, 8, 9 of the paint job.
    void requestPaintColours(const uint32_t colours[9]);
    void local_requestPaintColours(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint32_t c5,
                                   uint32_t c6, uint32_t c7, uint32_t c8);
    void local_requestPaintJobs(int32_t fuselage, int32_t pods, int32_t wing);
    void setPaintColours(const uint32_t colours[9]);
    void local_setPaintColours(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint32_t c5,
                               uint32_t c6, uint32_t c7, uint32_t c8);
    void local_setPaintJobs(int32_t fuselage, int32_t pods, int32_t wing);

    // The scoring percent of a mission's unlock flags: 100 plus the handicaps.
    static int32_t scorePercent(const bool* missionUnlockables);

    // The owner steps of one tick, for this machine's record on a client:
    // the paint requests, then the controls.
    void tickOwner(double delta);

private:
    void sendPaintRequests(int p);
};
