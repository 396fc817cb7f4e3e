// What a peer's payloads may make this machine hold: every object made while
// a payload is executed counts against Oqa::maxPeerObjects until it goes, and
// a class may cap its registered instances. A server past either cap sends a
// malformed payload: the client ends its game; a client past it is dropped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/NetRootObjectRPCs.h"
#include "engine/net/Node.h"
#include "game/session/GameServer.h"
#include "support/DropCountingServer.h"
#include "support/ProbeObject.h"
#include "support/RolePair.h"

// Ten objects per spawn: the object and its nine parts.
class CapHeavyProbe : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Each part is an OqaBase of its own and counts against the object cap, though only the
    // enclosing probe is registered under a UID.
    OqaBase parts[9];
};
OQA_IMPLEMENT_CLASS(CapHeavyProbe, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(CapHeavyProbe))

// At most three registered at once, its subclass's instances included.
class CapLimitedProbe : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Registers a new instance with the current role (a client's request).
    void local_makeAnother();
};
OQA_IMPLEMENT_CLASS(CapLimitedProbe, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(CapLimitedProbe))
OQA_LIMIT_PEER_INSTANCES(CapLimitedProbe, 3);

// Sets no limit of its own; its instances use up the three places of CapLimitedProbe.
class CapLimitedChild : public CapLimitedProbe {
    OQA_DECLARE_CLASS();
};
OQA_IMPLEMENT_CLASS(CapLimitedChild, OQA_PARENT(CapLimitedProbe), OQA_LINK_FACTORY(CapLimitedChild))

OQA_RPC(CapMakeAnotherRPC, CapLimitedProbe, local_makeAnother, 0x5eed0301,
        RPC::RUNS_ON_SERVER | RPC::CALLABLE_FROM_CLIENT);

namespace {
void registerCapLimitedProbe() {
    auto* made = new CapLimitedProbe();
    // A refused object still belongs to the caller and must be deleted here. An accepted one is
    // left to the role.
    if (!NetRole::getCurrent()->registerObject(made, 0)) delete made;
}
}  // namespace

// Runs while the server executes the client's request, so the new probe is registered with the
// role that is current at that moment.
void CapLimitedProbe::local_makeAnother() { registerCapLimitedProbe(); }

namespace {

// Role commands written by hand, as a hostile peer would.
struct CapWriter {
    // Every helper appends to this one packet, and the receiver works through the commands in the
    // order they were written.
    Packet packet{PACKET_NETWORK};

    void code(RoleCommand c) {
        uint8_t bits = static_cast<uint8_t>(c);
        // A command code takes two bits, so only the values 0 to 3 fit.
        packet.doBits(&bits, 2);
    }
    void spawn(RuntimeClass* record, uint32_t uid, bool bNamed = false) {
        // The order of code, class and UID is the wire layout; changing it would make the receiver
        // read the wrong fields.
        code(bNamed ? RoleCommand::SPAWNNAMED : RoleCommand::SPAWNOBJ);
        packet.doClassID(&record);
        packet.doUInt(&uid);
    }
    // count spawns with the UIDs the receiver hands out from next on.
    void spawnMany(RuntimeClass* record, int32_t next, int count) {
        // With next = 40 and count = 3 this writes 40, 41 and 42. The caller must read next from
        // the receiver before delivery, as spawning moves it on.
        for (int i = 0; i < count; ++i) spawn(record, static_cast<uint32_t>(next + i));
    }
    void netDelete(OqaBase* root, OqaBase* object) {
        code(RoleCommand::RPC);
        // doClassID takes the address of a pointer, hence the local variable instead of the
        // record's own address.
        RuntimeClass* record = &NetDeleteRPC::classRecord;
        packet.doClassID(&record);
        // The root must really be a NetRootObject, as the cast is unchecked.
        NetDeleteRPC call(static_cast<NetRootObject*>(root), object);
        call.netSerialize(packet);
    }
    void call(RPC& record, OqaBase* target) {
        code(RoleCommand::RPC);
        RuntimeClass* type = record.getRuntimeClass();
        packet.doClassID(&type);
        // The target has to be set before the call is serialized.
        record.target = target;
        record.netSerialize(packet);
    }
};

// A joined pair with a log and the given object cap.
struct CapSession {
    RolePair pair;

