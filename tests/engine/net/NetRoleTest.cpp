#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/rpc/RPCRecord.h"
#include "engine/language/Language.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "platform/NetAddress.h"
#include "platform/ProgramRandom.h"
#include "support/ExpectFatal.h"
#include "support/LanguageRig.h"
#include "support/ProbeObject.h"
#include "support/RolePair.h"

namespace {

// A bare engine with the network service and one server role (not started).
struct LoneServer {
    Oqa engine{Oqa::BareTag{}};
    GameServer* server;

    LoneServer() {
        engine.pNetwork = new OqaNetwork();
        server = new GameServer(L"QV5demo", L"Host", 2, 4, nullptr, 5.05);
        RolePair::attachConnection(server);
    }
    ~LoneServer() {
        delete server;
        delete engine.pNetwork;
    }
};

// Notes the sender's connection ID that each handler run is handed (-1:
// the program's own call, or a payload without a node).
class SenderWatch : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    std::vector<int64_t> seen;
    void local_note(ReceivedPacket* from) { seen.push_back(from ? from->getSenderID() : -1); }
};

OQA_IMPLEMENT_CLASS(SenderWatch, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(SenderWatch))

// A request a client may make, and a call that runs everywhere.
OQA_RPC(SenderRequestRPC, SenderWatch, local_note, 0x5eed0101, RPC::RUNS_ON_SERVER | RPC::CALLABLE_FROM_CLIENT);
OQA_RPC(SenderBroadcastRPC, SenderWatch, local_note, 0x5eed0102, RPC::RUNS_EVERYWHERE);

// A watch in the server's world, registered there.
SenderWatch* addSenderWatch(RolePair& pair) {
    auto* watch = new SenderWatch();
    RolePair::as(pair.server, [&] {
        pair.server->registerObject(watch, 0);
        pair.server->root->addChild(watch);
    });
    return watch;
}

// One frame of the given length for the role's tick.
void frame(Oqa& engine, NetRole* role, double delta) {
    engine.frameLimiter.previousFrameTime = engine.frameLimiter.frameTime;
    engine.frameLimiter.frameTime += delta;
    role->tick(0, 0);
}

}  // namespace

TEST(NetRole, FirstUIDComesFromTheProgramGenerator) {
    for (uint32_t seed : {0u, 1u, 77u, 0xFFFFFFFFu, 123456789u}) {
        seedProgramRandom(seed);
        const uint32_t draw = programRandom();
        seedProgramRandom(seed);
        LoneServer lone;
        EXPECT_EQ(lone.server->nextObjectUID, static_cast<int32_t>(draw & 0xFF) + 2);
        EXPECT_GE(lone.server->nextObjectUID, 2);
        EXPECT_LE(lone.server->nextObjectUID, 257);
    }
}

TEST(NetRole, ConstructionMakesTheRoleCurrent) {
    LoneServer lone;
    EXPECT_EQ(NetRole::getCurrent(), lone.server);
    EXPECT_EQ(lone.server->exitReason, NetRole::EXIT_NONE);
    EXPECT_TRUE(lone.server->bAllowNewObjectRegistations);
    EXPECT_FALSE(lone.server->bExecutesOnServer || lone.server->bExecutesOnClient);
    EXPECT_DOUBLE_EQ(lone.server->netTickPeriod, 0.05);
    // While a role lives, shared draws need code that runs on every peer.
    auto* const drawCheckBefore = NetRandom::drawAllowed;
    EXPECT_FALSE(NetRandom::drawAllowed());
    lone.server->bExecutesOnServer = lone.server->bExecutesOnClient = true;
    EXPECT_TRUE(NetRandom::drawAllowed());
    delete lone.server;
    lone.server = nullptr;
    EXPECT_EQ(NetRole::getCurrent(), nullptr);
    EXPECT_NE(NetRandom::drawAllowed, drawCheckBefore);
}

