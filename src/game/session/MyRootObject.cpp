#include "game/session/MyRootObject.h"

#include <memory>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "engine/audio/Sound.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "engine/net/ReceivedPacket.h"
#include "fx/TextLine.h"
#include "game/controller/GameController.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/overlays/PauseOverlay.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/PacketPointers.h"
#include "game/screens/ContextChatMessage.h"
#include "game/overlays/ContextOverlay.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObjectRPCs.h"
#include "menu/ContextManager.h"
#include "menu/MessageConsole.h"
#include "menu/RingTransition.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"

#undef THEROLE
#define THEROLE (NetRole::getCurrent())

OQA_IMPLEMENT_HASHED_CLASS(MyRootObject, 0xA0BBD901u, OQA_PARENT(NetRootObject), OQA_LINK_FACTORY(MyRootObject))

namespace {


std::wstring formatLanguageText(int id, const std::wstring& name) {
    if (!OQA->pLanguage) return name;
    return formatString(OQA->pLanguage->getText(id).c_str(), name.c_str());
}

// Every live game object below o takes its look from its state.
void updateLooksBelow(OqaBase* o) {
    for (BasicLink* link = o->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        auto* child = static_cast<OqaBase*>(link);
        if (auto* object = dynamic_cast<GameObject*>(child)) object->updateLook();
        updateLooksBelow(child);
    }
}

// Every live registered game object below o goes to the peers as its state
// stands, as a joining player's copy does.
void sendGameObjectsBelow(NetRole* role, OqaBase* o) {
    for (BasicLink* link = o->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        auto* child = static_cast<OqaBase*>(link);
        if (child->objectUID > 0 && dynamic_cast<GameObject*>(child)) role->sendCopyObject(child);
        sendGameObjectsBelow(role, child);
    }
}

// The screen stack's rings open (they stand for the menu's starfield).
void openRings() {
    if (RingTransition* transition = ContextManager::currentTransition()) transition->targetCoverage = 0.0f;
}

// The game below the session finds the current role's root through this.
[[maybe_unused]] const bool rootObjectHookInstalled = [] {
    GameRoot::currentRootHook = []() -> GameRoot* { return currentRoot(); };
    return true;
}();

}  // namespace

MyRootObject::MyRootObject() = default;

MyRootObject::~MyRootObject() {
    deleteOwned(contextOverlay, OWNED_ANYWHERE);
    delete chatEntry;
    chatEntry = nullptr;
}

// --- Start ---------------------------------------------------------------------------------

void MyRootObject::start() {
    NetRootObject::start();

    // The player list.
    OqaBase* list = registerInOrder(new OqaBase(), this);
    if (!list) return;
    playerInfoList.set(list);

    // The controller, known to the root before its construct call.
    GameController* controller = createInOrder(new GameController(), this, [this](GameController* made) {
        gameController.set(made);
        made->construct();
    });
    if (!controller) return;

    // A local game resumes the wave save, else the planet save.
    if (THEROLE->gameType != GAME_LOCAL) return;
    if (!resumeSavegame(ProfileData::SAVEGAME_WAVE)) resumeSavegame(ProfileData::SAVEGAME_PLANET);
}

bool MyRootObject::resumeSavegame(int kind) {
    // A saved game that loads and passes the check; none: a new game.
    ProfileData* profile = Global::currentProfile();
    std::unique_ptr<LocalPacket> packet(profile ? profile->openSavegame(kind) : nullptr);
    if (!packet) return false;

    // The controller's half.
    NetRole::consoleLine(L"start", formatString(L"Found savegame type %d. ", kind));
    GameController* controller = gameController.get();
    controller->serializeSavegame(kind, *packet);
    controller->resumeSavedGame();

    // The placeholder player the first client takes over.
    PlayerInfo* record = createInOrder(new PlayerInfo(), playerInfoList.get(), [this](PlayerInfo* made) {
        PlayerInfoConstructRPC::send(made, UNASSIGNED_CONNECTION_ID, getAvailablePlayerID(), L"DummyPlayer");
    });
    if (!record) return true;

    // The player's half, read to its end.
    record->serializeSavegame(kind, *packet);
    OQA_ASSERT_MSG(packet->remaining()==0, L"Assertion failed.");
    return true;
}

// --- Players -------------------------------------------------------------------------------

uint32_t MyRootObject::drawSharedSeed() {
    const uint32_t x1 = programRandomState * 214013u + 2531011u;
    const uint32_t x2 = x1 * 214013u + 2531011u;
    programRandomState = x2;
    return (x2 & 0xFFFF0000u) | (x1 >> 16);
}