    explicit CapSession(int cap) : pair(DropCountingServer::loggedPairOptions()) {
        // The cap is in place before the join, so objects that peer payloads create while joining
        // are already held to it.
        pair.engine.maxPeerObjects = cap;
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(pair.join());
    }
    GameClient* client() { return pair.client; }
    bool logHas(const std::string& text) const { return pair.readLog().find(text) != std::string::npos; }
    // The role's registered objects that are a T.
    template <class T>
    static int countOf(const NetRole* role) {
        int n = 0;
        // The cast also accepts subclasses of T. Parts are not in the map, so a CapHeavyProbe
        // counts once here but ten times against the cap.
        for (const auto& entry : role->objectMap)
            if (dynamic_cast<T*>(entry.second)) ++n;
        return n;
    }
};

// The reason follows with its own full stop, then the closing bracket and another stop, which is
// why the expected texts end in ".).".
const char* const kLeaving = "Leaving the game: malformed packet from the server (";

}  // namespace

TEST(PeerObjectCap, PartsOfSpawnedObjectsCountAgainstTheCap) {
    CapSession session(1000);
    CapWriter writer;
    // 200 spawns of ten objects would make 2000, twice the cap, so the payload has to fail
    // partway.
    writer.spawnMany(&CapHeavyProbe::classRecord, session.client()->nextObjectUID, 200);
    EXPECT_FALSE(RolePair::deliver(writer.packet, session.client()));
    EXPECT_EQ(session.client()->exitReason, NetRole::EXIT_MALFORMED);
    EXPECT_TRUE(session.logHas(std::string(kLeaving) + "More than 1000 objects.).")) << session.pair.readLog();
    // Filled to within one spawn, never past the cap.
    EXPECT_LE(session.client()->getPacketObjectCount(), 1000);
    EXPECT_GT(session.client()->getPacketObjectCount(), 990);
    // The joined session's own objects use part of the 1000, so fewer than 100 probes of ten fit.
    EXPECT_LT(CapSession::countOf<CapHeavyProbe>(session.client()), 100);
    // Once full, the next payload is refused before it makes anything.
    const int heavies = CapSession::countOf<CapHeavyProbe>(session.client());
    CapWriter more;
    more.spawnMany(&CapHeavyProbe::classRecord, session.client()->nextObjectUID, 1);
    EXPECT_FALSE(RolePair::deliver(more.packet, session.client()));
    EXPECT_EQ(CapSession::countOf<CapHeavyProbe>(session.client()), heavies);
}

TEST(PeerObjectCap, ObjectsThatGoGiveBackTheirShare) {
    CapSession session(1000);
    // Joining leaves some objects counted already, so the test measures changes from this base
    // instead of absolute numbers.
    const int64_t idle = session.client()->getPacketObjectCount();
    // One round of 603 objects fits under 1000, but two would need 1206. The second round
    // therefore succeeds only if the deletes gave their share back.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int32_t first = session.client()->nextObjectUID;
        CapWriter spawns;
        spawns.spawnMany(&CapHeavyProbe::classRecord, first, 60);
        // The heavy probes use the UIDs first to first + 59, so these start at first + 60. Three
        // is exactly the class limit, so each round also needs the class places of the round
        // before. In total 60 * 10 + 3 = 603.
        spawns.spawnMany(&CapLimitedProbe::classRecord, first + 60, 3);
        ASSERT_TRUE(RolePair::deliver(spawns.packet, session.client())) << session.pair.readLog();
        EXPECT_EQ(session.client()->getPacketObjectCount(), idle + 603);
        CapWriter deletes;
        // The deletes can be written only after the spawns were delivered, because lookupObject()
        // has to find the 63 objects on the client.
        for (int32_t uid = first; uid < first + 63; ++uid)
            deletes.netDelete(session.client()->root, session.client()->lookupObject(uid));
        ASSERT_TRUE(RolePair::deliver(deletes.packet, session.client())) << session.pair.readLog();
        EXPECT_EQ(session.client()->getPacketObjectCount(), idle);
    }
    EXPECT_EQ(session.client()->exitReason, NetRole::EXIT_NONE);
}

