// The game's root: player slots, joins and leaves, the shared seed, the
// pause overlay, finishing overlays, the screen stack's rings under the
// overlay handlers, the tick gate and saved games.
#include "game/session/MyRootObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ProfileData.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/Node.h"
#include "game/controller/GameController.h"
#include "game/framework/CreateInOrder.h"
#include "game/program/GameGlobal.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/overlays/OverlayStack.h"
#include "game/overlays/PauseOverlay.h"
#include "game/player/PlayerObject.h"
#include "game/attachments/Satellite.h"
#include "game/attachments/SatelliteDock.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/screens/StoryOverlay.h"
#include "game/session/MyRootObjectRPCs.h"
#include "menu/ContextManager.h"
#include "menu/MessageConsole.h"
#include "menu/RingTransition.h"
#include "platform/NetAddress.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/GameRig.h"
#include "support/ProbeObject.h"
#include "support/ShipPictures.h"
#include "support/TempHome.h"

namespace {

PlayerInfo* recordAt(MyRootObject* root, int i) {
    return dynamic_cast<PlayerInfo*>(root->playerInfoList->getChild(i));
}

Node* connect(GameRig& game, uint32_t uid, const std::wstring& name) {
    Node* node = RolePair::makeNode(game.server, uid, name, NetAddress(L"10.0.0.1", 1000 + uid));
    RolePair::as(game.server, [&] { game.serverRoot()->server_playerConnected(node); });
    return node;
}

int countOverlays(NetRole& role) {
    int n = 0;
    for (const auto& entry : role.objectMap)
        if (dynamic_cast<PauseOverlay*>(entry.second)) ++n;
    return n;
}

// The program's screen stack, whose rings close over the game, in place
// for the test; the rings are ticked as the stack ticks them each frame.
struct ScreenStackRings {
    GameRig& game;
    std::unique_ptr<ContextManager> stack;
    explicit ScreenStackRings(GameRig& rig) : game(rig) {
        addFrameTexture(*game.resources, game.shipPictures, L"mousePointer", 1);
        stack = std::make_unique<ContextManager>();
        game.global->pContextManager = stack.get();
    }
    ~ScreenStackRings() { game.global->pContextManager = nullptr; }
    RingTransition& rings() const { return *stack->pTransition; }
    void run(double seconds) {
        for (double t = 0.0; t < seconds; t += GameRig::FRAME) rings().tick(0.0, GameRig::FRAME);
    }
};

// A save of the kind written as the game does: the controller's half, then the player's.
void writeSave(ProfileData& profile, int kind, int32_t waveIndex, int32_t difficulty, int extraBytes = 0) {
    GameController controller;
    controller.setWaveIndex(waveIndex);
    controller.setPlanet(waveIndex / 10);
    controller.setWaveInPlanet(waveIndex % 10);
    controller.setDifficulty(difficulty);
    PlayerInfo player;
    // The ship writes its part too.
    auto* ship = new PlayerObject();
    player.pPlayerObject.set(ship);
    player.appendChild(ship);
    player.score = 4321;
    player.lives = 3;
    player.missiles = 2;
    LocalPacket packet;
    controller.serializeSavegame(kind, packet);
    player.serializeSavegame(kind, packet);
    for (int i = 0; i < extraBytes; i++) {
        uint8_t b = 7;
        packet.doBytes(&b, 1);
    }
    ASSERT_TRUE(profile.saveGame(kind, packet));
}

// A wave save of wave 34 whose player's first dock hosts what `hosted`
// writes there in place of a satellite; the bytes of the file come back.
std::string writeSaveHosting(ProfileData& profile, const std::function<void(LocalPacket&)>& hosted) {
    GameController controller;
    controller.setWaveIndex(34);
    controller.setPlanet(3);
    controller.setWaveInPlanet(4);
    LocalPacket packet;
    controller.serializeSavegame(0, packet);
    // The player's half: score, lives, food, the extra-life steps, missiles;
    // the ship's weapon type and level; the six docks, each with its guest.
    OqaBase player, ship, docks[6];
    packet.doLocalObjectID(&player);
    for (int32_t value : {4321, 3, 0, 1000000, 1000000, 2}) packet.doInt(&value);
    packet.doLocalObjectID(&ship);
    for (int32_t value : {10, 0}) packet.doInt(&value);
    for (OqaBase& dock : docks) {
        packet.doLocalObjectID(&dock);
        OqaBase* none = nullptr;
        if (&dock == &docks[0])
            hosted(packet);
        else
            packet.doPointer2(&none);
    }
    EXPECT_TRUE(profile.saveGame(0, packet));
    return readFileBytes(wideToUtf8(profile.getSavegameFile(0)));
}

// A satellite in the first dock of a save, its children given as (class,
// UID bit) and written as a server writes them; a game root among them
// writes `nextUID` as the role's next object UID.
std::string writeSaveWithSatellite(ProfileData& profile, const std::vector<std::pair<RuntimeClass*, bool>>& children,
                                   int32_t nextUID) {
    std::string file;
    {
        GameServer writer(L"QV5demo", L"Writer", 0, 4, nullptr, 5.05);
        writer.nextObjectUID = nextUID;
        Satellite satellite;
        satellite.dockCategory = 1;
        satellite.objectUID = 900;
        std::vector<OqaBase*> made;
        for (const auto& [record, bUID] : children) {
            made.push_back(static_cast<OqaBase*>(static_cast<BasicLink*>(record->createObject())));
            made.back()->objectUID = bUID ? 901 + static_cast<int32_t>(made.size()) : -1;
            satellite.appendChild(made.back());
        }
        file = writeSaveHosting(profile, [&](LocalPacket& p) {
            OqaBase* guest = &satellite;
            p.doPointer2(&guest);
        });
        satellite.objectUID = -1;
        for (OqaBase* object : made) object->objectUID = -1;
    }
    // The roles of the game start from a known generator state, so that the
    // UIDs they hand out are the same in every game of a test.
    programRandomState = 0x5eed5a7eu;
    return file;
}

}  // namespace

