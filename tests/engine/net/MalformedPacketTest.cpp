// Payloads from peers are outside input: whatever they hold, the program goes
// on. A client that receives a malformed payload ends its game; a server
// drops the client that sent it; both log why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBasePointer.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/language/Language.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/NetRootObjectRPCs.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "support/ChildProcess.h"
#include "support/DropCountingServer.h"
#include "support/ProbeObject.h"
#include "support/RolePair.h"

// A call with a 4-byte float argument, which a client may request.
class RawFloatRPC : public RPC {
    OQA_DECLARE_CLASS();

public:
    // Serialized through the address handed over in addArgumentsTo, so the value a test sets here
    // is exactly the one that goes into the packet.
    float speed = 0;
    // Static because the receiver executes an instance of its own, not the one the test filled in.
    // It outlives a session, so the float test sets it back to 0 before each delivery.
    static int runs;
    // Both flags matter: the same call is delivered to the client and to the server, and without
    // CALLABLE_FROM_CLIENT the server would drop it as a forbidden request instead of getting to
    // judge its float.
    RawFloatRPC() : RPC(RUNS_EVERYWHERE | CALLABLE_FROM_CLIENT) {}
    void addArgumentsTo(PropertyContainer* container) override {
        container->appendChild(new PropertyFloat(L"", 0, &speed));
    }
    // Does nothing but count, so a count of 0 shows that the receiver refused the call before
    // running it.
    void execute() override { ++runs; }
    RuntimeClass* getTargetClass() const override { return &ProbeObject::classRecord; }
};
int RawFloatRPC::runs = 0;
OQA_IMPLEMENT_HASHED_CLASS(RawFloatRPC, 0x5eed0201, OQA_PARENT(RPC), OQA_RPC_FACTORY(RawFloatRPC))

namespace {

// Writes role commands by hand.
struct Craft {
    // Commands are appended to this one packet in the order the builder methods are called, so a
    // case can put a good command before or after a bad one.
    Packet packet{PACKET_NETWORK};

    // A command takes 2 bits, which is enough for the four used here: SPAWNOBJ, SPAWNNAMED,
    // COPYOBJ and RPC.
    Craft& code(RoleCommand c) {
        uint8_t bits = static_cast<uint8_t>(c);
        packet.doBits(&bits, 2);
        return *this;
    }
    // Writes a class the way a real sender does. A case that needs a class index without a record
    // writes an unsignedInt in this place instead.
    Craft& type(RuntimeClass* record) {
        packet.doClassID(&record);
        return *this;
    }
    // Used for UIDs and object references, with 0 for no object. Nothing checks the value, which
    // lets a case name objects that neither side has.
    Craft& unsignedInt(uint32_t value) {
        packet.doUInt(&value);
        return *this;
    }
    Craft& signedInt(int32_t value) {
        packet.doInt(&value);
        return *this;
    }
    // In a COPYOBJ this follows the object's UID. True announces a list of child UIDs that ends
    // with 0; false means no list, and the object's own state follows directly.
    Craft& flag(bool value) {
        packet.doBool(&value);
        return *this;
    }
    // addChild and netDelete as their sender would write them.
    Craft& addChild(OqaBase* parent, OqaBase* child) {
        // Command and class go first because netSerialize adds only the body of the call, here the
        // UID of the parent and then that of the child.
        code(RoleCommand::RPC).type(&AddChildRPC::classRecord);
        AddChildRPC call(parent, child);
        call.netSerialize(packet);
        return *this;
    }
    Craft& netDelete(OqaBase* root, OqaBase* object) {
        code(RoleCommand::RPC).type(&NetDeleteRPC::classRecord);
        // The cast is unchecked, so the caller has to pass a real root object. The server's own
        // objects can be passed even for a packet meant for the client: references travel as UIDs,
        // which name the twins there.
        NetDeleteRPC call(static_cast<NetRootObject*>(root), object);
        call.netSerialize(packet);
        return *this;
    }
    // `count` spawns of the class, with the UIDs the receiver hands out next.
    std::vector<int32_t> spawn(RuntimeClass* record, int32_t nextUID, int count) {
        std::vector<int32_t> uids;
        for (int i = 0; i < count; ++i) {
            // A receiver takes a SPAWNOBJ only if its UID is the next one it would hand out
            // itself, so the UIDs must be consecutive: with nextUID 300 and count 3 they are 300,
            // 301 and 302.
            code(RoleCommand::SPAWNOBJ).type(record).unsignedInt(static_cast<uint32_t>(nextUID + i));
            uids.push_back(nextUID + i);
        }
        return uids;
    }
    // A ProbeRPC3 as its sender would write it, whatever the classes.
    Craft& probeCall(OqaBase* target, OqaBase* other) {
        code(RoleCommand::RPC).type(&ProbeRPC3::classRecord);
        ProbeRPC3 call;
        // Target and argument are set without regard to their class, so the same helper writes the
        // valid call and those with a wrong target or argument.
        call.target = target;
        call.other = other;
        call.tag = 5;
        call.netSerialize(packet);
        return *this;
    }
};

// A joined pair with one probe on both sides, a log, and a server that
// counts the clients it drops.
struct Session {
    RolePair pair;
    // Owned by the server's root once joined; none without a join.
    ProbeObject* probe = nullptr;

