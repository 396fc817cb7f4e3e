// A hostile host floods a client with spawns of the game's costliest
// classes. The client holds at most four ships and four player records, one
// controller, and no more objects than the cap, sub-objects included; then
// it ends its game with the reason in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/net/NetRole.h"
#include "game/attachments/SatelliteDock.h"
#include "game/bosses/BossCoopA.h"
#include "game/bosses/BossCoopRPCs.h"
#include "game/collectibles/CollectibleCoin.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/editor/ContextEditor.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyDamageStage.h"
#include "game/enemies/FoodBubble.h"
#include "game/enemies/IceRock.h"
#include "game/enemies/IceRockRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/overlays/PauseOverlay.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/ControllerState.h"
#include "support/BatteryRow.h"
#include "support/ChildProcess.h"
#include "support/FigureBossFight.h"
#include "support/GameRig.h"
#include "support/HostileWorld.h"
#include "support/RegisteredCalls.h"
#include "support/RolePair.h"

namespace {

// Spawns per payload: 5,000 spawn commands are about 20 KB.
constexpr int kSpawnsPerPayload = 5000;

// Hands the client payloads of spawns until it refuses one or `count`
// spawns went; the number that went.
int floodWithSpawns(GameClient* client, RuntimeClass* record, int count) {
    int sent = 0;
    while (sent < count && client->exitReason == NetRole::EXIT_NONE) {
        Packet payload(PACKET_NETWORK);
        const int32_t next = client->nextObjectUID;
        for (int i = 0; i < kSpawnsPerPayload && sent < count; ++i, ++sent) {
            uint8_t code = static_cast<uint8_t>(RoleCommand::SPAWNOBJ);
            payload.doBits(&code, 2);
            RuntimeClass* type = record;
            payload.doClassID(&type);
            uint32_t uid = static_cast<uint32_t>(next + i);
            payload.doUInt(&uid);
        }
        RolePair::deliver(payload, client);
    }
    return sent;
}

// Registered objects of the role that are a T.
template <class T>
int registeredOf(const NetRole* role) {
    int n = 0;
    for (const auto& entry : role->objectMap)
        if (dynamic_cast<T*>(entry.second)) ++n;
    return n;
}

// The longest frame the client may take under a flood: 0.5 s in an
// optimised build, 1 s where the checks of a debug build (with or without
// the sanitizers) slow every object the game makes.
#ifdef NDEBUG
constexpr double kFloodFrameBar = 0.5;
#else
constexpr double kFloodFrameBar = 1.0;
#endif

int instancesOf(const NetRole* role, const RuntimeClass* record) {
    int n = 0;
    for (const auto& entry : role->objectMap)
        if (entry.second->getRuntimeClass()->isDerivedFrom(record)) ++n;
    return n;
}

}  // namespace

TEST(HostileHost, SpawnFloodsEndTheGameWithinTheCaps) {
    struct Case {
        const char* name;
        RuntimeClass* record;
        // Registered instances the client may hold at most.
        int most;
        std::string reason;
    };
    const Case cases[] = {
        {"ships", &PlayerObject::classRecord, 4, "Too many objects of class _62d4dd84 (at most 4)."},
        {"player records", &PlayerInfo::classRecord, 4, "Too many objects of class _42d74159 (at most 4)."},
        {"controllers", &GameController::classRecord, 1, "Too many objects of class _ff6c9f1e (at most 1)."},
        {"level editor screens", &ContextEditor::classRecord, 0, "Class _a84115c7 is not made by a peer."},
        // The costliest spawn without a limit of its own: 10 objects.
        {"pause overlays", &PauseOverlay::classRecord, 5000, "More than 50000 objects."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig;
        ASSERT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
        floodWithSpawns(rig.client, c.record, 50000);
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.readLog().find("Leaving the game: malformed packet from the server (" + c.reason + ")."),
                  std::string::npos);
        EXPECT_LE(instancesOf(rig.client, c.record), c.most);
        EXPECT_LE(rig.client->getPacketObjectCount(), 50000);
        // The client goes on to the end of its game.
        rig.step(2);
    }
}

