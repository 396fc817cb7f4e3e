#pragma once
// The root of a game's replicated tree as the game below the session sees
// it: the play field, the player records, the overlay laid over the game and
// the chat entry. The session's root object implements it and registers how
// the current role's root is found.
#include <cstdint>
#include <string>

#include "engine/net/GameType.h"

class ContextOverlay;
class OqaBase;
class PlayField;
class PlayerInfo;

class GameRoot {
public:
    // Players in one game: a server may make a client hold at most this many
    // player records and ships.
    static constexpr int MAX_GAME_PLAYERS = 4;
    // Connection names are cut to this many characters.
    static constexpr int MAX_NAME_LENGTH = 32;

    // The current role's root; NULL without a role or before the game's root is there.
    static GameRoot* getCurrent();
    // Set by the session at start-up; NULL: there is never a root.
    static GameRoot* (*currentRootHook)();

    // A connection's name as records and messages carry it.
    static std::wstring cleanPlayerName(const std::wstring& name);

    // NULL before the game is made.
    virtual PlayField* getPlayField() const = 0;
    // Children are the player records, in joining order; NULL before the game starts.
    virtual OqaBase* getPlayerList() const = 0;
    // Live records with a connection.
    virtual int countPlayers() const = 0;
    // This client's own record.
    virtual PlayerInfo* findLocalPlayerInfo() const = 0;
    // A local game's one player.
    virtual PlayerInfo* findSoloPlayerInfo() const = 0;
    // A record drawn with the role's shared generator (every peer draws the
    // same inside code that every peer runs), or NULL without players.
    virtual PlayerInfo* findRandomPlayerInfo() const = 0;
    // A record drawn with the program-wide generator (the peers differ), or
    // NULL; only where the running code is not shared by every peer.
    virtual PlayerInfo* findRandomPlayerInfo_local() const = 0;
    // An overlay holds the game.
    virtual bool hasOverlay() const = 0;
    // This machine's chat entry is open: it takes the keys.
    virtual bool isChatOpen() const = 0;
    // Every peer shows the overlay over the game.
    virtual void showOverlay(ContextOverlay* overlay) = 0;
    // Asks the server to close the overlay of that object UID on every peer.
    virtual void finishOverlay(int32_t overlayUID) = 0;
    // Clients: a line in the console.
    virtual void addSystemMessage(const std::wstring& text, bool beep) = 0;

protected:
    GameRoot() = default;
    ~GameRoot() = default;
};

// The current role's game type; GAME_LOCAL without a role.
int32_t currentGameType();
