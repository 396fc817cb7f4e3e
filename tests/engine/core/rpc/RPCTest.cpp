#include "engine/core/rpc/RPC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/NetRootObjectRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "support/ExpectFatal.h"
#include "support/ProbeObject.h"
#include "support/RolePair.h"

namespace {

// A probe registered on each side, with nothing queued and no run noted.
struct Probes {
    RolePair& pair;
    ProbeObject* onServer = new ProbeObject();
    ProbeObject* onClient = new ProbeObject();

    explicit Probes(RolePair& p) : pair(p) {
        RolePair::as(pair.server, [&] {
            pair.server->registerObject(onServer, 0);
            pair.server->root->appendChild(onServer);
        });
        RolePair::as(pair.client, [&] { pair.client->registerObject(onClient, 0); });
        pair.server->clearOutgoing();
        pair.client->clearOutgoing();
    }
};

// A probe the server made and sent to the joined client: the client's copy
// is the one the server's packets name.
struct SharedProbe {
    ProbeObject* onServer = new ProbeObject();
    ProbeObject* onClient = nullptr;

    explicit SharedProbe(RolePair& pair) {
        pair.server->clearOutgoing();
        RolePair::as(pair.server, [&] {
            pair.server->registerObject(onServer, 0);
            pair.server->root->addChild(onServer);
        });
        if (pair.deliverToClient()) onClient = static_cast<ProbeObject*>(pair.client->lookupObject(onServer->objectUID));
    }
};

enum CallContext {
    OUTSIDE,       // the role's own code
    SHARED,        // code every peer runs (both flags set)
    SERVER_BLOCK,  // a server-only block inside shared code
    CLIENT_BLOCK,  // a client-only block inside shared code
};

// Makes the call in the context; the flags the role has at the call.
void callIn(NetRole* role, CallContext context, ProbeObject* probe, int mode) {
    RolePair::as(role, [&] {
        role->bExecutesOnServer = role->bExecutesOnClient = context != OUTSIDE;
        if (context == SERVER_BLOCK)
            serverOnly([&] { probe->probe(mode, 1); });
        else if (context == CLIENT_BLOCK)
            clientOnly([&] { probe->probe(mode, 1); });
        else
            probe->probe(mode, 1);
        // The blocks and the execution leave the flags as they found them.
        EXPECT_EQ(role->bExecutesOnServer, context != OUTSIDE);
        EXPECT_EQ(role->bExecutesOnClient, context != OUTSIDE);
        role->bExecutesOnServer = role->bExecutesOnClient = false;
    });
}

}  // namespace

TEST(RPC, RoutingTable) {
    struct Case {
        bool bServer;
        int mode;
        CallContext context;
        bool bSent;
        bool bRan;
        bool bRunOnServer;  // the flags while the handler ran
        bool bRunOnClient;
    };
    const Case cases[] = {
        // Server: mode 2 is sent unless the clients already run the code, and never runs here.
        {true, 2, OUTSIDE, true, false, false, false},
        {true, 2, SHARED, false, false, false, false},
        {true, 2, SERVER_BLOCK, true, false, false, false},
        // Mode 3 runs here with both flags; the server-only block makes it travel again.
        {true, 3, OUTSIDE, true, true, true, true},
        {true, 3, SHARED, false, true, true, true},
        {true, 3, SERVER_BLOCK, true, true, true, true},
        // Mode 5 runs on the server once and never travels.
        {true, 5, OUTSIDE, false, true, true, false},
        {true, 5, SHARED, false, true, true, false},
        {true, 5, SERVER_BLOCK, false, true, true, false},
        // Client: mode 2 runs by itself.
        {false, 2, OUTSIDE, false, true, false, true},
        {false, 2, SHARED, false, true, false, true},
        {false, 2, CLIENT_BLOCK, false, true, false, true},
        // Mode 3 inside shared code runs here and is not sent.
        {false, 3, SHARED, false, true, true, true},
        // Mode 5 goes to the server unless the code runs there already.
        {false, 5, OUTSIDE, true, false, false, false},
        {false, 5, SHARED, false, false, false, false},
        {false, 5, CLIENT_BLOCK, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bServer ? "server" : "client") << " mode " << c.mode << " context "
                                        << c.context);
        RolePair pair;
        Probes probes(pair);
        NetRole* role = c.bServer ? static_cast<NetRole*>(pair.server) : pair.client;
        ProbeObject* probe = c.bServer ? probes.onServer : probes.onClient;
        callIn(role, c.context, probe, c.mode);
        EXPECT_EQ(role->outPacket->usedLength() > 0, c.bSent);
        ASSERT_EQ(probe->runs.size(), c.bRan ? 1u : 0u);
        if (c.bRan) {
            EXPECT_EQ(probe->runs[0].bExecutesOnServer, c.bRunOnServer);
            EXPECT_EQ(probe->runs[0].bExecutesOnClient, c.bRunOnClient);
        }
    }
}