    // Without a join the client has no root and probe stays null. Cases that send the root
    // themselves need this, and they must not call twin().
    explicit Session(bool bJoin = true) : pair(DropCountingServer::loggedPairOptions()) {
        if (!bJoin) return;
        // EXPECT rather than ASSERT, since the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(pair.join());
        probe = new ProbeObject();
        // A value other than the 7 that the crafted state copies carry, so a copy that was wrongly
        // applied shows up.
        probe->value = 42;
        // The server has to be the current role here. Registration comes first because it gives
        // the probe its UID (0 asks for the next free one), which the tree change and the state
        // copy then refer to.
        RolePair::as(pair.server, [&] {
            pair.server->registerObject(probe, 0);
            pair.server->root->addChild(probe);
            pair.server->sendCopyObject(probe);
        });
        // Only after this delivery does the client have its twin of the probe and a next UID that
        // takes the new object into account.
        EXPECT_TRUE(pair.deliverToClient());
    }
    DropCountingServer* server() { return DropCountingServer::of(pair); }
    // Looks the object up by UID on each call instead of keeping a pointer, so it yields null once
    // the client has deleted its copy. It reads the UID from the server's probe, which must exist.
    ProbeObject* twin() { return dynamic_cast<ProbeObject*>(pair.client->lookupObject(probe->objectUID)); }
    bool logHas(const std::string& text) { return pair.readLog().find(text) != std::string::npos; }
};

}  // namespace