TEST(MyRootObject, PlayerIDsFreeAgainAndASeventeenthIsRefused) {
    GameRig game(GameRig::joinByHand());
    MyRootObject* root = game.serverRoot();
    Node* first = connect(game, 101, L"A");
    connect(game, 102, L"B");
    EXPECT_EQ(recordAt(root, 0)->playerID, 0);
    EXPECT_EQ(recordAt(root, 1)->playerID, 1);
    EXPECT_EQ(root->countPlayers(), 2);
    RolePair::as(game.server, [&] { root->server_playerDisconnected(first); });
    EXPECT_EQ(root->countPlayers(), 1);
    connect(game, 103, L"C");
    EXPECT_EQ(root->findPlayerInfoByConnection(103)->playerID, 0);
    EXPECT_NE(game.readLog().find("Player 'C' joined."), std::string::npos);
    EXPECT_NE(game.readLog().find("Player 'A' left."), std::string::npos);

    for (uint32_t uid = 104; uid < 118; uid++) connect(game, uid, L"P");
    EXPECT_EQ(root->countPlayers(), 16);
    const int nodes = game.server->getNodeCount();
    // Its node is dropped as soon as it is made.
    connect(game, 200, L"Seventeenth");
    EXPECT_EQ(root->countPlayers(), 16);
    EXPECT_EQ(root->findPlayerInfoByConnection(200), nullptr);
    EXPECT_EQ(game.server->getNodeCount(), nodes);
    EXPECT_NE(game.readLog().find("No available player IDs!"), std::string::npos);
    // A leaving connection without a record is only logged.
    Node stranger;
    stranger.nodeUID = 999;
    RolePair::as(game.server, [&] { root->server_playerDisconnected(&stranger); });
    EXPECT_EQ(root->countPlayers(), 16);
}

TEST(MyRootObject, NamesAreCutAndCleaned) {
    EXPECT_EQ(MyRootObject::cleanPlayerName(L"a\x1e{ff0000}b\tc"), L"a{ff0000}bc");
    EXPECT_EQ(MyRootObject::cleanPlayerName(std::wstring(40, L'x')), std::wstring(32, L'x'));
}

// A server's packets are outside input: a name it sends in a record's
// construct call or state is cleaned and cut on the client, as the server's
// own are.
TEST(MyRootObject, NamesAServerSendsAreCutAndCleanedOnTheClient) {
    GameRig game(GameRig::joinByHand());
    ASSERT_TRUE(game.join());
    const std::wstring raw = L"a\x1e{ff0000}b\tc" + std::wstring(40, L'x');
    const std::wstring clean = L"a{ff0000}bc" + std::wstring(21, L'x');
    PlayerInfo* made = nullptr;
    RolePair::as(game.server, [&] {
        made = createInOrder(new PlayerInfo(), game.serverRoot()->playerInfoList.get(), [&](PlayerInfo* record) {
            PlayerInfoConstructRPC::send(record, 77u, 5, WideString<256>(raw));
        });
    });
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(game.deliverToClient());
    auto* onClient = dynamic_cast<PlayerInfo*>(game.client->lookupObject(made->objectUID));
    ASSERT_NE(onClient, nullptr);
    EXPECT_EQ(onClient->name, clean);

    // The same name in the record's state.
    onClient->name = L"before";
    RolePair::as(game.server, [&] {
        made->name = raw;
        game.server->sendCopyObject(made);
    });
    ASSERT_TRUE(game.deliverToClient());
    EXPECT_EQ(onClient->name, clean);
    EXPECT_EQ(game.client->exitReason, NetRole::EXIT_NONE);
}