TEST(NetRole, GameTypeChoosesTheTickPeriod) {
    struct Case {
        int32_t gameType;
        double period;
    };
    const Case cases[] = {{0, 0.001}, {1, 0.001}, {2, 0.05}, {3, 0.05}, {4, 0.05}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(GameServer::getNetTickPeriod(c.gameType), c.period);
}

TEST(NetRole, RegistrationHandsOutUIDsAndAnnouncesThem) {
    LoneServer lone;
    GameServer* server = lone.server;
    ASSERT_TRUE(server->start());
    ASSERT_NE(server->root, nullptr);
    EXPECT_EQ(server->root->objectUID, 1);
    EXPECT_EQ(server->root->parent, server);

    server->clearOutgoing();
    const int32_t first = server->nextObjectUID;
    ProbeObject* a = new ProbeObject();
    ProbeObject* b = new ProbeObject();
    server->registerObject(a, 0);
    server->registerObject(b, -3);
    EXPECT_EQ(a->objectUID, first);
    EXPECT_EQ(b->objectUID, first + 1);
    EXPECT_EQ(server->findObject(first), a);
    // Two SPAWNOBJ commands queued.
    const int32_t twoSpawns = server->outPacket->usedLength();
    EXPECT_GT(twoSpawns, 0);

    // Inside code that runs on the clients too, nothing is announced.
    ProbeObject* c = new ProbeObject();
    server->bExecutesOnClient = true;
    server->registerObject(c, 0);
    server->bExecutesOnClient = false;
    EXPECT_EQ(server->outPacket->usedLength(), twoSpawns);

    server->unregisterObject(b);
    EXPECT_EQ(b->objectUID, -1);
    EXPECT_EQ(server->lookupObject(first + 1), nullptr);
    server->unregisterObject(nullptr);
    server->root->appendChild(a);
    server->root->appendChild(b);
    server->root->appendChild(c);
}

TEST(NetRole, RegistrationErrorsAreFatal) {
    struct Case {
        const char* name;
        std::function<void(GameServer*)> run;
        std::string message;
    };
    const Case cases[] = {
        {"second root",
         [](GameServer* s) { s->registerObject(new ProbeObject(), 1); }, "root==NULL"},
        {"registered twice",
         [](GameServer* s) {
             ProbeObject* o = new ProbeObject();
             s->registerObject(o, 0);
             s->registerObject(o, 0);
         },
         "!o->isValidUID()"},
        {"UID given twice",
         [](GameServer* s) {
             s->registerObject(new ProbeObject(), 600);
             s->registerObject(new ProbeObject(), 600);
         },
         "duplicate object UID 600"},
        {"UID handed out twice",
         [](GameServer* s) {
             s->registerObject(new ProbeObject(), 700);
             s->nextObjectUID = 700;
             s->registerObject(new ProbeObject(), 0);
         },
         "duplicate object UID 700"},
        {"unregistering an unregistered object", [](GameServer* s) { s->unregisterObject(new ProbeObject()); },
         "o->isValidUID()"},
        {"missing UID", [](GameServer* s) { s->findObject(99999); }, "Could not find object ID 99999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoneServer lone;
        ASSERT_TRUE(lone.server->start());
        EXPECT_FATAL(c.run(lone.server), regexLiteral(c.message));
    }
}

TEST(NetRole, ExitReasonTexts) {
    struct Case {
        int32_t reason;
        int textID;
    };
    const Case cases[] = {
        {0, 656}, {1, 652}, {2, 651}, {3, 653}, {4, 654}, {5, 656}, {6, 656}, {7, 655}, {8, 651}, {-1, 656},
    };
    for (const Case& c : cases) EXPECT_EQ(NetRole::getExitReasonTextID(c.reason), c.textID) << c.reason;
}

// The texts come from the current language; before one is set, reading one is fatal.
TEST(NetRole, ExitReasonTextsInTheCurrentLanguage) {
    LoneServer lone;
    Language language;
    lone.engine.pLanguage = &language;
    EXPECT_FATAL(lone.server->getExitReasonText(), "String 656 read before a language was set\\.");
    language.setLanguage(0);
    struct Case {
        int32_t reason;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L"Quit for an unknown reason."}, {1, L"User requested exit."},      {2, L"Disconnected from server."},
        {3, L"Game over."},                  {4, L"Playback finished."},        {7, L"Emergency exit requested."},
        {8, L"Disconnected from server."},   {5, L"Quit for an unknown reason."}, {-1, L"Quit for an unknown reason."},
    };
    for (const Case& c : cases) {
        lone.server->exitReason = c.reason;
        EXPECT_EQ(lone.server->getExitReasonText(), c.text) << c.reason;
    }
    lone.engine.pLanguage = nullptr;
}

TEST(NetRole, NetworkTickSchedule) {
    // A period of 1/16 s (exact in binary): a tick at time 0, then one per
    // period, at most one per frame; a short stall drops the missed ticks and
    // keeps the phase, a stall of more than 100 periods restarts the schedule
    // one period after the current time.
    struct Step {
        double delta;
        bool bNetTick;
        double nextNetTickTime;
    };
    const Step steps[] = {
        {0.0, true, 0.0625},       {0.03125, false, 0.0625}, {0.0625, true, 0.125},    {0.25, true, 0.375},
        {0.015625, false, 0.375},  {0.015625, true, 0.4375}, {10.0, true, 10.4375},    {0.0625, true, 10.5},
    };
    LoneServer lone;
    ASSERT_TRUE(lone.server->start());
    lone.server->netTickPeriod = 0.0625;
    int count = 0;
    for (const Step& s : steps) {
        frame(lone.engine, lone.server, s.delta);
        SCOPED_TRACE(lone.server->roleTime);
        EXPECT_EQ(lone.server->bNetTick, s.bNetTick);
        EXPECT_DOUBLE_EQ(lone.server->nextNetTickTime, s.nextNetTickTime);
        if (s.bNetTick) ++count;
        EXPECT_EQ(lone.server->netTickCount, count);
        EXPECT_EQ(NetRole::getCurrent(), nullptr);
    }
}

TEST(NetRole, TickSendsTheCollectedCommandsOnNetworkTicksOnly) {
    LoneServer lone;
    GameServer* server = lone.server;
    ASSERT_TRUE(server->start());
    ProbeObject* probe = new ProbeObject();
    RolePair::as(server, [&] {
        server->registerObject(probe, 0);
        // Beside the game's root, which holds its game still without players.
        server->appendChild(probe);
    });
    frame(lone.engine, server, 0.0);  // a network tick: the start's commands leave
    EXPECT_EQ(server->outPacket->usedLength(), 0);

    const int index = ProbeRPC3::classRecord.index;
    RolePair::as(server, [&] { probe->probe(3, 1); });
    EXPECT_EQ(server->rpcCount[index], 1);
    frame(lone.engine, server, 0.01);  // no network tick: the call waits
    EXPECT_GT(server->outPacket->usedLength(), 0);
    EXPECT_EQ(server->rpcCountLast[index], 0);
    frame(lone.engine, server, 0.05);  // network tick
    EXPECT_EQ(server->outPacket->usedLength(), 0);
    EXPECT_EQ(server->rpcCount[index], 0);
    EXPECT_EQ(server->rpcCountLast[index], 1);
    // The tree ticked every frame with the role's time.
    EXPECT_NEAR(probe->timeInState, 0.06, 1e-12);
    EXPECT_NEAR(server->roleTime, 0.06, 1e-12);
    EXPECT_NEAR(server->lastDelta, 0.05, 1e-12);
}

TEST(NetRole, RoleScopeRestoresThePreviousRole) {
    RolePair pair;
    EXPECT_EQ(NetRole::getCurrent(), nullptr);
    {
        RoleScope outer(pair.server);
        EXPECT_EQ(NetRole::getCurrent(), pair.server);
        {
            RoleScope inner(pair.client);
            EXPECT_EQ(NetRole::getCurrent(), pair.client);
        }
        EXPECT_EQ(NetRole::getCurrent(), pair.server);
    }
    EXPECT_EQ(NetRole::getCurrent(), nullptr);
}

// Game classes register under "_" and the eight hex digits of their name's hash.
static std::string formatClassName(const wchar_t* name) {
    char text[32];
    snprintf(text, sizeof text, "(class=_%08x)", hashClassName(name));
    return text;
}

TEST(NetRole, DumpObjectMapLogsEveryObject) {
    RolePair::Options options;
    options.bLog = true;
    RolePair pair(options);
    pair.server->dumpObjectMap();
    const std::string log = pair.readLog();
    EXPECT_NE(log.find("dumpObjectMap(): Starting dump.."), std::string::npos);
    // The root and the game it starts: player list, controller, four
    // contexts, the deferred-enemy holder and sixteen layers.
    EXPECT_NE(log.find("dumpObjectMap(): Map size: 24"), std::string::npos);
    EXPECT_NE(log.find(formatClassName(L"MyRootObject")), std::string::npos);
    EXPECT_NE(log.find("dumpObjectMap(): Dump done."), std::string::npos);
}

TEST(NetRole, ObjectsRestoredFromLocalPacketsRegisterWithTheRole) {
    LoneServer lone;
    GameServer* server = lone.server;
    ASSERT_TRUE(server->start());
    ProbeObject* original = new ProbeObject();
    server->registerObject(original, 0);
    server->root->appendChild(original);

    LocalPacket out;
    OqaBase* written = original;
    out.doPointer2(&written);
    LocalPacket in(0, 0);
    out.appendTo(&in);
    in.rewindToRead();
    server->clearOutgoing();
    const int32_t next = server->nextObjectUID;
    OqaBase* read = nullptr;
    ASSERT_TRUE(in.doPointer2(&read));
    ASSERT_FALSE(in.hasError());
    // A new UID from this role, announced to the clients.
    EXPECT_EQ(read->objectUID, next);
    EXPECT_EQ(server->lookupObject(next), read);
    EXPECT_GT(server->outPacket->usedLength(), 0);
    server->root->appendChild(read);
}

// Bytes that move the UID counter back (a root's properties set it) make the
// next restored object's UID one that is taken: the packet is malformed, and
// the server, which executes no peer's packet here, carries on.
TEST(NetRole, ObjectsRestoredUnderATakenUIDMakeThePacketMalformed) {
    struct Case {
        const char* name;
        // Restored before the refused one: a first object, then a root
        // whose properties put the counter back on its UID.
        bool bRestoredFirst;
    };
    const Case cases[] = {{"the UID of an object the server holds", false},
                          {"the UID of an object restored from the same bytes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoneServer lone;
        GameServer* server = lone.server;
        ASSERT_TRUE(server->start());
        ProbeObject* held = new ProbeObject();
        server->registerObject(held, 0);
        server->root->appendChild(held);
        // Written with the UID bit and the counter the reading starts from
        // (the held object's UID when nothing is restored first).
        if (!c.bRestoredFirst) server->nextObjectUID = held->objectUID;
        const int32_t taken = server->nextObjectUID;
        LocalPacket out;
        out.bSerializeState = false;
        ProbeObject first;
        NetRootObject counterMover;
        ProbeObject refused;
        first.objectUID = refused.objectUID = 900;
        OqaBase* written[] = {&first, &counterMover, &refused};
        for (OqaBase* object : written)
            if (object != &first || c.bRestoredFirst) out.doPointer2(&object);
        first.objectUID = refused.objectUID = -1;
        LocalPacket in(0, 0);
        in.bSerializeState = false;
        out.appendTo(&in);
        in.rewindToRead();

        const size_t registered = server->objectMap.size();
        std::vector<OqaBase*> read;
        OqaBase* object = nullptr;
        while (in.doPointer2(&object)) read.push_back(object);
        EXPECT_TRUE(in.hasError());
        EXPECT_EQ(std::wstring(in.getErrorReason()), L"object cannot be registered");
        // The first object and the root were read; the refused one is gone.
        ASSERT_EQ(read.size(), c.bRestoredFirst ? 2u : 1u);
        const OqaBase* holder = c.bRestoredFirst ? read[0] : held;
        EXPECT_EQ(server->lookupObject(taken), holder);
        EXPECT_EQ(server->nextObjectUID, taken);
        EXPECT_EQ(server->objectMap.size(), registered + (c.bRestoredFirst ? 1u : 0u));
        for (OqaBase* made : read) server->root->appendChild(made);
    }
}

TEST(NetRole, HandlersAreHandedTheSenderOfThePacketTheyRunFor) {
    RolePair pair;
    SenderWatch* watch = addSenderWatch(pair);
    ASSERT_TRUE(pair.join());
    // A second client in the same process, with the same world.
    std::unique_ptr<GameClient> second(new GameClient(L"QV5demo", L"Guest2", 0, nullptr, 5.05));
    THEROLE = nullptr;
    {
        Packet state(PACKET_NETWORK, NetRole::OUTPACKETSIZE);
        pair.server->writeFullState(&state);
        ASSERT_TRUE(RolePair::deliver(state, second.get()));
    }
    EXPECT_FALSE(pair.server->isExecutingPacket());

    // Each client requests the call; its payload arrives from its own node.
    Node* first = RolePair::makeNode(pair.server, 0x11223344u, L"Guest", NetAddress(L"127.0.0.1", 2));
    Node* other = RolePair::makeNode(pair.server, 0xCAFEF00Du, L"Guest2", NetAddress(L"127.0.0.1", 3));
    struct Case {
        GameClient* client;
        const Node* node;
    };
    const Case cases[] = {{pair.client, first}, {second.get(), other}};
    for (const Case& c : cases) {
        RolePair::as(c.client, [&] {
            SenderRequestRPC(c.client->lookupObject(watch->objectUID)).call();
            EXPECT_FALSE(c.client->isExecutingPacket());
        });
        std::unique_ptr<Packet> payload = RolePair::copyForReading(*c.client->outPacket);
        c.client->clearOutgoing();
        payload->sender = const_cast<Node*>(c.node);
        pair.server->processPacket(payload.get());
        EXPECT_FALSE(payload->hasError());
        EXPECT_FALSE(pair.server->isExecutingPacket());
    }
    EXPECT_EQ(watch->seen, (std::vector<int64_t>{0x11223344, 0xCAFEF00D}));

    // A rejected packet: the request runs, then a call of an unknown class.
    RolePair::as(pair.client, [&] { SenderRequestRPC(pair.client->lookupObject(watch->objectUID)).call(); });
    uint8_t code = static_cast<uint8_t>(RoleCommand::RPC);
    uint32_t unknownClass = 100000;
    pair.client->outPacket->doBits(&code, 2);
    pair.client->outPacket->doUInt(&unknownClass);
    std::unique_ptr<Packet> rejected = RolePair::copyForReading(*pair.client->outPacket);
    pair.client->clearOutgoing();
    // The server drops (and deletes) the node that sent it.
    rejected->sender = first;
    pair.server->processPacket(rejected.get());
    EXPECT_TRUE(rejected->hasError());
    EXPECT_FALSE(pair.server->isExecutingPacket());
    ASSERT_EQ(watch->seen.size(), 3u);
    EXPECT_EQ(watch->seen[2], 0x11223344);

    // The server's own call, and the same call run by a client from the server's packet.
    RolePair::as(pair.server, [&] { SenderBroadcastRPC(watch).call(); });
    SenderWatch* twin = dynamic_cast<SenderWatch*>(pair.client->lookupObject(watch->objectUID));
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(pair.deliverToClient());
    EXPECT_EQ(watch->seen.back(), -1);
    EXPECT_EQ(twin->seen, (std::vector<int64_t>{-1}));
}

namespace {

// One record per rule a registry row can give.
constexpr int kRequest = RPC::RUNS_ON_SERVER | RPC::CALLABLE_FROM_CLIENT;
OQA_RPC(RuleServerOnlyRPC, SenderWatch, local_note, 0x5eed0a01, RPC::RUNS_ON_SERVER);
OQA_RPC(RuleOwnerOnlyRPC, SenderWatch, local_note, 0x5eed0a02, kRequest | RPC::OWNER_ONLY);
OQA_RPC(RulePlayersOnlyRPC, SenderWatch, local_note, 0x5eed0a03, kRequest | RPC::PLAYERS_ONLY);
OQA_RPC(RuleTwiceASecondRPC, SenderWatch, local_note, 0x5eed0a04, kRequest | RPC::perSecond(2));
OQA_RPC(RuleAnyClientRPC, SenderWatch, local_note, 0x5eed0a05, kRequest);
OQA_RPC(RuleClientsTwiceASecondRPC, SenderWatch, local_note, 0x5eed0a06, RPC::RUNS_ON_CLIENTS | RPC::perSecond(2));

}  // namespace

// A client's packets of five copies of a call, three packets in one second,
// from a node whose connection has no player and owns nothing: each rule of
// the call's registry row is kept once, by the role, with no check in the
// handler; a packet writes its line about the refused copies once and
// counts the rest.
TEST(NetRole, TheRulesOfACallAreItsRegistryRowsFlags) {
    struct Case {
        const char* name;
        std::function<void(NetRole*, SenderWatch*, Packet*)> write;
        int runs;
        // The line of each refused copy, and how many the three packets write.
        const char* line;
        int lines;
        // Lines each packet counts past those it writes.
        int countedEach;
    };
    auto writer = [](auto makeCall) {
        return [makeCall](NetRole* server, SenderWatch* watch, Packet* payload) {
            auto call = makeCall(watch);
            server->queueRPC(&call, payload);
        };
    };
    const Case cases[] = {
        {"clients may not make it", writer([](SenderWatch* w) { return RuleServerOnlyRPC(w); }), 0,
         "with the rest of its packet: clients may not request it.", 3, 0},
        {"owner only", writer([](SenderWatch* w) { return RuleOwnerOnlyRPC(w); }), 0,
         "local_note |   Ignored: connection 287454020 does not own the target.", 3, 4},
        {"players only", writer([](SenderWatch* w) { return RulePlayersOnlyRPC(w); }), 0,
         "local_note |   Request from a connection without a player dropped.", 3, 4},
        {"twice a second", writer([](SenderWatch* w) { return RuleTwiceASecondRPC(w); }), 2, "", 0, 0},
        {"any client", writer([](SenderWatch* w) { return RuleAnyClientRPC(w); }), 15, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RolePair::Options options;
        options.bLog = true;
        RolePair pair(options);
        SenderWatch* watch = addSenderWatch(pair);
        Node* node = RolePair::makeNode(pair.server, 0x11223344u, L"Guest", NetAddress(L"127.0.0.1", 2));
        for (int packet = 0; packet < 3; ++packet) {
            Packet written(PACKET_NETWORK, 4096);
            RolePair::as(pair.server, [&] {
                for (int copy = 0; copy < 5; ++copy) c.write(pair.server, watch, &written);
            });
            std::unique_ptr<Packet> payload = RolePair::copyForReading(written);
            payload->sender = node;
            payload->address = node->address;
            pair.server->processPacket(payload.get());
            EXPECT_FALSE(payload->hasError());
            EXPECT_NE(pair.server->findNodeByUID(0x11223344u), nullptr) << "the peer plays on";
        }
        EXPECT_EQ(watch->seen.size(), static_cast<size_t>(c.runs));
        const std::string log = pair.readLog();
        if (*c.line) {
            size_t lines = 0;
            for (size_t at = log.find(c.line); at != std::string::npos; at = log.find(c.line, at + 1)) ++lines;
            EXPECT_EQ(lines, static_cast<size_t>(c.lines)) << log;
        }
        const std::string counted = "more lines about the packet from 127.0.0.1:2.";
        const std::string countLine = "... and " + std::to_string(c.countedEach) + " " + counted;
        size_t countLines = 0;
        for (size_t at = log.find(countLine); at != std::string::npos; at = log.find(countLine, at + 1)) ++countLines;
        EXPECT_EQ(countLines, c.countedEach > 0 ? 3u : 0u) << log;
    }
}

// A hostile server's packets of five copies of a call whose row bounds it to
// two a second, three packets in one second: the client runs two, as a
// server runs a client's, and tells the thirteen others in one line.
TEST(NetRole, AServersCallsPastTheirRowsBoundAreDroppedOnTheClient) {
    RolePair::Options options;
    options.bLog = true;
    RolePair pair(options);
    SenderWatch* watch = addSenderWatch(pair);
    ASSERT_TRUE(pair.join());
    auto* twin = dynamic_cast<SenderWatch*>(pair.client->lookupObject(watch->objectUID));
    ASSERT_NE(twin, nullptr);
    Node* server = RolePair::makeNode(pair.client, 0x55667788u, L"Host", NetAddress(L"127.0.0.1", 1));
    for (int packet = 0; packet < 3; ++packet) {
        Packet written(PACKET_NETWORK, 4096);
        RolePair::as(pair.server, [&] {
            for (int copy = 0; copy < 5; ++copy) {
                RuleClientsTwiceASecondRPC call(watch);
                pair.server->queueRPC(&call, &written);
            }
        });
        std::unique_ptr<Packet> payload = RolePair::copyForReading(written);
        payload->sender = server;
        payload->address = server->address;
        pair.client->processPacket(payload.get());
        EXPECT_FALSE(payload->hasError());
    }
    EXPECT_EQ(twin->seen.size(), 2u);
    EXPECT_EQ(pair.client->exitReason, NetRole::EXIT_NONE);
    frame(pair.engine, pair.client, 0.05);
    EXPECT_NE(pair.readLog().find("WARNING: dropped 13 calls of the server (127.0.0.1:1) past what its records allow "
                                  "a second."),
              std::string::npos)
        << pair.readLog();
}