// Each case builds one bad packet and delivers it to the client of a fresh session. Delivery must
// fail, the exit reason and the log must say why, and the client's objects must be as they were
// before.
TEST(MalformedPacket, ClientEndsItsGameAndGoesOn) {
    struct Case {
        const char* name;
        // Receives the session because UIDs such as the client's next one are known only once the
        // pair has joined.
        std::function<void(Craft&, Session&)> build;
        // Bytes handed over; negative: all.
        int32_t length;
        // Searched for as a substring, so an entry may leave out the parts of a message that vary,
        // such as UIDs.
        std::string reason;
        bool bJoin = true;
    };
    const Case cases[] = {
        {"short spawn",
         [](Craft& c, Session&) { c.code(RoleCommand::SPAWNOBJ).type(&ProbeObject::classRecord); }, -1,
         "packet too short"},
        {"class index past the registry",
         [](Craft& c, Session& s) {
             // The number 100000 stands where the class index belongs. The UID after it is the
             // expected one, which leaves the class as the only thing wrong.
             c.code(RoleCommand::SPAWNOBJ).unsignedInt(100000).unsignedInt(s.pair.client->nextObjectUID);
         },
         -1, "unknown class"},
        {"spawn of a class without factory",
         [](Craft& c, Session& s) {
             c.code(RoleCommand::SPAWNOBJ).type(&PropertyInt::classRecord).unsignedInt(s.pair.client->nextObjectUID);
         },
         -1, "Class PropertyInt cannot be spawned."},
        {"spawn of a remote-call class",
         [](Craft& c, Session& s) {
             // The log shows SetStateRPC under its registered name, _21ae2a05.
             c.code(RoleCommand::SPAWNOBJ).type(&SetStateRPC::classRecord).unsignedInt(s.pair.client->nextObjectUID);
         },
         -1, "Class _21ae2a05 cannot be spawned."},
        {"spawn out of step",
         [](Craft& c, Session& s) {
             // Were the client's next UID 301, this would send 306. The expected text stops before
             // the numbers, as they depend on the session.
             c.code(RoleCommand::SPAWNOBJ).type(&ProbeObject::classRecord).unsignedInt(s.pair.client->nextObjectUID + 5);
         },
         -1, "Object ProbeObject ID should be"},
        {"UID named twice",
         [](Craft& c, Session& s) {
             // SPAWNNAMED carries a UID of the sender's choice instead of the next one in step, so
             // it can name one that is already taken.
             c.code(RoleCommand::SPAWNNAMED).type(&ProbeObject::classRecord).unsignedInt(s.probe->objectUID);
         },
         -1, "is registered twice.)."},
        {"UID 0 named",
         [](Craft& c, Session&) { c.code(RoleCommand::SPAWNNAMED).type(&ProbeObject::classRecord).unsignedInt(0); },
         -1, "Object ProbeObject has the UID 0."},
        {"root of the wrong class",
         [](Craft& c, Session&) { c.code(RoleCommand::SPAWNNAMED).type(&ProbeObject::classRecord).unsignedInt(1); },
         -1, "Root object of class ProbeObject.", false},
        {"copy of an unknown UID", [](Craft& c, Session&) { c.code(RoleCommand::COPYOBJ).unsignedInt(999); }, -1,
         "Could not find object ID 999"},
        {"child that does not exist",
         [](Craft& c, Session& s) {
             // The flag announces a child list whose first entry, 999, is not registered on the
             // client.
             c.code(RoleCommand::COPYOBJ).unsignedInt(s.probe->objectUID).flag(true).unsignedInt(999);
         },
         -1, "unknown object"},
        {"state cut short",
         [](Craft& c, Session& s) { c.code(RoleCommand::COPYOBJ).unsignedInt(s.probe->objectUID).flag(false); }, -1,
         "packet too short"},
        {"root state with an impossible next UID",
         [](Craft& c, Session&) {
             // No child, no controller, player list or overlay, then UID 0.
             c.code(RoleCommand::COPYOBJ).unsignedInt(1).flag(false).unsignedInt(0).unsignedInt(0).unsignedInt(0).unsignedInt(0);
         },
         -1,
         "next object UID out of range"},
        {"root state naming a controller of another class",
         [](Craft& c, Session& s) {
             // The probe's UID stands in the controller field. The next UID at the end is a
             // plausible 300, unlike the 0 of the case above, so that only the controller is
             // wrong.
             c.code(RoleCommand::COPYOBJ).unsignedInt(1).flag(false).unsignedInt(s.probe->objectUID).unsignedInt(0).unsignedInt(0).unsignedInt(300);
         },
         -1, "Pointer to an object of the wrong class."},
        {"call of a class that is no call",
         [](Craft& c, Session& s) {
             // ProbeObject is a registered class that can be spawned, so the class lookup succeeds
             // and the refusal has to come from the check that the class is a call.
             c.code(RoleCommand::RPC).type(&ProbeObject::classRecord).unsignedInt(s.probe->objectUID);
         },
         -1, "Class ProbeObject is not a remote call."},
        {"call on an unknown target",
         [](Craft& c, Session&) { c.code(RoleCommand::RPC).type(&ProbeRPC3::classRecord).unsignedInt(999); }, -1,
         "unknown object"},
        {"call without a target",
         [](Craft& c, Session&) {
             // The body is complete, with 0 as its target, so reading it does not run short. What
             // is refused is the missing target, not the length.
             c.code(RoleCommand::RPC).type(&ProbeRPC3::classRecord).unsignedInt(0).signedInt(1).unsignedInt(0);
         },
         -1, "Remote call ProbeRPC3 without a target."},
        {"call on a target of the wrong class",
         [](Craft& c, Session& s) { c.probeCall(s.pair.server->root, nullptr); }, -1,
         "remote call on an object of the wrong class"},
        {"argument of the wrong class", [](Craft& c, Session& s) { c.probeCall(s.probe, s.pair.server->root); }, -1,
         "Pointer to an object of the wrong class."},
        {"call cut short", [](Craft& c, Session& s) { c.probeCall(s.probe, s.probe); }, 3, "packet too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session(c.bJoin);
        Craft craft;
        c.build(craft, session);
        // Building only writes to the packet, so this is the client's count before delivery. An
        // object left over from a refused packet would make the later comparison fail.
        const size_t objects = session.pair.client->objectMap.size();
        EXPECT_FALSE(RolePair::deliver(craft.packet, session.pair.client, c.length));
        EXPECT_EQ(session.pair.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_TRUE(session.logHas("Leaving the game: malformed packet from the server ("));
        EXPECT_TRUE(session.logHas(c.reason)) << session.pair.readLog();
        // The player is told that the server is gone.
        Language language;
        language.setLanguage(0);
        // The engine borrows a local Language for the text lookup. The old pointer must be put
        // back before the loop body ends, or the engine would keep a pointer to a destroyed
        // object. The check in between is an EXPECT, so the restore is reached even if it fails.
        Language* const saved = session.pair.engine.pLanguage;
        session.pair.engine.pLanguage = &language;
        EXPECT_EQ(session.pair.client->getExitReasonText(), L"Disconnected from server.");
        session.pair.engine.pLanguage = saved;
        EXPECT_EQ(session.pair.client->objectMap.size(), objects);
        // A session without a join has no probe, and twin() would dereference null.
        if (c.bJoin) {
            ASSERT_NE(session.twin(), nullptr);
            EXPECT_TRUE(session.twin()->runs.empty());
        }
        // A failed delivery must also leave no current role behind, or later code would run on
        // behalf of this client.
        EXPECT_EQ(NetRole::getCurrent(), nullptr);
    }
}

TEST(MalformedPacket, WellFormedPayloadsAreAccepted) {
    // The same kinds of commands, written right.
    Session session;
    Craft craft;
    // The probe is both target and argument, which satisfies the class checks that the failing
    // cases above trip over.
    craft.probeCall(session.probe, session.probe);
    craft.code(RoleCommand::COPYOBJ).unsignedInt(session.probe->objectUID).flag(false).signedInt(7);
    EXPECT_TRUE(RolePair::deliver(craft.packet, session.pair.client));
    EXPECT_EQ(session.pair.client->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(session.twin()->runs.size(), 1u);
    // The copy changes the twin from 42 to 7. Together with the one run above it shows that both
    // commands in the packet were carried out.
    EXPECT_EQ(session.twin()->value, 7);
}

// A well-formed command that a client may not send is dropped, not treated as malformed: delivery
// succeeds and the client stays connected. The table tells what the probe looks like afterwards.
TEST(MalformedPacket, ServerExecutesOnlyCallsAClientMayRequest) {
    struct Case {
        const char* name;
        std::function<void(Craft&, Session&)> build;
        std::string logged;
        int32_t value;  // the probe's value afterwards
        int32_t state;  // the probe's state afterwards
        size_t runs;    // runs of the mode-5 call
    };
    const Case cases[] = {
        {"state copy",
         [](Craft& c, Session& s) {
             c.code(RoleCommand::COPYOBJ).unsignedInt(s.probe->objectUID).flag(false).signedInt(7);
         },
         "Dropped COPYOBJ from the client at", 42, 0, 0},
        {"spawn",
         [](Craft& c, Session& s) {
             // Uses the server's own next UID, so the spawn would be in step; it is dropped
             // because of who sent it.
             c.code(RoleCommand::SPAWNOBJ).type(&ProbeObject::classRecord).unsignedInt(s.pair.server->nextObjectUID);
         },
         "Dropped SPAWNOBJ from the client at", 42, 0, 0},
        // Like the other commands a client may not send, it ends the packet.
        {"call that only the server may make, then a request",
         [](Craft& c, Session& s) {
             // The forbidden call would set the state to 9. The ProbeRPC5 after it is allowed by
             // itself, but its expected run count is 0 because the rest of the packet goes too.
             c.code(RoleCommand::RPC).type(&SetStateRPC::classRecord);
             SetStateRPC call(s.probe, 9);
             call.netSerialize(c.packet);
             c.code(RoleCommand::RPC).type(&ProbeRPC5::classRecord);
             ProbeRPC5 request;
             request.target = s.probe;
             request.netSerialize(c.packet);
         },
         "Dropped the remote call _21ae2a05 from the client at 0.0.0.0:0 with the rest of its packet: clients may not "
         "request it.",
         42, 0, 0},
        {"request, then a call that only the server may make",
         [](Craft& c, Session& s) {
             // The order is reversed here: the request comes before the forbidden call and still
             // counts, so one run is expected while the state stays 0.
             c.code(RoleCommand::RPC).type(&ProbeRPC5::classRecord);
             ProbeRPC5 request;
             request.target = s.probe;
             request.netSerialize(c.packet);
             c.code(RoleCommand::RPC).type(&SetStateRPC::classRecord);
             SetStateRPC call(s.probe, 9);
             call.netSerialize(c.packet);
         },
         "Dropped the remote call _21ae2a05 from the client at", 42, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        Craft craft;
        c.build(craft, session);
        const size_t objects = session.pair.server->objectMap.size();
        EXPECT_TRUE(RolePair::deliver(craft.packet, session.pair.server));
        EXPECT_TRUE(session.logHas(c.logged)) << session.pair.readLog();
        // Zero disconnects is what separates a dropped command from a malformed packet, which
        // costs the client its connection.
        EXPECT_EQ(session.server()->disconnects, 0);
        EXPECT_EQ(session.pair.server->objectMap.size(), objects);
        EXPECT_EQ(session.probe->value, c.value);
        EXPECT_EQ(session.probe->state, c.state);
        EXPECT_EQ(session.probe->runs.size(), c.runs);
    }
}

TEST(MalformedPacket, ServerDropsTheClientThatSentIt) {
    struct Case {
        const char* name;
        std::function<void(Craft&, Session&)> build;
        int32_t length;
        std::string reason;
    };
    const Case cases[] = {
        {"request on an unknown target",
         [](Craft& c, Session&) { c.code(RoleCommand::RPC).type(&ProbeRPC5::classRecord).unsignedInt(999); }, -1,
         "unknown object"},
        {"request cut short",
         [](Craft& c, Session& s) {
             // The request itself is valid; only the 3-byte length given to the delivery makes it
             // malformed.
             c.code(RoleCommand::RPC).type(&ProbeRPC5::classRecord);
             ProbeRPC5 request;
             request.target = s.probe;
             request.netSerialize(c.packet);
         },
         3, "packet too short"},
        {"unknown class", [](Craft& c, Session&) { c.code(RoleCommand::RPC).unsignedInt(100000); }, -1,
         "unknown class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        Craft craft;
        c.build(craft, session);
        // Unlike a forbidden command, a payload that cannot be read makes the delivery fail.
        EXPECT_FALSE(RolePair::deliver(craft.packet, session.pair.server, c.length));
        EXPECT_EQ(session.server()->disconnects, 1);
        EXPECT_TRUE(session.logHas("Dropping the client at 0.0.0.0:0: malformed packet (" + c.reason))
            << session.pair.readLog();
        EXPECT_TRUE(session.probe->runs.empty());
        // Only the connection ends. The server's own game must go on, so it has no exit reason.
        EXPECT_EQ(session.pair.server->exitReason, NetRole::EXIT_NONE);
    }
}

TEST(MalformedPacket, DivergentSavedStateIsRejected) {
    // Not joined, as only the log of this pair is needed; the packet goes to a separate server
    // below.
    Session session(false);
    // The second SPAWNNAMED names a UID that is already registered.
    Craft craft;
    // UID 1 is the root's. It and the first probe under 300 are accepted, and the repeated 300 is
    // what fails.
    craft.code(RoleCommand::SPAWNNAMED).type(&MyRootObject::classRecord).unsignedInt(1);
    craft.code(RoleCommand::SPAWNNAMED).type(&ProbeObject::classRecord).unsignedInt(300);
    craft.code(RoleCommand::SPAWNNAMED).type(&ProbeObject::classRecord).unsignedInt(300);
    std::unique_ptr<Packet> saved = RolePair::copyForReading(craft.packet);
    GameServer* restored = new GameServer(L"QV5demo", L"Host", 0, 4, nullptr, 5.05);
    RolePair::attachConnection(restored);
    EXPECT_FALSE(restored->start(saved.get()));
    EXPECT_TRUE(restored->bAllowNewObjectRegistations);
    // The two objects read before the error, UIDs 1 and 300, are still registered; the repeated
    // one added none.
    EXPECT_EQ(restored->objectMap.size(), 2u);
    EXPECT_TRUE(session.logHas("Rejected a state packet: Object ID 300 is registered twice."));
    delete restored;
}

// Object trees a hostile peer builds: cycles, chains past the depth limit,
// more objects than the cap. The client ends its game with the malformed
// reason; the server takes no tree change from a client and stays as it was.
// Each case runs in a child process under a time limit and ticks the
// receiver afterwards, so that a crash or a hang fails the case.
TEST(MalformedPacket, HostileObjectTreesAreRefused) {
    struct Case {
        const char* name;
        // nextUID: the first UID the receiver hands out.
        std::function<void(Craft&, Session&, int32_t nextUID)> build;
        std::string reason;
        // Oqa::maxPeerObjects for the case; 0: the default.
        int cap = 0;
    };
    const Case cases[] = {
        {"object made its own parent, then net-deleted",
         [](Craft& c, Session& s, int32_t) { c.addChild(s.probe, s.probe).netDelete(s.pair.server->root, s.probe); },
         "the child is the parent itself or one of its ancestors"},
        {"root and object made each other's parent, then the object copied",
         [](Craft& c, Session& s, int32_t) {
             // The probe is already a child of the root, so this would close the loop root, probe,
             // root. The copy after it would then work on an object inside that loop.
             c.addChild(s.probe, s.pair.server->root);
             c.code(RoleCommand::COPYOBJ).unsignedInt(s.probe->objectUID).flag(false).signedInt(7);
         },
         "the child is the parent itself or one of its ancestors"},
        {"chain of 1100 grown under the root",
         [](Craft& c, Session& s, int32_t nextUID) {
             std::vector<int32_t> uids = c.spawn(&ProbeObject::classRecord, nextUID, 1100);
             // Ties the first new object to the probe, which hangs under the root. The loop below
             // adds 1099 more links, each one level further down. They are written by hand because
             // the sender has no such objects to pass to addChild.
             c.code(RoleCommand::RPC).type(&AddChildRPC::classRecord).unsignedInt(s.probe->objectUID);
             c.unsignedInt(static_cast<uint32_t>(uids[0]));
             for (size_t i = 0; i + 1 < uids.size(); ++i)
                 c.code(RoleCommand::RPC)
                     .type(&AddChildRPC::classRecord)
                     .unsignedInt(static_cast<uint32_t>(uids[i]))
                     .unsignedInt(static_cast<uint32_t>(uids[i + 1]));
         },
         "the tree would be too deep"},
        {"chain of 1100 grown upwards through child lists",
         [](Craft& c, Session&, int32_t nextUID) {
             std::vector<int32_t> uids = c.spawn(&ProbeObject::classRecord, nextUID, 1100);
             // Starts at index 1098 and ends at 0, so the deepest pair is linked first and each
             // step puts a longer finished chain under a new parent. The parent is shallow each
             // time; it is the height of the subtree below it that grows. The decrement inside the
             // condition keeps the unsigned index from wrapping.
             for (size_t i = uids.size() - 1; i-- > 0;)
                 c.code(RoleCommand::COPYOBJ)
                     .unsignedInt(static_cast<uint32_t>(uids[i]))
                     .flag(true)
                     .unsignedInt(static_cast<uint32_t>(uids[i + 1]))
                     .unsignedInt(0)
                     .signedInt(0);
         },
         "object tree too deep"},
        {"more objects than the cap",
         [](Craft& c, Session&, int32_t nextUID) { c.spawn(&ProbeObject::classRecord, nextUID, 50); },
         "More than 40 objects.", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildResult client = runInChild([&] {
            // When the time is up, SIGALRM ends the child, so a hang shows as a bad exit status
            // instead of blocking the whole test run.
            alarm(60);
            Session session;
            // Set after the session has joined, so that the set-up runs under the default cap and
            // only the crafted packet meets the lower one.
            if (c.cap) session.pair.engine.maxPeerObjects = c.cap;
            Craft craft;
            c.build(craft, session, session.pair.client->nextObjectUID);
            const bool bTaken = RolePair::deliver(craft.packet, session.pair.client);
            session.pair.client->tick(0, 0);
            const std::string log = session.pair.readLog();
            // The child's memory is lost when it exits, so its findings are printed and the parent
            // compares the text.
            printf("taken=%d exit=%d logged=%d\n", bTaken, session.pair.client->exitReason,
                   log.find("Leaving the game: malformed packet from the server (" + c.reason + ")") !=
                       std::string::npos);
            // Prints the log only when the reason is missing. The output then differs from the
            // expected line, and the failure message shows what was logged instead.
            if (log.find(c.reason) == std::string::npos) printf("%s", log.c_str());
        });
        EXPECT_EQ(client.exitStatus, 0);
        // The 8 is the numeric value of NetRole::EXIT_MALFORMED and has to follow if that
        // enumeration is renumbered.
        EXPECT_EQ(client.output, "taken=0 exit=8 logged=1\n");

        const ChildResult server = runInChild([&] {
            alarm(60);
            Session session;
            if (c.cap) session.pair.engine.maxPeerObjects = c.cap;
            const size_t objects = session.pair.server->objectMap.size();
            Craft craft;
            // The same case is built again with the server's next UID, so its spawns are in step
            // for this receiver too.
            c.build(craft, session, session.pair.server->nextObjectUID);
            RolePair::deliver(craft.packet, session.pair.server);
            session.pair.server->tick(0, 0);
            // Both fields are comparisons printed as 1 or 0: the number of objects is unchanged,
            // and the probe still hangs under the root.
            printf("objects=%d parent=%d\n", session.pair.server->objectMap.size() == objects,
                   session.probe->parent == session.pair.server->root);
        });
        EXPECT_EQ(server.exitStatus, 0);
        EXPECT_EQ(server.output, "objects=1 parent=1\n");
    }
}

// A net-delete may name any replicated object: a reference to it, here an
// OqaBasePointer the server set up, reads NULL afterwards, and the pointer's
// state can still be written.
TEST(MalformedPacket, NetDeleteClearsReferencesToTheObject) {
    Session session;
    // Read before the delivery, because the spawn uses this UID up and moves the counter on.
    const int32_t pointerUID = session.pair.client->nextObjectUID;
    Craft craft;
    craft.spawn(&OqaBasePointer::classRecord, pointerUID, 1);
    // The state of an OqaBasePointer is the UID it refers to, here the probe's, after a flag for
    // no children.
    craft.code(RoleCommand::COPYOBJ)
        .unsignedInt(static_cast<uint32_t>(pointerUID))
        .flag(false)
        .unsignedInt(static_cast<uint32_t>(session.probe->objectUID));
    ASSERT_TRUE(RolePair::deliver(craft.packet, session.pair.client));
    auto* pointer = dynamic_cast<OqaBasePointer*>(session.pair.client->lookupObject(pointerUID));
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(session.twin(), nullptr);
    // Shows that the reference was really set; otherwise the null expected after the deletion
    // would prove nothing.
    EXPECT_EQ(pointer->pObject.get(), session.twin());

    Craft deletion;
    // This only writes the call. The server's root and probe stay alive, so twin() can still read
    // the probe's UID after the client has deleted its copy.
    deletion.netDelete(session.pair.server->root, session.probe);
    EXPECT_TRUE(RolePair::deliver(deletion.packet, session.pair.client));
    EXPECT_EQ(session.twin(), nullptr);
    EXPECT_EQ(pointer->pObject.get(), nullptr);
    Packet state(PACKET_NETWORK);
    // Writing the state follows the reference, so one left pointing at the deleted object would be
    // used here. The state goes into a local packet, with the client as the current role.
    RolePair::as(session.pair.client, [&] { session.pair.client->sendCopyObject(pointer, &state); });
    EXPECT_FALSE(state.hasError());
    EXPECT_EQ(session.pair.client->exitReason, NetRole::EXIT_NONE);
}

TEST(MalformedPacket, RegistrationUnderATakenUIDDropsThePeer) {
    // A handler registers a new probe under the UID the call's tag names
    // (or, for a tag of 0, under the role's next UID).
    struct HookScope {
        HookScope() {
            // The handler runs during delivery, so the current role is the receiver under test. A
            // registered probe goes under the object that was called; a refused one has no parent
            // and must be deleted here.
            ProbeObject::handlerHook = [](ProbeObject* self, int, int32_t tag) {
                ProbeObject* made = new ProbeObject();
                if (NetRole::getCurrent()->registerObject(made, tag))
                    self->appendChild(made);
                else
                    delete made;
            };
        }
        // The hook is static and would otherwise stay in force for later tests.
        ~HookScope() { ProbeObject::handlerHook = nullptr; }
    };
    struct Case {
        const char* name;
        bool bToServer;
        bool bHandedOut;  // the client's next UID is moved onto the probe's
    };
    const Case cases[] = {
        {"client, UID from the server", false, false},
        {"client, UID handed out in step with the server", false, true},
        {"server, UID from a client's request", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        HookScope hook;
        const int32_t taken = session.probe->objectUID;
        // If the probe has UID 300 and the next one is 301, this sets the counter back to 300, so
        // the next UID the client hands out collides with the probe.
        if (c.bHandedOut) session.pair.client->nextObjectUID = taken;
        Craft craft;
        if (c.bToServer) {
            ProbeRPC5 request;
            request.target = session.probe;
            request.tag = taken;
            craft.code(RoleCommand::RPC).type(&ProbeRPC5::classRecord);
            request.netSerialize(craft.packet);
        } else {
            ProbeRPC3 call;
            call.target = session.probe;
            // A tag of 0 makes the handler ask for the client's next UID, which was moved onto the
            // probe's above; otherwise the tag names the taken UID outright.
            call.tag = c.bHandedOut ? 0 : taken;
            craft.code(RoleCommand::RPC).type(&ProbeRPC3::classRecord);
            call.netSerialize(craft.packet);
        }
        NetRole* receiver = c.bToServer ? static_cast<NetRole*>(session.pair.server) : session.pair.client;
        const size_t objects = receiver->objectMap.size();
        const std::string reason = "Object ID " + std::to_string(taken) + " is registered twice.";
        // The packet itself reads correctly. The failure arises inside the handler and must still
        // count against the peer that sent the call.
        EXPECT_FALSE(RolePair::deliver(craft.packet, receiver));
        // The refused probe must neither be added to the map nor push out the one that holds the
        // UID.
        EXPECT_EQ(receiver->objectMap.size(), objects);
        EXPECT_EQ(receiver->lookupObject(taken)->getRuntimeClass(), &ProbeObject::classRecord);
        if (c.bToServer) {
            EXPECT_EQ(session.server()->disconnects, 1);
            EXPECT_TRUE(session.logHas("Dropping the client at 0.0.0.0:0: malformed packet (" + reason))
                << session.pair.readLog();
        } else {
            EXPECT_EQ(session.pair.client->exitReason, NetRole::EXIT_MALFORMED);
            EXPECT_TRUE(session.logHas("Leaving the game: malformed packet from the server (" + reason))
                << session.pair.readLog();
        }
    }
}

// NaN fails every comparison a bounds or hit test makes, and an infinite
// value hits everything: neither side takes one from the other.
TEST(MalformedPacket, NonFiniteFloatsAreRefusedOnEitherSide) {
    // The largest finite value goes through, as a control.
    for (bool bToServer : {false, true}) {
        Session session;
        RawFloatRPC::runs = 0;
        Craft craft;
        RawFloatRPC call;
        call.target = session.probe;
        call.speed = 3.4028235e38f;
        craft.code(RoleCommand::RPC).type(&RawFloatRPC::classRecord);
        call.netSerialize(craft.packet);
        EXPECT_TRUE(RolePair::deliver(craft.packet, bToServer ? static_cast<NetRole*>(session.pair.server)
                                                              : session.pair.client));
        // Exactly one run proves that the call works in this direction, so the zero runs below
        // come from the value and not from a broken call.
        EXPECT_EQ(RawFloatRPC::runs, 1);
    }
    const float values[] = {NAN, INFINITY, -INFINITY};
    for (float value : values) {
        // Three values in two directions give six sessions, each new because a refusal ends the
        // client's game or drops the client.
        for (bool bToServer : {false, true}) {
            SCOPED_TRACE(testing::Message() << value << (bToServer ? " to the server" : " to the client"));
            Session session;
            RawFloatRPC::runs = 0;
            Craft craft;
            RawFloatRPC call;
            call.target = session.probe;
            call.speed = value;
            craft.code(RoleCommand::RPC).type(&RawFloatRPC::classRecord);
            // The sender writes the value as it is, so the refusal has to come from the receiver
            // as it reads the argument.
            call.netSerialize(craft.packet);
            NetRole* receiver = bToServer ? static_cast<NetRole*>(session.pair.server) : session.pair.client;
            EXPECT_FALSE(RolePair::deliver(craft.packet, receiver));
            // The float is rejected while the arguments are read, before execute gets a chance to
            // use it.
            EXPECT_EQ(RawFloatRPC::runs, 0);
            if (bToServer) {
                EXPECT_EQ(session.server()->disconnects, 1);
                EXPECT_TRUE(session.logHas("Dropping the client at 0.0.0.0:0: malformed packet (float not finite"))
                    << session.pair.readLog();
            } else {
                EXPECT_EQ(session.pair.client->exitReason, NetRole::EXIT_MALFORMED);
                EXPECT_TRUE(session.logHas("Leaving the game: malformed packet from the server (float not finite"))
                    << session.pair.readLog();
            }
        }
    }
}