TEST(RPC, ClientCallingServerCodeOutsideSharedCodeIsFatal) {
    struct Case {
        CallContext context;
    };
    const Case cases[] = {{OUTSIDE}, {CLIENT_BLOCK}};
    for (const Case& c : cases) {
        RolePair pair;
        Probes probes(pair);
        EXPECT_FATAL(callIn(pair.client, c.context, probes.onClient, 3),
                     regexLiteral("Can't call 'ProbeObject::ProbeRPC3' client-side."));
    }
}

// A server's packet whose clients-only call leads the client to a call only
// the server may make: the packet is refused with the reason in the log and
// the client leaves the game; nothing is fatal and nothing runs or travels.
TEST(RPC, AServersPacketLeadingToServerCallsClientSideIsRefused) {
    RolePair::Options options;
    options.bLog = true;
    RolePair pair(options);
    ASSERT_TRUE(pair.join());
    SharedProbe shared(pair);
    ProbeObject* onServer = shared.onServer;
    ProbeObject* onClient = shared.onClient;
    ASSERT_NE(onClient, nullptr);
    ProbeObject::handlerHook = [](ProbeObject* self, int mode, int32_t tag) {
        if (mode == 2 && tag == 7) self->probe(3, 8);
    };
    RolePair::as(pair.server, [&] { onServer->probe(2, 7); });
    EXPECT_FALSE(pair.deliverToClient());
    ProbeObject::handlerHook = nullptr;
    ASSERT_EQ(onClient->runs.size(), 1u);
    EXPECT_EQ(onClient->runs[0].tag, 7);
    EXPECT_EQ(pair.client->outPacket->usedLength(), 0);
    EXPECT_EQ(pair.client->exitReason, NetRole::EXIT_MALFORMED);
    const std::string log = pair.readLog();
    EXPECT_NE(log.find("it led to the server's call 'ProbeObject::ProbeRPC3' client-side"), std::string::npos) << log;
    // The program's own code still stops there.
    EXPECT_FATAL(RolePair::as(pair.client, [&] { onClient->probe(3, 9); }),
                 regexLiteral("Can't call 'ProbeObject::ProbeRPC3' client-side."));
}

TEST(RPC, ClientSetStateErrorNamesTheTargetAndTheRecord) {
    RolePair pair;
    Probes probes(pair);
    EXPECT_FATAL(RolePair::as(pair.client, [&] { probes.onClient->setState(3); }),
                 regexLiteral("Can't call 'ProbeObject::_21ae2a05' client-side."));
}

TEST(RPC, ReceivedCallsRunWhereTheirModeSays) {
    // Each call made outside shared code on one side, delivered to the other.
    struct Case {
        bool bFromServer;
        int mode;
        size_t serverRuns;
        size_t clientRuns;
    };
    const Case cases[] = {
        {true, 2, 0, 1},   // clients only
        {true, 3, 1, 1},   // everywhere, both flags on both sides
        {false, 5, 1, 0},  // requested by the client, run by the server only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RolePair pair;
        ASSERT_TRUE(pair.join());
        SharedProbe shared(pair);
        ProbeObject* onServer = shared.onServer;
        ProbeObject* onClient = shared.onClient;
        ASSERT_NE(onClient, nullptr);

        if (c.bFromServer) {
            RolePair::as(pair.server, [&] { onServer->probe(c.mode, 7); });
            ASSERT_TRUE(pair.deliverToClient());
        } else {
            RolePair::as(pair.client, [&] { onClient->probe(c.mode, 7); });
            ASSERT_TRUE(pair.deliverToServer());
            // The server never passes a mode-5 call on.
            EXPECT_EQ(pair.server->outPacket->usedLength(), 0);
        }
        ASSERT_EQ(onServer->runs.size(), c.serverRuns);
        ASSERT_EQ(onClient->runs.size(), c.clientRuns);
        for (const ProbeObject::Run& run : onServer->runs) {
            EXPECT_TRUE(run.bExecutesOnServer);
            EXPECT_EQ(run.bExecutesOnClient, c.mode == 3);
            EXPECT_EQ(run.tag, 7);
        }
        for (const ProbeObject::Run& run : onClient->runs) {
            EXPECT_EQ(run.bExecutesOnServer, c.mode == 3);
            EXPECT_TRUE(run.bExecutesOnClient);
        }
        EXPECT_FALSE(pair.server->bExecutesOnServer || pair.server->bExecutesOnClient);
        EXPECT_FALSE(pair.client->bExecutesOnServer || pair.client->bExecutesOnClient);
    }
}