// Ships also come from remote calls: every construct call of a player record
// makes a new one on every peer. A repeat of it ends the game.
TEST(HostileHost, ConstructCallsMakeNoFifthShip) {
    GameRig rig;
    ASSERT_EQ(registeredOf<PlayerInfo>(rig.client), 1);
    PlayerInfo* record = nullptr;
    for (const auto& entry : rig.server->objectMap)
        if ((record = dynamic_cast<PlayerInfo*>(entry.second))) break;
    ASSERT_NE(record, nullptr);
    rig.onServer([&] {
        for (int i = 0; i < 8; ++i)
            PlayerInfoConstructRPC::send(record, record->connectionID, record->playerID, record->name);
    });
    rig.step(3);
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
    EXPECT_NE(rig.readLog().find("Leaving the game: malformed packet from the server (Remote call _f61b8701 "
                                 "repeated on one object.)."),
              std::string::npos)
        << rig.readLog();
    EXPECT_EQ(registeredOf<PlayerObject>(rig.client), 1);
}

// A construct call builds an object's parts on every peer (a player
// record's makes its ship, a ship's its docks and super weapon). A host that
// repeats one on an object it already built ends the game at the first
// repeat, and the client builds nothing again.
TEST(HostileHost, ARepeatedConstructCallEndsTheGameAndBuildsNothingAgain) {
    struct Case {
        const char* name;
        int repeats;
    };
    const Case cases[] = {{"one repeat", 1}, {"a flood of repeats", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig;
        ASSERT_EQ(registeredOf<PlayerInfo>(rig.client), 1);
        PlayerInfo* record = nullptr;
        PlayerObject* ship = nullptr;
        for (const auto& entry : rig.server->objectMap) {
            if (!record) record = dynamic_cast<PlayerInfo*>(entry.second);
            if (!ship) ship = dynamic_cast<PlayerObject*>(entry.second);
        }
        ASSERT_NE(record, nullptr);
        ASSERT_NE(ship, nullptr);
        const int ships = registeredOf<PlayerObject>(rig.client);
        const int docks = registeredOf<SatelliteDock>(rig.client);
        ASSERT_EQ(ships, 1);
        ASSERT_EQ(docks, 6);
        // The calls as a hostile host writes them, each on the ship the
        // client has.
        Packet payload(PACKET_NETWORK);
        for (int i = 0; i < c.repeats; ++i) {
            PlayerObjectConstructRPC call(ship, record);
            rig.server->queueRPC(&call, &payload);
        }
        RolePair::deliver(payload, rig.client);
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.readLog().find("Leaving the game: malformed packet from the server (Remote call _40a3bdec "
                                     "repeated on one object.)."),
                  std::string::npos)
            << rig.readLog();
        EXPECT_EQ(registeredOf<PlayerObject>(rig.client), 1);
        EXPECT_EQ(registeredOf<SatelliteDock>(rig.client), 6);
    }
}