void MyRootObject::server_playerConnected(Node* node) {
    // Without a node no player can be named: only the generators restart.
    if (!node) {
        seedRandom(drawSharedSeed());
        return;
    }
    const std::wstring name = cleanPlayerName(node->name);
    OqaBase* list = playerInfoList.get();
    if (!list) return;

    // A placeholder is taken over.
    PlayerInfo* record = nullptr;
    for (BasicLink* link = list->firstChild; link; link = link->next) {
        auto* candidate = dynamic_cast<PlayerInfo*>(link);
        if (candidate && isLive(link) && candidate->connectionID == UNASSIGNED_CONNECTION_ID) {
            record = candidate;
            PlayerInfoSetIdentityRPC::send(record, node->nodeUID, name);
            break;
        }
    }

    // Otherwise a new record, when a player ID is free.
    if (!record) {
        const int id = getAvailablePlayerID();
        if (id < 0) {
            NetRole::consoleLine(L"server_playerConnected",
                                 formatString(L"No available player IDs! Player '%s' refused.", name.c_str()));
            if (NetRole* role = THEROLE) role->dropNode(node);
            return;
        }
        record = createInOrder(new PlayerInfo(), list,
                               [&](PlayerInfo* made) { PlayerInfoConstructRPC::send(made, node->nodeUID, id, name); });
        if (!record) return;
    }

    // The lines and a new shared seed.
    if (announcesPresence()) {
        NetRole::consoleLine(L"server_playerConnected", formatString(L"Player '%s' joined.", name.c_str()));
        addSystemMessage(formatLanguageText(TEXT_PLAYERJOINED, record->name), false);
    }
    seedRandom(drawSharedSeed());
}

void MyRootObject::server_playerDisconnected(Node* node) {
    PlayerInfo* record = node ? findPlayerInfoByConnection(node->nodeUID) : nullptr;
    if (!record) {
        if (announcesPresence())
            NetRole::consoleLine(L"server_playerDisconnected", L"A connection without a player left.");
        return;
    }
    if (announcesPresence()) {
        NetRole::consoleLine(L"server_playerDisconnected", formatString(L"Player '%s' left.", record->name.c_str()));
        addSystemMessage(formatLanguageText(TEXT_PLAYERLEFT, record->name), false);
    }
    record->requestDelete();
}

bool MyRootObject::announcesPresence() {
    const double now = OqaNetwork::now();
    reportHeldPresence(now);
    return presence.take(now);
}

void MyRootObject::reportHeldPresence(double now) {
    if (const int64_t held = presence.takeDueRefusals(now))
        NetRole::consoleLine(L"server_playerConnected",
                             formatString(L"%lld more joins and leaves (not announced).", static_cast<long long>(held)));
}

int MyRootObject::getAvailablePlayerID() const {
    bool used[MAX_PLAYERS] = {};
    if (const OqaBase* list = playerInfoList.get())
        for (BasicLink* link = list->firstChild; link; link = link->next) {
            const auto* record = dynamic_cast<PlayerInfo*>(link);
            if (record && isLive(link) && record->playerID >= 0 && record->playerID < MAX_PLAYERS)
                used[record->playerID] = true;
        }
    for (int id = 0; id < MAX_PLAYERS; id++)
        if (!used[id]) return id;
    return -1;
}

int MyRootObject::countPlayers() const {
    int count = 0;
    if (const OqaBase* list = playerInfoList.get())
        for (BasicLink* link = list->firstChild; link; link = link->next) {
            const auto* record = dynamic_cast<PlayerInfo*>(link);
            if (record && isLive(link) && record->connectionID != UNASSIGNED_CONNECTION_ID) ++count;
        }
    return count;
}

PlayerInfo* MyRootObject::findPlayerInfoByConnection(uint32_t connectionID) const {
    if (const OqaBase* list = playerInfoList.get())
        for (BasicLink* link = list->firstChild; link; link = link->next) {
            auto* record = dynamic_cast<PlayerInfo*>(link);
            if (record && isLive(link) && record->connectionID == connectionID) return record;
        }
    return nullptr;
}

PlayerInfo* MyRootObject::findLocalPlayerInfo() const {
    NetRole* role = THEROLE;
    OQA_ASSERT(THEROLE->isClient());
    return findPlayerInfoByConnection(role->hostUID);
}

