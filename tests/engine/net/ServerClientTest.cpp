/*
 * Checks that a client's copy of the game world stays equal to the server's, and how both roles
 * start, connect and end. Most tests make a RolePair, join the client, change objects on the
 * server and deliver the queued packet, then compare the object maps or look up the client's twin
 * of an object by its UID. Code that must run as one of the roles is wrapped in RolePair::as(),
 * which sets the current role. A change on one side is unknown to the other until
 * deliverToClient() or deliverToServer() has run, so checks on the receiving side come after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/OqaInput.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/net/Client.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/NetRootObjectRPCs.h"
#include "engine/net/OqaNetwork.h"
#include "engine/net/Server.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "platform/ByteBuffer.h"
#include "platform/ProgramRandom.h"
#include "support/ExpectFatal.h"
#include "support/ProbeObject.h"
#include "support/RolePair.h"

namespace {

// A new probe on the server, registered and appended to the parent on
// every peer (the parent defaults to the root).
ProbeObject* spawnProbe(RolePair& pair, int32_t value, OqaBase* parent = nullptr) {
    ProbeObject* probe = new ProbeObject();
    probe->value = value;
    // Registration comes before addChild() because the append is repeated on the other peers,
    // which know the probe only by its UID. The client sees neither until the next delivery.
    RolePair::as(pair.server, [&] {
        pair.server->registerObject(probe, 0);
        (parent ? parent : pair.server->root)->addChild(probe);
    });
    return probe;
}

// Both peers know an object by the same UID, so the server's UID finds the client's copy. The
// result is null if the client has no such object or if it is not a probe.
ProbeObject* clientTwin(RolePair& pair, const OqaBase* onServer) {
    return dynamic_cast<ProbeObject*>(pair.client->lookupObject(onServer->objectUID));
}

// The UID of each object's parent, by UID (0 for a parent without one).
std::map<int32_t, int32_t> parentUIDs(const NetRole& role) {
    // Pointers differ between the peers, so trees are compared through UIDs.
    std::map<int32_t, int32_t> out;
    for (const auto& [uid, object] : role.objectMap) {
        const OqaBase* parent = object->getParentObject();
        out[uid] = parent && parent->objectUID > 0 ? parent->objectUID : 0;
    }
    return out;
}

}  // namespace

TEST(ServerClient, FullStateNamesEveryObjectBeforeAnyState) {
    RolePair pair;
    // Children refer to objects with higher UIDs, so that reading any state
    // before all objects exist would fail.
    ProbeObject* a = spawnProbe(pair, 1);
    ProbeObject* b = spawnProbe(pair, 2, a);
    spawnProbe(pair, 3, b);
    RolePair::as(pair.server, [&] { pair.server->root->addChild(b); });

    Packet state(PACKET_NETWORK);
    pair.server->writeFullState(&state);
    std::unique_ptr<Packet> in = RolePair::copyForReading(state);
    std::vector<int32_t> named;
    // The state opens with one entry for each registered object: a two-bit command, the class and
    // the UID. The command read after the loop must already be COPYOBJ, which shows that the list
    // of names ends with the last object of the map.
    for (size_t i = 0; i < pair.server->objectMap.size(); ++i) {
        uint8_t code = 0;
        in->doBits(&code, 2);
        ASSERT_EQ(code, static_cast<uint8_t>(RoleCommand::SPAWNNAMED));
        RuntimeClass* record = nullptr;
        in->doClassID(&record);
        uint32_t uid = 0;
        in->doUInt(&uid);
        // Checked before the UID is used: a failed read could leave a UID that the server does not
        // know, and the null found for it would be dereferenced in the next line.
        ASSERT_FALSE(in->hasError());
        EXPECT_EQ(record, pair.server->lookupObject(static_cast<int32_t>(uid))->getRuntimeClass());
        named.push_back(static_cast<int32_t>(uid));
    }
    EXPECT_TRUE(std::is_sorted(named.begin(), named.end()));
    EXPECT_EQ(named.front(), 1);
    uint8_t code = 0;
    in->doBits(&code, 2);
    EXPECT_EQ(code, static_cast<uint8_t>(RoleCommand::COPYOBJ));
    uint32_t uid = 0;
    in->doUInt(&uid);
    EXPECT_EQ(uid, 1u);
}

// A client that joins late has to build the same objects, parents and values from the full state
// alone.
TEST(ServerClient, JoiningClientMirrorsTheWorld) {
    RolePair pair;
    ProbeObject* a = spawnProbe(pair, 10);
    ProbeObject* b = spawnProbe(pair, 20, a);
    b->value = 21;  // state that only the full state carries
    RolePair::as(pair.server, [&] { a->setState(4); });
    // Throws away the calls queued by the set-up above, so the client can learn of these probes
    // only through the state sent when it joins.
    pair.server->clearOutgoing();

    ASSERT_TRUE(pair.join());
    EXPECT_TRUE(RolePair::sameObjectMaps(*pair.server, *pair.client));
    EXPECT_EQ(parentUIDs(*pair.server), parentUIDs(*pair.client));
    // The counters must agree as well, or the next object that both peers create in a shared call
    // would get a different UID on each.
    EXPECT_EQ(pair.client->nextObjectUID, pair.server->nextObjectUID);
    ASSERT_NE(pair.client->root, nullptr);
    EXPECT_EQ(pair.client->root->parent, pair.client);
    EXPECT_NE(dynamic_cast<MyRootObject*>(pair.client->root), nullptr);
    ProbeObject* a2 = clientTwin(pair, a);
    ProbeObject* b2 = clientTwin(pair, b);
    ASSERT_TRUE(a2 && b2);
    EXPECT_EQ(a2->value, 10);
    EXPECT_EQ(b2->value, 21);
    // netPostReplicate once per COPYOBJ, netPostReplicateLate once after the
    // whole first packet.
    EXPECT_EQ(a2->postReplicateCount, 1);
    EXPECT_EQ(a2->postReplicateLateCount, 1);
    EXPECT_FALSE(pair.client->bFirstPacket);
    // A further packet must not repeat the late call, so the count for b2 is still 1 after it.
    ASSERT_TRUE(pair.deliverToClient());
    EXPECT_EQ(b2->postReplicateLateCount, 1);
}

TEST(ServerClient, ObjectsCreatedInsideRemoteCallsGetEqualUIDs) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    // The game's own objects.
    const size_t game = pair.server->objectMap.size();
    // Delivered before the calls below, so the client already has the object they are addressed
    // to.
    ProbeObject* holder = spawnProbe(pair, 0);
    ASSERT_TRUE(pair.deliverToClient());

    // Every peer runs the handler and creates two objects in it.
    ProbeObject::handlerHook = [](ProbeObject* self, int, int32_t) {
        for (int i = 0; i < 2; ++i) {
            // Registered with whichever role is running the handler, so each peer takes the UID
            // from its own counter. The child is appended with the local form because the other
            // peer does the same itself.
            ProbeObject* made = new ProbeObject();
            NetRole::getCurrent()->registerObject(made, 0);
            self->local_addChild(nullptr, made);
        }
    };
    // Interleaved with objects that only the server creates (announced by
    // SPAWNOBJ), within one network tick.
    spawnProbe(pair, 1);
    // If the holder has UID n, the probe above takes n + 1, this call makes n + 2 and n + 3, the
    // next probe takes n + 4 and the second call makes n + 5 and n + 6. The client arrives at the
    // same numbers only if each announced object also moves its own counter on.
    RolePair::as(pair.server, [&] { holder->probe(3, 1); });
    spawnProbe(pair, 2);
    RolePair::as(pair.server, [&] { holder->probe(3, 2); });
    ASSERT_TRUE(pair.deliverToClient());
    // The hook is static and would otherwise run in the probes of later tests.
    ProbeObject::handlerHook = nullptr;

    // The holder, two probes made by the server alone, and two from each of the two calls: 1 + 2 +
    // 4 = 7.
    EXPECT_EQ(pair.server->objectMap.size(), game + 7u);
    EXPECT_TRUE(RolePair::sameObjectMaps(*pair.server, *pair.client));
    EXPECT_EQ(parentUIDs(*pair.server), parentUIDs(*pair.client));
    EXPECT_EQ(pair.client->nextObjectUID, pair.server->nextObjectUID);
}

TEST(ServerClient, NetDeleteRemovesObjectsOnEveryPeer) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    ProbeObject* parent = spawnProbe(pair, 0);
    ProbeObject* child = spawnProbe(pair, 0, parent);
    ProbeObject* loner = spawnProbe(pair, 0);
    ASSERT_TRUE(pair.deliverToClient());
    // Kept as numbers because the probes are gone by the time the checks need their UIDs.
    const int32_t parentUID = parent->objectUID, childUID = child->objectUID, lonerUID = loner->objectUID;

    // Marked for destruction: the tree walk deletes it through the root.
    loner->bDestroyRequested = true;
    // The request only sets a flag; the object is deleted when the walk from the root comes to it.
    RolePair::as(pair.server, [&] { pair.server->root->tick(0, 0.01); });
    EXPECT_EQ(pair.server->lookupObject(lonerUID), nullptr);
    // The parent with its registered child, directly.
    RolePair::as(pair.server, [&] { parent->requestDelete(); });
    EXPECT_EQ(pair.server->lookupObject(parentUID), nullptr);
    EXPECT_EQ(pair.server->lookupObject(childUID), nullptr);
    ASSERT_TRUE(pair.deliverToClient());
    EXPECT_TRUE(RolePair::sameObjectMaps(*pair.server, *pair.client));
    EXPECT_EQ(pair.client->lookupObject(lonerUID), nullptr);

    // A NULL object: the call travels and nothing happens anywhere.
    RolePair::as(pair.server, [&] { static_cast<NetRootObject*>(pair.server->root)->netDelete(nullptr); });
    // Shows that the call was really queued, so the unchanged object count below comes from the
    // client's handling of it and not from an empty packet.
    EXPECT_GT(pair.server->outPacket->usedLength(), 0);
    const size_t before = pair.client->objectMap.size();
    ASSERT_TRUE(pair.deliverToClient());
    EXPECT_EQ(pair.client->objectMap.size(), before);
    EXPECT_EQ(pair.client->lookupObject(parentUID), nullptr);
    EXPECT_EQ(pair.client->lookupObject(childUID), nullptr);

    // An object without UID goes at once and sends nothing.
    OqaBase* local = new OqaBase();
    // appendChild() acts on this peer alone and queues nothing, so anything found in the outgoing
    // packet below would have come from the deletion.
    pair.server->root->appendChild(local);
    RolePair::as(pair.server, [&] { local->requestDelete(); });
    EXPECT_EQ(pair.server->outPacket->usedLength(), 0);
}

TEST(ServerClient, DeletingARegisteredObjectDirectlyIsFatal) {
    RolePair pair;
    ProbeObject* probe = spawnProbe(pair, 0);
    // The text holds parentheses and full stops, which a regular expression would take as syntax,
    // so it goes through regexLiteral() before it is matched.
    const std::string message =
        "Deletion of registered object " + std::to_string(probe->objectUID) + " is not allowed (use NETDELETE instead).";
    EXPECT_FATAL(RolePair::as(pair.server, [&] { delete probe; }), regexLiteral(message));
}

TEST(ServerClient, StatesFollowTheServer) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    ProbeObject* probe = spawnProbe(pair, 0);
    ASSERT_TRUE(pair.deliverToClient());
    ProbeObject* twin = clientTwin(pair, probe);
    ASSERT_NE(twin, nullptr);

    // The two calls go out in one packet and show the difference: the first changes the state at
    // once, the second only names a target to be reached after a second.
    RolePair::as(pair.server, [&] {
        probe->setState(3);
        probe->gotoState(5, 1.0);
    });
    ASSERT_TRUE(pair.deliverToClient());
    // Only the server counts the delay down; the client records the target.
    EXPECT_EQ(probe->state, 3);
    EXPECT_EQ(probe->stateGoto, 5);
    EXPECT_DOUBLE_EQ(probe->stateLeft, 1.0);
    EXPECT_EQ(twin->state, 3);
    EXPECT_EQ(twin->stateGoto, 5);
    EXPECT_EQ(twin->stateLeft, 0);

    // Without a delay every peer switches at once.
    RolePair::as(pair.server, [&] { probe->gotoState(7, 0); });
    // The switch to 5 was still waiting at this point; the call without a delay takes effect over
    // it on both sides.
    ASSERT_TRUE(pair.deliverToClient());
    EXPECT_EQ(probe->state, 7);
    EXPECT_EQ(twin->state, 7);
}

TEST(ServerClient, SharedGeneratorsRunInStepAfterTheSeed) {
    RolePair pair;
    ASSERT_TRUE(pair.join());  // the root seeds every peer's generator
    // The seed travels as a call queued for the clients when one joins, so it must have arrived
    // before the generators are compared.
    ASSERT_TRUE(pair.deliverToClient());
    auto draws = [](NetRole* role) {
        std::vector<int32_t> out;
        RolePair::as(role, [&] {
            // getI() accepts a draw only while both flags are set, as they are in code that every
            // peer runs. They are cleared again so that later code does not pass for shared code.
            role->bExecutesOnServer = role->bExecutesOnClient = true;
            for (int i = 0; i < 5; ++i) out.push_back(role->netRandom.getI(1000000));
            role->bExecutesOnServer = role->bExecutesOnClient = false;
        });
        return out;
    };
    EXPECT_EQ(draws(pair.server), draws(pair.client));
}

TEST(ServerClient, DrawingOutsideSharedCodeIsFatal) {
    RolePair pair;
    // A number drawn by one peer alone would move only that peer's generator, and the sequences
    // would no longer match, so a draw outside shared code stops the program.
    EXPECT_FATAL(RolePair::as(pair.server, [&] { pair.server->netRandom.getI(10); }),
                 regexLiteral("THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient"));
}

TEST(ServerClient, ClientRequestsRunOnTheServer) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    ProbeObject* probe = spawnProbe(pair, 0);
    ASSERT_TRUE(pair.deliverToClient());
    // A call of this kind made on the client is only sent: the server's probe runs it once, and
    // the client's own copy runs nothing.
    RolePair::as(pair.client, [&] { clientTwin(pair, probe)->probe(5, 9); });
    ASSERT_TRUE(pair.deliverToServer());
    ASSERT_EQ(probe->runs.size(), 1u);
    EXPECT_EQ(probe->runs[0].tag, 9);
    EXPECT_TRUE(clientTwin(pair, probe)->runs.empty());
}

// A node admitted outside any datagram (a game's own set-up, a test): the
// line about the state it is sent is written, and the program goes on.
TEST(ServerClient, OnConnectOutsideADatagramWritesItsLine) {
    RolePair::Options options;
    options.bLog = true;
    RolePair pair(options);
    Node* node = RolePair::makeNode(pair.server, 0x01020304u, L"Guest", NetAddress(L"127.0.0.1", 2));
    RolePair::as(pair.server, [&] { pair.server->onConnect(node, nullptr); });
    EXPECT_NE(pair.readLog().find("onConnect(): Sending initial client state: "), std::string::npos);
    EXPECT_GT(node->admissionSequence, 0);
    // The equality shows that the state took the latest sequence number used for this node.
    EXPECT_EQ(node->admissionSequence, node->sequenceOut);
}

TEST(ServerClient, ServerOnConnectSendsTheStateAndSeeds) {
    RolePair::Options options;
    options.bLog = true;
    RolePair pair(options);
    spawnProbe(pair, 5);
    // Written once into a packet of its own to learn the size that the log line must name. The
    // outgoing packet is then emptied, so that the first command read from it below is one that
    // onConnect() queued and not the spawn of the probe.
    Packet state(PACKET_NETWORK);
    pair.server->writeFullState(&state);
    pair.server->clearOutgoing();

    RolePair::as(pair.server, [&] { pair.server->onConnect(nullptr, nullptr); });
    const std::string line = "onConnect(): Sending initial client state: " + std::to_string(state.usedLength()) + " bytes";
    EXPECT_NE(pair.readLog().find(line), std::string::npos) << line;
    // The player-joined answer: the seed call, queued for every client.
    std::unique_ptr<Packet> out = RolePair::copyForReading(*pair.server->outPacket);
    uint8_t code = 0;
    out->doBits(&code, 2);
    RuntimeClass* record = nullptr;
    out->doClassID(&record);
    EXPECT_EQ(code, static_cast<uint8_t>(RoleCommand::RPC));
    EXPECT_EQ(record, &RandomSeedRPC::classRecord);
}

// A fresh server started from a saved state must continue the same world, including the next UID
// to give out, so that new objects cannot take the UID of a restored one.
TEST(ServerClient, SavedStateRestoresTheWorld) {
    RolePair pair;
    ProbeObject* a = spawnProbe(pair, 1);
    spawnProbe(pair, 2, a);
    std::unique_ptr<Packet> saved(pair.server->saveState(PACKET_NETWORK));

    GameServer* restored = new GameServer(L"QV5demo", L"Host", 0, 4, nullptr, 5.05);
    RolePair::attachConnection(restored);
    EXPECT_TRUE(restored->start(saved.get()));
    EXPECT_TRUE(restored->bAllowNewObjectRegistations);
    EXPECT_TRUE(RolePair::sameObjectMaps(*pair.server, *restored));
    EXPECT_EQ(parentUIDs(*pair.server), parentUIDs(*restored));
    EXPECT_EQ(restored->nextObjectUID, pair.server->nextObjectUID);
    auto* twin = dynamic_cast<ProbeObject*>(restored->lookupObject(a->objectUID));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->postReplicateLateCount, 1);
    EXPECT_EQ(NetRole::getCurrent(), restored);  // from its construction
    // This server is not part of the pair, so the test deletes it itself.
    delete restored;
}

// Host UIDs come from the system's random source, not from the program's
// time-seeded generator; the datagram marker is drawn again.
namespace {
std::vector<uint32_t> kernelDraws;
// Stands in for the system's source: hands out the listed values from the front and returns false
// once none are left.
bool scriptedKernel(uint32_t* seed) {
    if (kernelDraws.empty()) return false;
    *seed = kernelDraws.front();
    kernelDraws.erase(kernelDraws.begin());
    return true;
}
}  // namespace

TEST(ServerClient, ServerHostUIDComesFromTheSystemRandomSource) {
    // The source is a global that other tests use too, so it is put back after the scripted part.
    SeedSource saved = kernelSeedSource;
    kernelSeedSource = scriptedKernel;
    // The first value is the one that may not serve as a host UID, so the server has to ask again
    // and take the second.
    kernelDraws = {0xFEFDFCFBu, 0x12345678u};
    seedProgramRandom(7);
    {
        Oqa engine{Oqa::BareTag{}};
        engine.pNetwork = new OqaNetwork();
        GameServer server(L"QV5demo", L"Host", 0, 4, nullptr, 5.05);
        EXPECT_EQ(server.hostUID, 0x12345678u);
        // The server is a local and is destroyed only after these lines, when it is no longer the
        // current role and the engine's network pointer is null.
        THEROLE = nullptr;
        delete engine.pNetwork;
        engine.pNetwork = nullptr;
    }
    kernelSeedSource = saved;
    // Two servers started from the same program seed still differ.
    uint32_t uids[2];
    // Each round gives the program's generator the same seed, so a host UID taken from that
    // generator would come out equal both times.
    for (uint32_t& uid : uids) {
        seedProgramRandom(7);
        RolePair pair;
        uid = pair.server->hostUID;
    }
    EXPECT_NE(uids[0], uids[1]);
}

TEST(ServerClient, ClientConnectScheduleAndDisconnect) {
    RolePair pair;
    Client* client = pair.client;
    struct Step {
        double time;
        double nextConnectTime;
    };
    // A CONNECT at the first tick past 0, then at most once a second.
    const Step steps[] = {{0.0, 0.0}, {0.25, 1.25}, {1.0, 1.25}, {1.5, 2.5}};
    for (const Step& s : steps) {
        client->tick(s.time, 0);
        EXPECT_DOUBLE_EQ(client->nextConnectTime, s.nextConnectTime) << s.time;
    }
    client->onConnect(nullptr, nullptr);
    // Once connected, the next attempt is moved so far ahead that it does not come up in a game.
    EXPECT_DOUBLE_EQ(client->nextConnectTime, 2.5 + 999999.0);
    EXPECT_EQ(client->exitReason, NetRole::EXIT_NONE);
    client->onDisconnect(nullptr);
    EXPECT_EQ(client->exitReason, NetRole::EXIT_DISCONNECTED);
}

// A server that goes after the client reached its end does not change it:
// only a client without an end is told it was disconnected.
TEST(ServerClient, DisconnectKeepsAnEndAlreadyReached) {
    const int32_t reached[] = {NetRole::EXIT_GAMEOVER, NetRole::EXIT_USERQUIT, NetRole::EXIT_EMERGENCY};
    for (int32_t reason : reached) {
        SCOPED_TRACE(reason);
        RolePair pair;
        pair.client->exitReason = reason;
        pair.client->onDisconnect(nullptr);
        EXPECT_EQ(pair.client->exitReason, reason);
    }
}

// The keys count only when X goes down in this frame with both modifiers held; a key still down
// from the frame before does nothing, even with the right modifiers.
TEST(ServerClient, EmergencyKeysEndTheClientsGame) {
    struct Case {
        const char* name;
        bool bDown;
        bool bDownBefore;
        int modifiers;
        int32_t exitReason;
    };
    const Case cases[] = {
        {"X alone", true, false, 0, NetRole::EXIT_NONE},
        {"X with Control", true, false, 1, NetRole::EXIT_NONE},
        {"X held from the last frame", true, true, 4, NetRole::EXIT_NONE},
        {"X with Control and Alt", true, false, 4, NetRole::EXIT_EMERGENCY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RolePair pair;
        const char* text = "[OqaInput]\nbTrackJoystick=No\n";
        MemoryIniFile config(ByteBuffer(text, int(strlen(text))));
        // The configuration is in place before the input object is made. At the end of the loop
        // the input object goes first and both engine pointers are cleared, since config is a
        // local that ends with the round.
        pair.engine.pUserConfig = &config;
        pair.engine.pInput = new OqaInput();
        pair.engine.pInput->keyState[DIK_X] = c.bDown;
        pair.engine.pInput->previousKeyState[DIK_X] = c.bDownBefore;
        pair.engine.pInput->modifierState = c.modifiers;
        // At time 0 the client does not try to connect yet, so the tick can change exitReason
        // through the keys alone.
        pair.client->tick(0, 0);
        EXPECT_EQ(pair.client->exitReason, c.exitReason);
        delete pair.engine.pInput;
        pair.engine.pInput = nullptr;
        pair.engine.pUserConfig = nullptr;
    }
}

// Calls of one class arriving one after another, in one packet and in the
// next, each run on their own target with their own arguments, and each is
// counted as received.
TEST(ServerClient, CallsOfOneClassKeepTheirOwnTargetsAndArguments) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    ProbeObject* a = spawnProbe(pair, 0);
    ProbeObject* b = spawnProbe(pair, 0);
    ASSERT_TRUE(pair.deliverToClient());
    const int32_t index = ProbeRPC2::classRecord.index;
    // The index is used to address rpcReceived, so a class without one must stop the test here.
    ASSERT_GE(index, 0);
    // Only the difference is checked, so calls received earlier do not matter.
    const int64_t before = pair.client->rpcReceived[index];
    RolePair::as(pair.server, [&] {
        // The calls alternate between the targets: if a later call took over the object or the tag
        // of an earlier one, 10, 20 and 30 would show up on the wrong probe or more than once.
        a->probe(2, 10);
        b->probe(2, 20);
        a->probe(2, 30);
    });
    ASSERT_TRUE(pair.deliverToClient());
    RolePair::as(pair.server, [&] { b->probe(2, 40); });
    ASSERT_TRUE(pair.deliverToClient());
    auto tags = [](const ProbeObject* p) {
        std::vector<int32_t> out;
        for (const ProbeObject::Run& run : p->runs) out.push_back(run.tag);
        return out;
    };
    EXPECT_EQ(tags(clientTwin(pair, a)), (std::vector<int32_t>{10, 30}));
    EXPECT_EQ(tags(clientTwin(pair, b)), (std::vector<int32_t>{20, 40}));
    // Three calls in the first packet and one in the second.
    EXPECT_EQ(pair.client->rpcReceived[index] - before, 4);
}