// Each scenery level is thousands of objects that the client makes from its
// own files. A host whose payload moves the game from one scenery planet to
// another and back, again and again, had the client load a level for each
// few bytes (a payload of 470 bytes held it 14 s): the live-object cap never
// saw them, as each load unloads the last. What a host's payloads make in a
// second is counted, gone or not: the client loads two levels at most and
// leaves the game.
TEST(HostileHost, ScenerySwapsEndTheGameAfterTwoLevels) {
    struct Case {
        const char* name;
        int payloads;
        int swapsEach;
    };
    const Case cases[] = {{"forty in one payload", 1, 40}, {"one a payload, forty payloads in a frame", 40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig;
        rig.addDataSetStubs();
        rig.mountLevelsArchive();
        GameController* onServer = GameRig::controllerOf(rig.server);
        ASSERT_NE(onServer, nullptr);
        // The sea's level and the cave's, in turn.
        int swaps = 0;
        for (int p = 0; p < c.payloads && rig.client->exitReason == NetRole::EXIT_NONE; ++p) {
            Packet payload(PACKET_NETWORK);
            rig.onServer([&] {
                for (int i = 0; i < c.swapsEach; ++i, ++swaps) {
                    GameControllerSetWaveRPC wave(onServer, swaps % 2 ? 50 : 30);
                    rig.server->queueRPC(&wave, &payload);
                    SetStateRPC state(onServer, GC_WAVESETUP);
                    rig.server->queueRPC(&state, &payload);
                    GameControllerOnStateChangeRPC change(onServer);
                    rig.server->queueRPC(&change, &payload);
                }
            });
            RolePair::deliver(payload, rig.client);
        }
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
        const std::string log = rig.readLog();
        EXPECT_NE(log.find("Leaving the game: malformed packet from the server (More than 100000 objects made in a "
                           "second.)."),
                  std::string::npos)
            << log;
        size_t loads = 0;
        for (size_t at = log.find("Level loaded in"); at != std::string::npos;
             at = log.find("Level loaded in", at + 1))
            ++loads;
        EXPECT_GE(loads, 1u);
        EXPECT_LE(loads, 3u);
    }
}

// Each command of a payload is work for the client, whatever its few bytes
// say, and a payload may be put back together from megabytes: a host's
// payloads carry at most 10,000 commands a second of game time, five times
// the game's busiest second (a join). Past that the client leaves the game;
// the same commands spread over more than a second are taken.
TEST(HostileHost, CommandsPastTenThousandASecondEndTheGame) {
    struct Case {
        const char* name;
        int payloads;
        int callsEach;
        // Frames between two payloads.
        int framesBetween;
        bool bLeaves;
    };
    const Case cases[] = {
        {"9,999 in one payload", 1, 9999, 0, false},
        {"10,001 in one payload", 1, 10001, 0, true},
        {"ten payloads of 1,250 in one frame", 10, 1250, 0, true},
        {"ten payloads of 1,250, one each 0.2 s", 10, 1250, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig rig;
        PlayerInfo* record = nullptr;
        for (const auto& entry : rig.server->objectMap)
            if ((record = dynamic_cast<PlayerInfo*>(entry.second))) break;
        ASSERT_NE(record, nullptr);
        for (int p = 0; p < c.payloads && rig.client->exitReason == NetRole::EXIT_NONE; ++p) {
            Packet payload(PACKET_NETWORK);
            rig.onServer([&] {
                for (int i = 0; i < c.callsEach; ++i) {
                    PlayerInfoSetPingRPC ping(record, 0.05f);
                    rig.server->queueRPC(&ping, &payload);
                }
            });
            RolePair::deliver(payload, rig.client);
            rig.step(c.framesBetween);
        }
        const std::string log = rig.readLog();
        const bool bSaid = log.find("Leaving the game: malformed packet from the server (More than 10000 commands "
                                    "in a second.).") != std::string::npos;
        EXPECT_EQ(bSaid, c.bLeaves) << log;
        EXPECT_EQ(rig.client->exitReason, c.bLeaves ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE);
    }
}

// A host that leaves its client a root without a game (no play field), then
// spawns an enemy and sends a call that draws from the game's shared
// generator: one payload of a few bytes. The client leaves the game with the
// reason in its log, and its program goes on.
TEST(HostileHost, ASharedDrawInABareRootEndsTheGameNotTheProgram) {
    struct Case {
        const char* name;
        RuntimeClass* spawned;
        RuntimeClass* call;
    };
    const Case cases[] = {
        {"an ice rock's construct call", &IceRock::classRecord, &IceRockConstructRPC::classRecord},
        {"the coop boss's attack", &BossCoopA::classRecord, &BossCoopAAttackRPC::classRecord},
    };
    const std::vector<RegisteredCall> calls = RegisteredCalls::all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto call = std::find_if(calls.begin(), calls.end(),
                                       [&](const RegisteredCall& registered) { return registered.record == c.call; });
        ASSERT_NE(call, calls.end());
        const ChildResult child = runInChild([&] {
            GameRig rig;
            rig.addDataSetStubs();
            if (!enterHostileWorld(rig, HostileWorld::BAREROOT)) return;
            constexpr uint32_t uid = 0x00100000u;
            Packet payload(PACKET_NETWORK, 64);
            writeSpawnNamed(payload, c.spawned, uid);
            if (!RegisteredCalls::write(payload, *call, uid, CallFault{}, *rig.client)) return;
            RolePair::deliver(payload, rig.client);
            rig.step(2);
            std::printf("EXIT %d\n%s", static_cast<int>(rig.client->exitReason), rig.readLog().c_str());
        });
        EXPECT_EQ(child.exitStatus, 0) << child.output;
        EXPECT_NE(child.output.find("EXIT 8\n"), std::string::npos) << child.output;
        EXPECT_NE(child.output.find("Leaving the game: malformed packet from the server ("), std::string::npos)
            << child.output;
    }
}

// A hostile host with twenty coop bosses sends payloads of their attacks,
// one per boss a payload as the game allows, a hundred payloads a frame (the
// client acknowledges them all). The client took seconds over one frame
// before it left; now what it executes of one host is metered: its frames
// stay short and it leaves the game with the reason within seconds.
TEST(HostileHost, CoopAttackFloodLeavesWithinSecondsInShortFrames) {
    constexpr int kBosses = 20;
    constexpr int kPayloadsPerFrame = 100;
    FigureBossFight<BossCoopA> f(&BossTestWave::sendCoopConstruct, 1.0f);
    ASSERT_TRUE(f.start());
    GameRig& rig = f.wave;
    std::vector<BossCoopA*> bosses{f.server};
    rig.onServer([&] {
        OqaBase* layer = GameRig::controllerOf(rig.server)->getLayer(LAYER_ENEMIES);
        while (static_cast<int>(bosses.size()) < kBosses)
            bosses.push_back(createInOrder<BossCoopA>(new BossCoopA(), layer, [](BossCoopA* b) { b->construct(); }));
    });
    rig.step(3);
    for (BossCoopA* boss : bosses) ASSERT_NE(rig.twinOnClient(boss), nullptr);
    Packet payload(PACKET_NETWORK);
    rig.onServer([&] {
        for (BossCoopA* boss : bosses) {
            BossCoopAAttackRPC call(boss, boss->position, BossCoopA::ATTACK_CHICKS);
            rig.server->queueRPC(&call, &payload);
        }
    });

    // The client's clock runs with the work it does.
    rig.clock.followRealTime(true);
    double longest = 0;
    const double started = rig.time;
    while (rig.client->exitReason == NetRole::EXIT_NONE && rig.time - started < 10.0) {
        rig.onServer([&] {
            for (int i = 0; i < kPayloadsPerFrame; ++i) rig.server->sendToAll(&payload);
        });
        longest = std::max(longest, frameSecondsOf([&] { rig.step(1); }));
    }
    rig.clock.followRealTime(false);
    const std::string log = rig.readLog();
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
    EXPECT_NE(log.find("Leaving the game: "), std::string::npos) << log.substr(0, 4000);
    EXPECT_LT(rig.time - started, 5.0);
    EXPECT_LT(longest, kFloodFrameBar);
    std::printf("Longest frame under the flood: %.3f s; left after %.2f s of game time.\n", longest,
                rig.time - started);
}

// A host that leaves its client a root without a game, then spawns an object
// and has it post-replicated: by a copy of its state, or by the call that
// follows a construct, sent without the construct. What the object then
// holds (a type no construct set, a class without stages, no game to scale
// by) is refused before netPostReplicate: the client leaves with the
// reason, and its program goes on.
TEST(HostileHost, APostReplicateOfWhatNoConstructSetEndsTheGameNotTheProgram) {
    struct Case {
        const char* name;
        RuntimeClass* spawned;
        // A copy of a fresh object's state; else the post-replicate call.
        bool bCopy;
        const char* reason;
    };
    const Case cases[] = {
        {"a chick's copy", &Chick::classRecord, true, "an enemy made outside a game"},
        {"a damage-stage enemy's copy", &EnemyDamageStage::classRecord, true, "a damage-stage enemy without stages"},
        {"a food bubble's call", &FoodBubble::classRecord, false, "Unknown type."},
        {"a coin's call", &CollectibleCoin::classRecord, false, "Unknown type."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult child = runInChild([&] {
            GameRig rig;
            rig.addDataSetStubs();
            if (!enterHostileWorld(rig, HostileWorld::BAREROOT)) return;
            uint32_t uid = 0x00100000u;
            Packet payload(PACKET_NETWORK, 256);
            writeSpawnNamed(payload, c.spawned, uid);
            uint8_t code = static_cast<uint8_t>(c.bCopy ? RoleCommand::COPYOBJ : RoleCommand::RPC);
            payload.doBits(&code, 2);
            if (c.bCopy) {
                payload.doUInt(&uid);
                std::unique_ptr<OqaBase> fresh(
                    static_cast<OqaBase*>(static_cast<BasicLink*>(c.spawned->createObject())));
                fresh->netSerializeState(payload);
            } else {
                RuntimeClass* record = &PostReplicateRPC::classRecord;
                payload.doClassID(&record);
                payload.doUInt(&uid);
            }
            RolePair::deliver(payload, rig.client);
            rig.step(2);
            std::printf("EXIT %d\n%s", static_cast<int>(rig.client->exitReason), rig.readLog().c_str());
        });
        EXPECT_EQ(child.exitStatus, 0) << child.output;
        EXPECT_NE(child.output.find("EXIT 8\n"), std::string::npos) << child.output;
        EXPECT_NE(
            child.output.find(std::string("Leaving the game: malformed packet from the server (") + c.reason + ")."),
            std::string::npos)
            << child.output;
    }
}
