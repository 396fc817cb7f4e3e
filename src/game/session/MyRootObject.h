#pragma once
// The game's root of the replicated tree: it starts a game (new, or resumed
// from the current profile's saved game), hands out player slots, reacts to
// players joining and leaving with records, messages and a new shared seed,
// holds the game still while an overlay is shown, opens the pause overlay
// and finds player records.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObject.h"

class Context;
class ContextOverlay;
class GameController;
class LocalPacket;
class PlayerInfo;

class MyRootObject : public NetRootObject {
    OQA_DECLARE_CLASS();

public:
    static constexpr uint32_t UNASSIGNED_CONNECTION_ID = 0xFEFDFCFBu;
    // Player IDs a record may hold.
    static constexpr int MAX_PLAYERS = 16;
    // Players in one game: a server may make a client hold at most this many
    // player records and ships.
    static constexpr int MAX_GAME_PLAYERS = 4;
    // Connection names are cut to this many characters.
    static constexpr int MAX_NAME_LENGTH = 32;

    // Children are the player records, in joining order.
    ObjectRef<OqaBase> playerInfoList{this};
    ObjectRef<GameController> gameController{this};
    // The overlay shown, or NULL.
    ObjectRef<ContextOverlay> contextOverlay{this};
    // This machine's open chat entry; never replicated; owned.
    Context* chatEntry = nullptr;

    MyRootObject();
    ~MyRootObject() override;

    void start() override;
    void server_playerConnected(Node* node) override;
    void server_playerDisconnected(Node* node) override;
    // Nothing ticks without a counted player; an overlay holds the game still.
    void tick(double time, double delta) override;
    void render() override;
    // OqaBase's state, gameController, playerInfoList, contextOverlay, then
    // the role's next object UID.
    void netSerializeState(Packet& packet) override;
    void addPropertiesTo(PropertyContainer* container) override;

    // The lowest player ID 0 to 15 that no live record holds; -1 when all
    // are held.
    int getAvailablePlayerID() const;
    // Live records with a connection.
    int countPlayers() const;
    // This client's own record.
    PlayerInfo* findLocalPlayerInfo() const;
    PlayerInfo* findSoloPlayerInfo() const;
    // Drawn with the role's shared generator.
    PlayerInfo* findRandomPlayerInfo() const;
    // Drawn with the program-wide generator.
    PlayerInfo* findRandomPlayerInfo_local() const;
    PlayerInfo* findPlayerInfoByConnection(uint32_t connectionID) const;
    // The record owned by the connection that sent the packet being executed;
    // NULL when the sender owns none, or when no peer sent it (the server's
    // own code gives NULL too: check isSentByServer first).
    PlayerInfo* findSendingPlayerInfo() const;
    // The call being executed was made by the server's own code.
    static bool isSentByServer();

    // A connection's name as records and messages carry it.
    static std::wstring cleanPlayerName(const std::wstring& name);
    // The next shared seed from the program-wide generator's state, which
    // advances by two steps.
    static uint32_t drawSharedSeed();

    // Handlers of the records in MyRootObjectRPCs.h.
    void local_setContextOverlay(ContextOverlay* overlay);
    void local_closeContextOverlay();
    void local_finishOverlay(int32_t overlayUID);
    // Clients: the text cut to 256 characters.
    void addSystemMessage(const std::wstring& text, bool beep);
    void local_addSystemMessage(std::wstring text, bool beep);

private:
    // Resumes the kind's saved game; false when there is none or it is
    // damaged (ProfileData::openSavegame).
    bool resumeSavegame(int kind);
    // The server's pause test.
    void testPauseKeys();
};

// A role's root; null without a role or before the game's root is there.
inline MyRootObject* rootOf(const NetRole* role) { return role ? dynamic_cast<MyRootObject*>(role->root) : nullptr; }

// The current role's root; null without a role.
inline MyRootObject* currentRoot() { return rootOf(NetRole::getCurrent()); }

// The current role's game type; GAME_LOCAL without a role.
inline int32_t currentGameType() {
    NetRole* role = NetRole::getCurrent();
    return role ? role->gameType : GAME_LOCAL;
}