TEST(RPC, FlagsAreRestoredAfterNestedExecutions) {
    RolePair pair;
    Probes probes(pair);
    // The outer mode-3 handler makes a nested mode-3 call, a mode-5 call and,
    // in a server-only block, another mode-3 call; after each the flags are
    // those of the outer handler again.
    std::vector<std::pair<bool, bool>> seen;
    ProbeObject::handlerHook = [&](ProbeObject* self, int mode, int32_t tag) {
        NetRole* role = NetRole::getCurrent();
        if (tag != 1) return;
        self->probe(3, 2);
        seen.emplace_back(role->bExecutesOnServer, role->bExecutesOnClient);
        self->probe(5, 2);
        seen.emplace_back(role->bExecutesOnServer, role->bExecutesOnClient);
        serverOnly([&] {
            self->probe(3, 2);
            seen.emplace_back(role->bExecutesOnServer, role->bExecutesOnClient);
        });
        seen.emplace_back(role->bExecutesOnServer, role->bExecutesOnClient);
        (void)mode;
    };
    RolePair::as(pair.server, [&] { probes.onServer->probe(3, 1); });
    ProbeObject::handlerHook = nullptr;

    const std::vector<std::pair<bool, bool>> expected = {{true, true}, {true, true}, {true, false}, {true, true}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(pair.server->bExecutesOnServer);
    EXPECT_FALSE(pair.server->bExecutesOnClient);
    // Outer call, nested 3 (runs everywhere, not sent), 5 (server only), and
    // the block's 3 (sent, runs here with both flags).
    ASSERT_EQ(probes.onServer->runs.size(), 4u);
    EXPECT_TRUE(probes.onServer->runs[1].bExecutesOnClient);
    EXPECT_FALSE(probes.onServer->runs[2].bExecutesOnClient);
    EXPECT_TRUE(probes.onServer->runs[3].bExecutesOnClient);
}

TEST(RPC, OnlyTheServerOnlyBlockCallTravelsFromSharedCode) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    SharedProbe shared(pair);
    ProbeObject* onServer = shared.onServer;
    ProbeObject* onClient = shared.onClient;
    ASSERT_NE(onClient, nullptr);

    // A mode-3 handler that every peer runs makes one call inside and one
    // outside a server-only block. The block runs on the server only and its
    // call travels; the other call runs on each peer by itself.
    ProbeObject::handlerHook = [&](ProbeObject* self, int, int32_t tag) {
        if (tag != 1) return;
        serverOnly([&] { self->probe(3, 10); });
        self->probe(3, 11);
    };
    RolePair::as(pair.server, [&] { onServer->probe(3, 1); });
    ASSERT_TRUE(pair.deliverToClient());
    ProbeObject::handlerHook = nullptr;

    auto tags = [](const ProbeObject* probe) {
        std::vector<int32_t> out;
        for (const ProbeObject::Run& run : probe->runs) out.push_back(run.tag);
        return out;
    };
    EXPECT_EQ(tags(onServer), (std::vector<int32_t>{1, 10, 11}));
    EXPECT_EQ(tags(onClient), (std::vector<int32_t>{1, 11, 10}));
    for (const ProbeObject* probe : {onServer, onClient})
        for (const ProbeObject::Run& run : probe->runs) {
            EXPECT_TRUE(run.bExecutesOnServer);
            EXPECT_TRUE(run.bExecutesOnClient);
        }
}

