#pragma once
// The game's root of the replicated tree: it starts a game (new, or resumed
// from the current profile's saved game), hands out player slots, reacts to
// players joining and leaving with records, messages and a new shared seed,
// holds the game still while an overlay is shown, opens the pause overlay
// and, on clients of network games, the chat entry, and finds player records.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "engine/net/GameType.h"
#include "engine/net/NetRole.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/PerSecondAllowance.h"
#include "game/framework/GameRoot.h"

class Context;
class ContextOverlay;
class GameController;
class LocalPacket;
class PlayerInfo;
class ReceivedPacket;

class MyRootObject : public NetRootObject, public GameRoot {
    OQA_DECLARE_CLASS();

public:
    static constexpr uint32_t UNASSIGNED_CONNECTION_ID = 0xFEFDFCFBu;
    // Player IDs a record may hold.
    static constexpr int MAX_PLAYERS = 16;

    // Children are the player records, in joining order.
    ObjectRef<OqaBase> playerInfoList{this};
    ObjectRef<GameController> gameController{this};
    // The overlay shown, or NULL.
    ObjectRef<ContextOverlay> contextOverlay{this};
    // The overlay whose first frame was logged last; NULL once deleted.
    ObjectRef<ContextOverlay> shownOverlay{this};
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
    int countPlayers() const override;
    PlayerInfo* findLocalPlayerInfo() const override;
    PlayerInfo* findSoloPlayerInfo() const override;
    // Drawn with the role's shared generator.
    PlayerInfo* findRandomPlayerInfo() const override;
    // Drawn with the program-wide generator.
    PlayerInfo* findRandomPlayerInfo_local() const override;
    PlayerInfo* findPlayerInfoByConnection(uint32_t connectionID) const;

    // The next shared seed from the program-wide generator's state, which
    // advances by two steps.
    static uint32_t drawSharedSeed();

    // Handlers of the records in MyRootObjectRPCs.h.
    void local_setContextOverlay(ContextOverlay* overlay);
    void local_closeContextOverlay();
    void local_finishOverlay(int32_t overlayUID);
    // Clients: the text cut to 256 characters.
    void addSystemMessage(const std::wstring& text, bool beep) override;
    // A server's messages are outside input: a client shows, logs and beeps
    // for SYSTEMMESSAGESPERSECOND of them a second (the bound of their
    // record, which the role keeps), of at most
    // SYSTEMMESSAGECHARACTERSPERSECOND characters in all (eight of the
    // longest would grow the log by some 120 KB a minute), and tells the rest
    // in one line a second at most.
    void local_addSystemMessage(ReceivedPacket* from, std::wstring text, bool beep);
    static constexpr int32_t SYSTEMMESSAGESPERSECOND = 8;
    static constexpr int32_t SYSTEMMESSAGECHARACTERSPERSECOND = 1024;
    // Seconds between two copies of the whole game to every client, which a
    // pause sends: a pause within them pauses at once, and its copy goes when
    // they are up if the game is still paused.
    static constexpr double GAMECOPYINTERVAL = 1.0;

    // --- GameRoot ---
    PlayField* getPlayField() const override;
    OqaBase* getPlayerList() const override;
    bool hasOverlay() const override;
    bool isChatOpen() const override;
    void showOverlay(ContextOverlay* overlay) override;
    void finishOverlay(int32_t overlayUID) override;

private:
    // Server: join and leave announcements (a console line and a system
    // message to every client each) made in the current second,
    // and those not made since the last count line, so that a socket that
    // joins and leaves over and over fills no log.
    static constexpr int PRESENCEANNOUNCEMENTS = 4;
    PerSecondAllowance presence{PRESENCEANNOUNCEMENTS};
    // Whether a join or leave is announced now; else it is counted.
    bool announcesPresence();
    // The count of those not announced, once a second at most.
    void reportHeldPresence(double now);
    // Resumes the kind's saved game; false when there is none or it is
    // damaged (ProfileData::openSavegame).
    bool resumeSavegame(int kind);
    // The server's pause test.
    void testPauseKeys();
    // Server: a copy of the whole game to every client, now or, within
    // GAMECOPYINTERVAL of the last, once that is up.
    void sendGameCopy();
    // The characters of the server's messages this client shows this second
    // (see above).
    PerSecondAllowance systemMessageCharacters{SYSTEMMESSAGECHARACTERSPERSECOND};
    // Server: when the last copy of the whole game went (negative: none),
    // and whether a pause's copy waits for GAMECOPYINTERVAL to be up.
    double lastGameCopyTime = -1.0;
    bool bGameCopyDue = false;
    // The counts of what the allowances refused, once a second at most.
    void reportRefusals();
};

// A role's root; null without a role or before the game's root is there.
inline MyRootObject* rootOf(const NetRole* role) { return role ? dynamic_cast<MyRootObject*>(role->root) : nullptr; }

// The current role's root; null without a role.
inline MyRootObject* currentRoot() { return rootOf(NetRole::getCurrent()); }