// A server's system message shows on the client without its control
// characters: no colour mark the console cannot read, no line of the log
// forged by a line break.
TEST(MyRootObject, AServersMessageShowsWithoutControlCharacters) {
    GameRig game(GameRig::joinByHand());
    ASSERT_TRUE(game.join());
    RolePair::as(game.server, [&] { game.serverRoot()->addSystemMessage(L"Hi\x1e{zz\nforged\t.", false); });
    ASSERT_TRUE(game.deliverToClient());
    ASSERT_NE(game.client->console, nullptr);
    ASSERT_FALSE(game.client->console->lines.empty());
    EXPECT_EQ(game.client->console->lines.back(), L"Hi{zzforged.");
}

TEST(MyRootObject, SharedSeedFromTwoGeneratorSteps) {
    programRandomState = 0x12345678u;
    EXPECT_EQ(MyRootObject::drawSharedSeed(), 0x5b3fb3e9u);
    EXPECT_EQ(programRandomState, 0x5b3f58b2u);
}

TEST(MyRootObject, AJoinGivesARecordOnBothPeersAndEqualDraws) {
    GameRig game(GameRig::joinByHand());
    ASSERT_TRUE(game.join());
    ASSERT_EQ(game.serverRoot()->countPlayers(), 1);
    PlayerInfo* mine = game.serverRoot()->findPlayerInfoByConnection(game.client->hostUID);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->name, L"Guest");
    RolePair::as(game.client, [&] {
        PlayerInfo* local = game.clientRoot()->findLocalPlayerInfo();
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->objectUID, mine->objectUID);
        EXPECT_EQ(local->name, L"Guest");
        ASSERT_NE(local->pPlayerObject.get(), nullptr);
        EXPECT_EQ(local->pPlayerObject->parent, game.clientController()->getLayer(LAYER_SHIPS));
    });
    EXPECT_TRUE(RolePair::sameObjectMaps(*game.server, *game.client));
    // Both generators restarted from the join's seed.
    NetRandom a = game.server->netRandom;
    NetRandom b = game.client->netRandom;
    for (int i = 0; i < 5; i++) EXPECT_EQ(a.next(), b.next()) << i;
}

TEST(MyRootObject, NothingTicksWithoutACountedPlayer) {
    GameRig game(GameRig::joinByHand());
    auto* probe = new ProbeObject();
    game.serverRoot()->appendChild(probe);
    const int state = game.serverController()->state;
    game.tickServerRoot();
    EXPECT_EQ(probe->timeInState, 0.0);
    ASSERT_TRUE(game.join());
    game.tickServerRoot(0.25);
    EXPECT_EQ(probe->timeInState, 0.25);
    EXPECT_EQ(game.serverController()->state, state);
}

TEST(MyRootObject, PauseKeysOpenOneOverlayEverywhere) {
    const int32_t keys[] = {1, 197, 279, 327};
    for (int32_t key : keys) {
        SCOPED_TRACE(key);
        GameRig game(GameRig::joinByHand());
        ASSERT_TRUE(game.join());
        PlayerInfo* record = recordAt(game.serverRoot(), 0);
        record->controls.newKey = 57;
        game.tickServerRoot();
        EXPECT_EQ(game.serverRoot()->contextOverlay.get(), nullptr);
        record->controls.newKey = key;
        game.tickServerRoot();
        ASSERT_NE(game.serverRoot()->contextOverlay.get(), nullptr);
        EXPECT_NE(dynamic_cast<PauseOverlay*>(game.serverRoot()->contextOverlay.get()), nullptr);
        // The same key while it is shown opens no second one.
        game.tickServerRoot();
        EXPECT_EQ(countOverlays(*game.server), 1);
        ASSERT_TRUE(game.deliverToClient());
        ASSERT_NE(game.clientRoot()->contextOverlay.get(), nullptr);
        EXPECT_EQ(game.clientRoot()->contextOverlay->objectUID, game.serverRoot()->contextOverlay->objectUID);
        EXPECT_EQ(countOverlays(*game.client), 1);
    }
}