PlayerInfo* MyRootObject::findSoloPlayerInfo() const {
    OQA_ASSERT(THEROLE->gameType==GAME_LOCAL);
    OQA_ASSERT(countPlayers()==1);
    return dynamic_cast<PlayerInfo*>(playerInfoList->firstChild);
}

namespace {
// The i-th live record of the list, counted from 0.
PlayerInfo* liveRecordAt(const OqaBase* list, uint32_t i) {
    for (BasicLink* link = list->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        if (i-- == 0) return dynamic_cast<PlayerInfo*>(link);
    }
    return nullptr;
}
}  // namespace

PlayerInfo* MyRootObject::findRandomPlayerInfo() const {
    const OqaBase* list = playerInfoList.get();
    const unsigned n = list ? list->getChildCount() : 0;
    if (n == 0) return nullptr;
    return liveRecordAt(list, THEROLE->netRandom.getI(n));
}

PlayerInfo* MyRootObject::findRandomPlayerInfo_local() const {
    OQA_ASSERT(!(THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient));
    const OqaBase* list = playerInfoList.get();
    const unsigned n = list ? list->getChildCount() : 0;
    if (n == 0) return nullptr;
    return liveRecordAt(list, programRandom() % n);
}

// --- Frame ---------------------------------------------------------------------------------

void MyRootObject::tick(double time, double delta) {
    // No counted player: nothing moves.
    if (countPlayers() == 0) return;

    // The chat entry of network games closes on request and opens on the
    // chat key's release.
    const int gameType = currentGameType();
    clientOnly([&] {
        if (gameType != GAME_LAN && gameType != GAME_INTERNET) return;
        if (chatEntry && chatEntry->bCloseRequested) {
            delete chatEntry;
            chatEntry = nullptr;
        }
        const int key = GLOBAL ? GLOBAL->config.chatKey : 0;
        const OqaInput* input = OQA->pInput;
        if (!chatEntry && input && key > 0 && key < KEYCODE_COUNT && input->isKeyUp(key)) {
            chatEntry = new ContextChatMessage();
            if (chatEntry->bCloseRequested) {
                delete chatEntry;
                chatEntry = nullptr;
            }
        }
    });
    if (chatEntry) chatEntry->tickContext(time, delta);

    // An overlay holds the game still; the records keep running. What
    // arrives meanwhile (the world of a player who joins) has never ticked:
    // it takes its look from its state, nothing moving on.
    if (ContextOverlay* overlay = contextOverlay.get()) {
        if (OqaBase* list = playerInfoList.get()) list->tick(time, delta);
        clientOnly([&] {
            if (GameController* controller = gameController.get()) updateLooksBelow(controller);
            overlay->tickContext(time, delta);
        });
    } else {
        OqaBase::tick(time, delta);
    }

    // The pause keys.
    serverOnly([&] { testPauseKeys(); });
    reportRefusals();
}

void MyRootObject::reportRefusals() {
    const double now = OqaNetwork::now();
    reportHeldPresence(now);
    if (const int64_t untold = systemMessageCharacters.takeDueRefusals(now))
        OQA_LOG(L"WARNING: ... and %lld more messages from the server not shown.", static_cast<long long>(untold));
}

void MyRootObject::sendGameCopy() {
    // Each client stops where its own last frame left the game, up to a
    // frame or more of the network's delay away from here: the game as it
    // stands here goes with the pause, so that every screen, and a player
    // who joins meanwhile, shows the same still picture. It is every
    // object's state to every client: one a GAMECOPYINTERVAL for the game,
    // however many players pause.
    const double now = OqaNetwork::now();
    if (lastGameCopyTime >= 0 && now < lastGameCopyTime + GAMECOPYINTERVAL) {
        bGameCopyDue = true;
        return;
    }
    bGameCopyDue = false;
    lastGameCopyTime = now;
    if (GameController* controller = gameController.get()) sendGameObjectsBelow(THEROLE, controller);
}

void MyRootObject::testPauseKeys() {
    // A pause's copy that waited: the game is still paused.
    if (bGameCopyDue) {
        if (contextOverlay)
            sendGameCopy();
        else
            bGameCopyDue = false;
    }
    const OqaBase* list = playerInfoList.get();
    if (!list) return;
    for (BasicLink* link = list->firstChild; link; link = link->next) {
        const auto* record = dynamic_cast<PlayerInfo*>(link);
        if (!record || !isLive(link)) continue;
        const int32_t key = record->controls.newKey;
        bool bPause = key == DIK_ESCAPE || key == DIK_PAUSE;
        if (GLOBAL)
            for (int player = 0; player < 2; player++) {
                const int32_t binding = GLOBAL->config.joystickBindings[GameConfiguration::JOY_MENU][player];
                if (binding != 0 && key == binding) bPause = true;
            }
        if (!bPause) continue;
        if (contextOverlay) return;
        // A pause stops every player's game, always.
        PauseOverlay* overlay = registerInOrder(new PauseOverlay());
        if (!overlay) return;
        SetContextOverlayRPC::send(this, overlay);
        sendGameCopy();
        return;
    }
}