TEST(PeerObjectCap, ClassLimitCountsTheClassAndItsSubclasses) {
    // build() writes a payload that asks for more than three instances; the loop below delivers it
    // and expects the same outcome for every case.
    struct Case {
        const char* name;
        std::function<void(CapWriter&, GameClient*)> build;
    };
    const Case cases[] = {
        {"spawns of the class",
         [](CapWriter& w, GameClient* c) { w.spawnMany(&CapLimitedProbe::classRecord, c->nextObjectUID, 5); }},
        {"spawns of the class and its subclass",
         [](CapWriter& w, GameClient* c) {
             // Two of the subclass and two of the class make four: each kind alone is within
             // three, and only the joint count refuses the last.
             w.spawnMany(&CapLimitedChild::classRecord, c->nextObjectUID, 2);
             w.spawnMany(&CapLimitedProbe::classRecord, c->nextObjectUID + 2, 2);
         }},
        {"named spawns",
         [](CapWriter& w, GameClient*) {
             // Named spawns carry UIDs chosen by the sender, so the client's next UID plays no
             // part here.
             for (uint32_t uid = 5000; uid < 5005; ++uid) w.spawn(&CapLimitedChild::classRecord, uid, true);
         }},
        {"instances a remote call's handler registers",
         [](CapWriter& w, GameClient* c) {
             CapWriter first;
             // Read before the delivery, since the spawn uses up this UID. The probe needs a
             // payload of its own because the calls below look it up on the client while they are
             // being written.
             const int32_t uid = c->nextObjectUID;
             first.spawn(&ProbeObject::classRecord, static_cast<uint32_t>(uid));
             EXPECT_TRUE(RolePair::deliver(first.packet, c));
             // The hook runs for every call the client executes, so the first three calls register
             // a probe each and the fourth passes the limit.
             ProbeObject::handlerHook = [](ProbeObject*, int, int32_t) { registerCapLimitedProbe(); };
             for (int i = 0; i < 5; ++i) {
                 ProbeRPC2 call;
                 call.tag = i;
                 w.call(call, c->lookupObject(uid));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object cap is far above what these payloads make, so only the class limit can refuse
        // them.
        CapSession session(50000);
        CapWriter writer;
        c.build(writer, session.client());
        EXPECT_FALSE(RolePair::deliver(writer.packet, session.client()));
        // The hook is static and would otherwise stay active for later cases and tests.
        ProbeObject::handlerHook = nullptr;
        EXPECT_EQ(session.client()->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_TRUE(session.logHas(std::string(kLeaving) + "Too many objects of class CapLimitedProbe (at most 3).)."))
            << session.pair.readLog();
        // The three instances made before the refusal stay registered; a failed payload is not
        // rolled back.
        EXPECT_EQ(CapSession::countOf<CapLimitedProbe>(session.client()), 3);
    }
}

// A client's request whose handler would pass a class limit on the server.
TEST(PeerObjectCap, ServerDropsTheClientWhoseRequestPassesAClassLimit) {
    CapSession session(50000);
    GameServer* server = session.pair.server;
    // This object takes the first of the three places, which leaves room for two requests.
    CapLimitedProbe* target = new CapLimitedProbe();
    // Registering and attaching are done in the server's role, since the object is to be the
    // server's.
    RolePair::as(server, [&] {
        server->registerObject(target, 0);
        server->root->addChild(target);
    });
    ASSERT_TRUE(session.pair.deliverToClient());
    CapWriter writer;
    // Requests one and two bring the count to three, and the third is refused. The fourth shows
    // that what follows in the payload adds nothing.
    for (int i = 0; i < 4; ++i) {
        CapMakeAnotherRPC request;
        writer.call(request, target);
    }
    EXPECT_FALSE(RolePair::deliver(writer.packet, server));
    // One payload leads to exactly one disconnect, even with a request left over.
    EXPECT_EQ(DropCountingServer::of(session.pair)->disconnects, 1);
    EXPECT_TRUE(session.logHas("Dropping the client at 0.0.0.0:0: malformed packet (Too many objects of class "
                               "CapLimitedProbe (at most 3).)."))
        << session.pair.readLog();
    // The target and the two probes from the accepted requests.
    EXPECT_EQ(CapSession::countOf<CapLimitedProbe>(server), 3);
}