TEST(MyRootObject, OnlyAPlayersRequestForTheShownOverlayFinishesIt) {
    GameRig game(GameRig::joinByHand());
    ASSERT_TRUE(game.join());
    PlayerInfo* record = recordAt(game.serverRoot(), 0);
    record->controls.newKey = 1;
    game.tickServerRoot();
    record->controls.newKey = 0;
    ASSERT_TRUE(game.deliverToClient());
    const int32_t uid = game.serverRoot()->contextOverlay->objectUID;
    GameServer* server = game.server;
    Node* guest = RolePair::makeNode(server, game.client->hostUID, L"Guest", NetAddress(L"10.0.0.2", 7));
    Node* stranger = RolePair::makeNode(server, 4242, L"Stranger", NetAddress(L"10.0.0.3", 7));
    // The client's request, as it arrives from a connection.
    auto request = [&](int32_t overlayUID, Node* from) {
        RolePair::as(game.client, [&] { FinishOverlayRPC::send(game.clientRoot(), overlayUID); });
        std::unique_ptr<Packet> payload = RolePair::copyForReading(*game.client->outPacket);
        game.client->clearOutgoing();
        payload->sender = from;
        server->processPacket(payload.get());
    };
    request(uid + 1000, guest);
    EXPECT_NE(game.serverRoot()->contextOverlay.get(), nullptr) << "a stale UID";
    request(uid, stranger);
    EXPECT_NE(game.serverRoot()->contextOverlay.get(), nullptr) << "a connection without a player";
    EXPECT_NE(game.readLog().find("Request from a connection without a player dropped."), std::string::npos);
    request(uid, guest);
    EXPECT_EQ(game.serverRoot()->contextOverlay.get(), nullptr);
    EXPECT_TRUE(record->controls.bResetControls);
    ASSERT_TRUE(game.deliverToClient());
    EXPECT_EQ(game.clientRoot()->contextOverlay.get(), nullptr);
    EXPECT_EQ(countOverlays(*game.client), 0);
}

// A story scene's fade leaves the rings closed over the screen (target 1,
// covered); the overlay shown next, or the close of the story, opens them
// again on the client, so that the pause menu or the game shows, not black.
TEST(MyRootObject, OverlayHandlersOpenTheRingsAFadedSceneClosed) {
    struct Case {
        const char* handler;
        // The story is shown while its scene fades.
        bool bStoryShown;
        // The overlay shown on the client after the handler.
        bool bOverlayAfter;
    };
    const Case cases[] = {
        {"local_setContextOverlay", false, true},
        {"local_closeContextOverlay", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        GameRig game(GameRig::joinByHand());
        game.addDataSetStubs(4);
        game.global->config.bShowMissionProgress = false;
        ScreenStackRings screens(game);
        ASSERT_TRUE(game.join());

        // The story, shown as the game flow shows it; its first scene starts.
        if (c.bStoryShown) {
            RolePair::as(game.server, [&] {
                auto* story = new OverlayStack();
                ASSERT_TRUE(game.server->registerObject(story, 0));
                story->setStory(1);
                story->netPostReplicateAll();
                story->netPostReplicateLateAll();
                SetContextOverlayRPC::send(game.serverRoot(), story);
            });
            ASSERT_TRUE(game.deliverToClient());
            ASSERT_NE(dynamic_cast<OverlayStack*>(game.clientRoot()->contextOverlay.get()), nullptr);
            game.tickClientRoot();
        }

        // The scene fades to black.
        StoryOverlay::setStarStreaks(1.0f);
        screens.run(1.0);
        ASSERT_EQ(screens.rings().coverage, 1.0f);

        // The handler: a pause opens over the closed rings, or the story closes.
        if (c.bStoryShown) {
            RolePair::as(game.server, [&] { CloseContextOverlayRPC::send(game.serverRoot()); });
        } else {
            recordAt(game.serverRoot(), 0)->controls.newKey = 1;
            game.tickServerRoot();
        }
        ASSERT_TRUE(game.deliverToClient());
        EXPECT_EQ(game.clientRoot()->contextOverlay.get() != nullptr, c.bOverlayAfter);

        // The rings' target is 0 and they open.
        EXPECT_EQ(screens.rings().targetCoverage, 0.0f);
        screens.run(0.5);
        EXPECT_EQ(screens.rings().coverage, 0.0f);
    }
}

TEST(MyRootObject, TheWaveSaveWinsAndTheClientTakesOverTheDummy) {
    GameRig game(GameRig::joinByHand(0, [](ProfileData& profile) {
        writeSave(profile, 1, 20, 1);
        writeSave(profile, 0, 34, 2);
    }));
    GameController* gc = game.serverController();
    EXPECT_EQ(gc->getWaveIndex(), 34);
    EXPECT_EQ(gc->getDifficulty(), 2);
    EXPECT_TRUE(gc->getFlow().isResumed());
    EXPECT_NE(game.readLog().find("start |   Found savegame type 0. "), std::string::npos);
    PlayerInfo* dummy = recordAt(game.serverRoot(), 0);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->name, L"DummyPlayer");
    EXPECT_EQ(dummy->connectionID, MyRootObject::UNASSIGNED_CONNECTION_ID);
    EXPECT_EQ(dummy->score, 4321);
    EXPECT_EQ(game.serverRoot()->countPlayers(), 0);
    const int32_t uid = dummy->objectUID;
    ASSERT_TRUE(game.join());
    EXPECT_EQ(game.serverRoot()->playerInfoList->getChildCount(), 1u);
    EXPECT_EQ(dummy->objectUID, uid);
    EXPECT_EQ(dummy->name, L"Guest");
    EXPECT_EQ(dummy->connectionID, game.client->hostUID);
    EXPECT_EQ(dummy->score, 4321);
    EXPECT_EQ(game.serverRoot()->countPlayers(), 1);
}