void MyRootObject::render() {
    const NetRole* role = THEROLE;
    if (ContextOverlay* overlay = contextOverlay.get()) {
        if (!(role && role->netPlayback)) {
            // Its first frame is named in the log, as the menus' screens are.
            if (overlay != shownOverlay.get()) {
                overlay->logShown();
                shownOverlay = overlay;
            }
            overlay->renderContext();
        }
    } else {
        OqaBase::render();
    }
    if (chatEntry) chatEntry->renderContext();
}

// --- State ---------------------------------------------------------------------------------

void MyRootObject::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    doObjectRef(packet, gameController);
    doObjectRef(packet, playerInfoList);
    doObjectRef(packet, contextOverlay);
    netSerializeNextObjectUID(packet);
}

void MyRootObject::addPropertiesTo(PropertyContainer* container) {
    NetRootObject::addPropertiesTo(container);
    container->appendChild(new PropertyReference<GameController>(L"gameController", 0, &gameController));
    container->appendChild(new PropertyReference<OqaBase>(L"playerInfoList", 0, &playerInfoList));
    container->appendChild(new PropertyReference<ContextOverlay>(L"contextOverlay", 0, &contextOverlay));
}

// --- Remote calls --------------------------------------------------------------------------

void MyRootObject::local_setContextOverlay(ContextOverlay* overlay) {
    clientOnly([&] {
        // Rings a story scene closed open over the overlay.
        openRings();
        if (overlay) overlay->onActivate(true);
    });
    contextOverlay.set(overlay);
}

void MyRootObject::local_closeContextOverlay() {
    clientOnly([&] {
        // Rings the last scene closed open over the game.
        openRings();
        if (ContextOverlay* overlay = contextOverlay.get()) overlay->onDeactivate(true);
    });
    deleteOwned(contextOverlay, OWNED_ANYWHERE);
    serverOnly([&] {
        if (const OqaBase* list = playerInfoList.get())
            for (BasicLink* link = list->firstChild; link; link = link->next)
                if (auto* record = dynamic_cast<PlayerInfo*>(link); record && isLive(link))
                    record->controls.bResetControls = true;
    });
}

void MyRootObject::local_finishOverlay(int32_t overlayUID) {
    // Only a player of this game, or the server itself, continues an overlay
    // (its record's PLAYERS_ONLY).
    const ContextOverlay* overlay = contextOverlay.get();
    if (overlay && overlay->objectUID == overlayUID) CloseContextOverlayRPC::send(this);
}

// --- GameRoot --------------------------------------------------------------------------------

PlayField* MyRootObject::getPlayField() const { return gameController.get(); }

OqaBase* MyRootObject::getPlayerList() const { return playerInfoList.get(); }

bool MyRootObject::hasOverlay() const { return contextOverlay.get() != nullptr; }

bool MyRootObject::isChatOpen() const { return chatEntry != nullptr; }

void MyRootObject::showOverlay(ContextOverlay* overlay) { SetContextOverlayRPC::send(this, overlay); }

void MyRootObject::finishOverlay(int32_t overlayUID) { FinishOverlayRPC::send(this, overlayUID); }

void MyRootObject::addSystemMessage(const std::wstring& text, bool beep) {
    AddSystemMessageRPC::send(this, WideString<256>(text.substr(0, 256)), beep);
}

void MyRootObject::local_addSystemMessage(ReceivedPacket* from, std::wstring text, bool beep) {
    NetRole* role = THEROLE;
    OQA_ASSERT(THEROLE->isClient());
    // The server's messages past the second's share of characters are
    // counted, not laid out (the role drops those past their count).
    if (from && !systemMessageCharacters.take(OqaNetwork::now(), static_cast<int32_t>(text.size()))) return;
    if (auto* client = dynamic_cast<GameClient*>(role); client && client->console)
        client->console->addMessage(TextLine::cleanOutsideText(text));
    if (beep && OQA->pResourceManager)
        static_cast<Sound*>(OQA->pResourceManager->find(L"messageBeep", true))->play();
}