TEST(RPC, CallWithoutRoleExecutesAtOnce) {
    Oqa engine{Oqa::BareTag{}};
    ProbeObject probe;
    probe.probe(5, 4);
    ASSERT_EQ(probe.runs.size(), 1u);
    EXPECT_EQ(probe.runs[0].tag, 4);
    EXPECT_FALSE(probe.runs[0].bServer);
}

TEST(RPC, RecordClassesAreRegisteredWithTheirFlags) {
    struct Case {
        const wchar_t* name;
        uint32_t classID;
        RuntimeClass* parent;
        int flags;
    };
    const Case cases[] = {
        {L"RPC", 0x00016765, nullptr, 0},
        {L"_ae3f6255", 0xae3f6255, &RPC::classRecord, 3},
        {L"_02468b57", 0x02468b57, &RPC::classRecord, 3},
        {L"_98af025c", 0x98af025c, &RPC::classRecord, 3},
        {L"_67719ab0", 0x67719ab0, &RPC::classRecord, 3},
        {L"_9a4605a1", 0x9a4605a1, &RPC::classRecord, 3},
        {L"_21ae2a05", 0x21ae2a05, &RPC::classRecord, 3},
        {L"_7b13321b", 0x7b13321b, &RPC::classRecord, 3},
        {L"_4472ef3a", 0x4472ef3a, &RPC::classRecord, 3},
        {L"_cfad751b", 0xcfad751b, &RPC::classRecord, 3},
    };
    for (const Case& c : cases) {
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(c.classID);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, c.name);
        EXPECT_EQ(record->parentClass, c.parent);
        RPC* call = static_cast<RPC*>(record->createObject());
        EXPECT_EQ(call->getRuntimeClass(), record);
        const int flags = (call->bRunsOnServer ? 1 : 0) | (call->bRunsOnClients ? 2 : 0) |
                          (call->bCallableFromClient ? 4 : 0);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(call->target, nullptr);
        delete call;
    }
    RuntimeClass* root = RuntimeClassManager::getInstance()->findClass(0x04790976);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, L"_04790976");
    EXPECT_EQ(root->parentClass, &OqaBase::classRecord);
}

TEST(RPC, WireFormIsTargetThenArguments) {
    RolePair pair;
    Probes probes(pair);
    ProbeObject* target = probes.onServer;
    ProbeObject* other = new ProbeObject();
    RolePair::as(pair.server, [&] { pair.server->registerObject(other, 0); });

    // Each record, then the same bytes written by hand.
    struct Case {
        const char* name;
        std::function<void(Packet&)> writeRecord;
        std::function<void(Packet&)> writeArguments;
    };
    auto put = [](auto record) { return [record](Packet& p) mutable { record.netSerialize(p); }; };
    const Case cases[] = {
        {"SetState", put(SetStateRPC(target, -5)), [](Packet& p) { int32_t s = -5; p.doInt(&s); }},
        {"GotoState", put(GotoStateRPC(target, 4, 1.5)),
         [](Packet& p) {
             int32_t s = 4;
             double d = 1.5;
             p.doInt(&s);
             p.doHalfDouble(&d);
         }},
        {"AddChild", put(AddChildRPC(target, other)),
         [&](Packet& p) {
             OqaBase* o = other;
             p.doPointer2(&o);
         }},
        {"DeleteChildren", put(DeleteChildrenRPC(target)), [](Packet&) {}},
        {"Seed", put(RandomSeedRPC(target, 0x01020304u)),
         [](Packet& p) {
             uint8_t raw[4] = {4, 3, 2, 1};
             p.doBytes(raw, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packet actual(PACKET_NETWORK), expected(PACKET_NETWORK);
        c.writeRecord(actual);
        OqaBase* t = target;
        expected.doPointer2(&t);
        c.writeArguments(expected);
        ASSERT_EQ(actual.usedLength(), expected.usedLength());
        EXPECT_EQ(std::string(reinterpret_cast<char*>(actual.buffer), actual.usedLength()),
                  std::string(reinterpret_cast<char*>(expected.buffer), expected.usedLength()));
    }
}