TEST(MyRootObject, DamagedSavesGiveANewGame) {
    struct Case {
        const char* name;
        int extraBytes;
        int32_t waveIndex, difficulty;
        bool bCutLastByte;
    };
    const Case cases[] = {
        {"a byte more", 1, 34, 1, false}, {"a byte less", 0, 34, 1, true}, {"difficulty 3", 0, 34, 3, false},
        {"planet 12", 0, 120, 1, false},  {"wave 121", 0, 121, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig game(GameRig::joinByHand(0, [&](ProfileData& profile) {
            if (!c.bCutLastByte) {
                writeSave(profile, 0, c.waveIndex, c.difficulty, c.extraBytes);
                return;
            }
            // The whole save but its last byte.
            GameController controller;
            PlayerInfo player;
            LocalPacket whole;
            controller.serializeSavegame(0, whole);
            player.serializeSavegame(0, whole);
            LocalPacket cut;
            cut.doBytes(whole.buffer, whole.usedLength() - 1);
            ASSERT_TRUE(profile.saveGame(0, cut));
        }));
        EXPECT_FALSE(game.serverController()->getFlow().isResumed());
        EXPECT_EQ(game.serverController()->getWaveIndex(), 0);
        EXPECT_EQ(game.serverRoot()->playerInfoList->getChildCount(), 0u);
        EXPECT_FALSE(game.profile().bSavedGame[0]);
        EXPECT_NE(game.readLog().find("Savegame type 0 is damaged; discarded."), std::string::npos);
    }
}

// A new local game over the emulated localhost: the client connects and gets
// a record; both peers and a late joiner hold the same tree.
TEST(MyRootObject, ANewLocalGameOverTheConnection) {
    GameRig rig;
    MyRootObject* root = dynamic_cast<MyRootObject*>(rig.server->root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->countPlayers(), 1);
    rig.step(3);
    EXPECT_TRUE(rig.inLockStep()) << GameRig::describeTree(*rig.client, false);
    rig.onClient([&] {
        auto* mine = dynamic_cast<MyRootObject*>(rig.client->root);
        ASSERT_NE(mine, nullptr);
        PlayerInfo* local = mine->findLocalPlayerInfo();
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->playerID, 0);
        EXPECT_EQ(mine->gameController->objectUID, root->gameController->objectUID);
    });
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(GameRig::sameTrees(*rig.server, *late, false));
    EXPECT_EQ(root->countPlayers(), 2);
    EXPECT_NE(rig.readLog().find("Player 'Guest' joined."), std::string::npos);
}

// Saved games are outside input: a graph that would hand a restored object a
// UID that is taken is refused as damaged before anything starts, never
// fatal. Root objects are what move the UID counter.
TEST(MyRootObject, SavesMovingTheUIDCounterAreDamaged) {
    // A game with a plain satellite child first: the UIDs a resume hands out.
    int32_t listUID = 0;
    int32_t childUID = 0;
    size_t newGameObjects = 0;
    {
        GameRig reference(GameRig::joinByHand(0, [](ProfileData& profile) {
            writeSaveWithSatellite(profile, {{&OqaBase::classRecord, true}}, 2);
        }));
        ASSERT_TRUE(reference.serverController()->getFlow().isResumed());
        listUID = reference.serverRoot()->playerInfoList->objectUID;
        Satellite* hosted = recordAt(reference.serverRoot(), 0)->pPlayerObject->getDock(0)->hostedSatellite.get();
        ASSERT_NE(hosted, nullptr);
        ASSERT_NE(hosted->firstChild, nullptr);
        childUID = static_cast<OqaBase*>(hosted->firstChild)->objectUID;
    }
    {
        GameRig fresh(GameRig::joinByHand());
        newGameObjects = fresh.server->objectMap.size();
    }
    struct Case {
        const char* name;
        std::vector<std::pair<RuntimeClass*, bool>> children;
        int32_t nextUID;
    };
    const Case cases[] = {
        {"a game root putting the counter on an ID the server holds", {{&MyRootObject::classRecord, true}}, listUID},
        {"a game root putting the counter back on the ID of an object restored before it",
         {{&OqaBase::classRecord, true}, {&MyRootObject::classRecord, true}},
         childUID},
        {"an engine root", {{&NetRootObject::classRecord, true}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file;
        GameRig game(GameRig::joinByHand(
            0, [&](ProfileData& profile) { file = writeSaveWithSatellite(profile, c.children, c.nextUID); }));
        ASSERT_FALSE(file.empty());
        ASSERT_EQ(game.serverRoot()->playerInfoList->objectUID, listUID);
        // A new game: nothing of the save was applied or stayed registered.
        EXPECT_FALSE(game.serverController()->getFlow().isResumed());
        EXPECT_EQ(game.serverController()->getWaveIndex(), 0);
        EXPECT_EQ(game.serverRoot()->playerInfoList->getChildCount(), 0u);
        EXPECT_EQ(game.server->objectMap.size(), newGameObjects);
        // Reported, not met again, the file left as it was.
        const std::string log = game.readLog();
        EXPECT_NE(log.find("Savegame type 0 does not load: class not allowed here."), std::string::npos);
        EXPECT_NE(log.find("Savegame type 0 is damaged; discarded."), std::string::npos);
        EXPECT_FALSE(game.profile().bSavedGame[0]);
        EXPECT_EQ(readFileBytes(wideToUtf8(game.profile().getSavegameFile(0))), file);
    }
}

// The check reads a save on objects no role knows: a docked satellite is
// registered once, by the resume itself, and hosted by the resumed ship.
TEST(MyRootObject, AResumedSatelliteIsRegisteredOnce) {
    struct Case {
        const char* name;
        bool bSatellite;
    };
    const Case cases[] = {{"an empty first dock", false}, {"a satellite in the first dock", true}};
    size_t registered[2] = {};
    int32_t nextUID[2] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig game(GameRig::joinByHand(0, [&](ProfileData& profile) {
            if (c.bSatellite) {
                writeSaveWithSatellite(profile, {}, 2);
                return;
            }
            writeSaveHosting(profile, [](LocalPacket& p) {
                OqaBase* none = nullptr;
                p.doPointer2(&none);
            });
            programRandomState = 0x5eed5a7eu;
        }));
        ASSERT_TRUE(game.serverController()->getFlow().isResumed());
        PlayerInfo* dummy = recordAt(game.serverRoot(), 0);
        ASSERT_NE(dummy, nullptr);
        ASSERT_NE(dummy->pPlayerObject.get(), nullptr);
        int satellites = 0;
        for (const auto& entry : game.server->objectMap)
            if (dynamic_cast<Satellite*>(entry.second)) ++satellites;
        EXPECT_EQ(satellites, c.bSatellite ? 1 : 0);
        Satellite* hosted = dummy->pPlayerObject->getDock(0)->hostedSatellite.get();
        EXPECT_EQ(hosted != nullptr, c.bSatellite);
        if (hosted) {
            EXPECT_GT(hosted->objectUID, 0);
        }
        registered[c.bSatellite ? 1 : 0] = game.server->objectMap.size();
        nextUID[c.bSatellite ? 1 : 0] = game.server->nextObjectUID;
    }
    // One object and one UID more: the satellite's.
    EXPECT_EQ(registered[1], registered[0] + 1);
    EXPECT_EQ(nextUID[1], nextUID[0] + 1);
}
