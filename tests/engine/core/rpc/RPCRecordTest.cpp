/*
 * Exercises RPC records by writing them to packets, reading them back and running them, then
 * looking at what the handlers stored. RecordOwner supplies the handlers, and the vectors they
 * append to are how a test sees that a call ran, how often and with what values. Objects serves
 * the tests that use the server role alone: a record is serialized by hand, re-read with read()
 * and run with execute(). The tests of call() and send() use a joined RolePair instead, and need
 * the owner to exist on both sides before the call is made and delivered.
 */
#include "engine/core/rpc/RPCRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDWORD.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/NetRootObjectRPCs.h"
#include "support/ProbeObject.h"
#include "support/RolePair.h"

namespace {

// An object whose handlers note what they receive.
class RecordOwner : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    struct Note {
        int32_t count;
        float scale;
        double delay;
        ProbeObject* probe;
    };
    // One entry is added per run, so the size counts executions and a call that ran twice would
    // show up as two entries.
    std::vector<Note> notes;

    void local_note(int32_t count, float scale, double delay, ProbeObject* probe) {
        notes.push_back({count, scale, delay, probe});
    }
    void local_ping() {}
    // CountRPC and RawCountRPC share this handler, so the two wire forms can be checked against
    // the same stored value.
    std::vector<uint32_t> counts;
    void local_count(uint32_t value) { counts.push_back(value); }
};

OQA_IMPLEMENT_CLASS(RecordOwner, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(RecordOwner))

OQA_RPC(NoteRPC, RecordOwner, local_note, 0x5eed0001, RPC::RUNS_ON_SERVER | RPC::CALLABLE_FROM_CLIENT, int32_t,
        float, double, ProbeObject*);
// An unsigned int argument and a raw 32-bit one.
OQA_RPC(CountRPC, RecordOwner, local_count, 0x5eed0003, RPC::RUNS_ON_CLIENTS, unsigned int);
OQA_RPC(RawCountRPC, RecordOwner, local_count, 0x5eed0004, RPC::RUNS_ON_CLIENTS, DWORDValue);
// Never built by name anywhere: only its declaration registers it.
OQA_RPC(PingRPC, RecordOwner, local_ping, 0x5eed0002, RPC::RUNS_ON_CLIENTS);
// Run by the server and every client alike.
OQA_RPC(NoteEverywhereRPC, RecordOwner, local_note, 0x5eed0005, RPC::RUNS_EVERYWHERE, int32_t, float, double,
        ProbeObject*);

// Its ID is the hash of "RPC_RecordOwner_ping", its handler local_ping.
OQA_RPC_NAMED(NamedPingRPC, RecordOwner, ping, RPC::RUNS_ON_CLIENTS);

// An owner and a probe registered on the server, both freed with the pair.
struct Objects {
    RolePair pair;
    RecordOwner* owner = new RecordOwner();
    ProbeObject* probe = new ProbeObject();

    // Both objects are registered before a test writes a record naming them, because reading must
    // turn the written reference back into the same object: the tests compare the received
    // pointers with these addresses.
    Objects() {
        RolePair::as(pair.server, [&] {
            pair.server->registerObject(owner, 0);
            pair.server->registerObject(probe, 0);
        });
    }

    // Reads the written record back into `into` on the server; the packet's error flag.
    bool read(const Packet& written, RPC& into) {
        // Starts as true so that the result counts as a failure unless the lambda really runs and
        // stores the packet's own flag.
        bool bError = true;
        RolePair::as(pair.server, [&] {
            // netSerialize both writes and reads, depending on the packet it is given. Reading
            // from a copy leaves the written packet untouched for byte comparisons.
            std::unique_ptr<Packet> reading = RolePair::copyForReading(written);
            into.netSerialize(*reading);
            bError = reading->hasError();
        });
        return bError;
    }
};

// Walks the whole class list instead of calling findClass, which returns a single record and so
// could not reveal a second one with the same ID.
int countRecords(uint32_t classID) {
    int count = 0;
    for (RuntimeClass* c = RuntimeClassManager::getInstance()->firstClass; c; c = c->nextClass)
        if (c->classID == classID) ++count;
    return count;
}

// A record owner in the server's tree and its twin on the client.
void addOwnerOnBoth(RolePair& pair, RecordOwner** onServer, RecordOwner** onClient) {
    // The ASSERT macros return from this helper alone, which is why it is void, hands its results
    // back through pointers, and is wrapped in ASSERT_NO_FATAL_FAILURE by its callers.
    RecordOwner* made = new RecordOwner();
    RolePair::as(pair.server, [&] {
        pair.server->registerObject(made, 0);
        pair.server->root->addChild(made);
    });
    *onServer = made;
    // The client's twin comes into being through this delivery, so the lookup by the server's
    // objectUID has to follow it.
    ASSERT_TRUE(pair.deliverToClient());
    *onClient = dynamic_cast<RecordOwner*>(pair.client->lookupObject(made->objectUID));
    // Null covers two failures: no object under that UID, or an object that is not a RecordOwner.
    ASSERT_NE(*onClient, nullptr);
}

}  // namespace

TEST(RPCRecord, ArgumentsTravelInOrderAndReachTheHandler) {
    Objects objects;
    Packet written(PACKET_NETWORK);
    // The record is serialized but not called, so the single note found later can come only from
    // execute(). 0.75 and -2.5 are exactly representable as half floats, which lets the test
    // compare them for equality after the trip.
    NoteRPC(objects.owner, -7, 0.75f, -2.5, objects.probe).netSerialize(written);

    // The target, then each argument in its own wire form.
    Packet expected(PACKET_NETWORK);
    // doPointer2 takes the address of an OqaBase pointer, and the address of a RecordOwner pointer
    // would not convert to that, hence these base-typed locals.
    OqaBase* target = objects.owner;
    OqaBase* probe = objects.probe;
    int32_t count = -7;
    float scale = 0.75f;
    double delay = -2.5;
    expected.doPointer2(&target);
    expected.doInt(&count);
    expected.doHalf(&scale);
    expected.doHalfDouble(&delay);
    expected.doPointer2(&probe);
    ASSERT_EQ(written.usedLength(), expected.usedLength());
    // The explicit lengths keep zero bytes in the strings, where a plain C string conversion would
    // stop at the first one.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(written.buffer), written.usedLength()),
              std::string(reinterpret_cast<char*>(expected.buffer), expected.usedLength()));

    NoteRPC received;
    ASSERT_FALSE(objects.read(written, received));
    EXPECT_EQ(received.target, objects.owner);
    received.execute();
    ASSERT_EQ(objects.owner->notes.size(), 1u);
    const RecordOwner::Note& note = objects.owner->notes[0];
    EXPECT_EQ(note.count, -7);
    EXPECT_EQ(note.scale, 0.75f);
    EXPECT_EQ(note.delay, -2.5);
    EXPECT_EQ(note.probe, objects.probe);
}

TEST(RPCRecord, ReceivedObjectsOfTheWrongClassAreRefused) {
    struct Case {
        const char* name;
        bool bTargetIsProbe;    // otherwise the owner
        bool bArgumentIsOwner;  // otherwise the probe
        bool bNullArgument;
        bool bError;
    };
    const Case cases[] = {
        {"right classes", false, false, false, false},
        {"no object", false, false, true, false},
        {"argument of another class", false, true, false, true},
        {"target of another class", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Objects objects;
        Packet written(PACKET_NETWORK);
        // The cast gives both branches the common type OqaBase*. The object argument starts as
        // null and is replaced through the arguments tuple, whose slot accepts an object of either
        // class, so a mismatched record can be written.
        NoteRPC sent(c.bTargetIsProbe ? static_cast<OqaBase*>(objects.probe) : objects.owner, 3, 1.0f, 2.0, nullptr);
        // The sender writes whatever object it holds.
        if (!c.bNullArgument)
            std::get<3>(sent.arguments) = c.bArgumentIsOwner ? static_cast<OqaBase*>(objects.owner) : objects.probe;
        sent.netSerialize(written);

        NoteRPC received;
        EXPECT_EQ(objects.read(written, received), c.bError);
        // A refused record is not executed; for those cases the error flag is the whole check.
        if (c.bError) continue;
        received.execute();
        ASSERT_EQ(objects.owner->notes.size(), 1u);
        EXPECT_EQ(objects.owner->notes[0].probe, c.bNullArgument ? nullptr : objects.probe);
    }
}

TEST(RPCRecord, DeclarationGivesTheRegisteredClassFlagsAndTarget) {
    struct Case {
        uint32_t classID;
        const wchar_t* name;
        int flags;
        RuntimeClass* targetClass;
        unsigned argumentCount;
    };
    const Case cases[] = {
        {0x5eed0001, L"_5eed0001", 5, &RecordOwner::classRecord, 4},
        {0x5eed0002, L"_5eed0002", 2, &RecordOwner::classRecord, 0},
        {0x21ae2a05, L"_21ae2a05", 3, &OqaBase::classRecord, 1},
        {0x4472ef3a, L"_4472ef3a", 3, &NetRootObject::classRecord, 1},
    };
    // Property containers need an engine.
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classID);
        // One record per class, however many source files declare it.
        EXPECT_EQ(countRecords(c.classID), 1);
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(c.classID);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, c.name);
        EXPECT_EQ(record->parentClass, &RPC::classRecord);

        // The caller owns what createObject returns. The record is built without arguments, so its
        // target is expected to be null.
        std::unique_ptr<RPC> call(static_cast<RPC*>(record->createObject()));
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->getRuntimeClass(), record);
        // Packs the three booleans into one number to match the table: NoteRPC runs on the server
        // (1) and is callable from a client (4), giving 5, while PingRPC runs on clients alone,
        // giving 2.
        const int flags = (call->bRunsOnServer ? 1 : 0) | (call->bRunsOnClients ? 2 : 0) |
                          (call->bCallableFromClient ? 4 : 0);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(call->getTargetClass(), c.targetClass);
        EXPECT_EQ(call->target, nullptr);

        PropertyContainer arguments(L"", 0);
        call->addArgumentsTo(&arguments);
        EXPECT_EQ(arguments.getChildCount(), c.argumentCount);
    }
}

TEST(RPCRecord, UnsignedIntIsAnIntegerAndDWORDTravelsRaw) {
    // After the target: an unsigned int as an unsigned variable-length
    // integer (described as PropertyInt), a DWORD as its 4 bytes (PropertyDWORD).
    struct Case {
        uint32_t value;
        bool bRaw;
        // The variable-length form holds seven bits per byte, lowest first, with the top bit set
        // when more follow. So 128 becomes 0x80 0x01, and 0xFFFFFFFF takes four bytes of 0xFF for
        // 28 bits plus 0x0F for the last four. The raw form is four bytes, lowest first.
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {0, false, {0x00}},
        {127, false, {0x7F}},
        {128, false, {0x80, 0x01}},
        {0xFFFFFFFFu, false, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {0, true, {0x00, 0x00, 0x00, 0x00}},
        {127, true, {0x7F, 0x00, 0x00, 0x00}},
        {128, true, {0x80, 0x00, 0x00, 0x00}},
        {0xFFFFFFFFu, true, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + (c.bRaw ? " raw" : " int"));
        Objects objects;
        Packet written(PACKET_NETWORK);
        std::unique_ptr<RPC> sent;
        if (c.bRaw)
            sent = std::make_unique<RawCountRPC>(objects.owner, c.value);
        else
            sent = std::make_unique<CountRPC>(objects.owner, c.value);
        sent->netSerialize(written);

        // Writing the target alone measures the prefix, so the bytes after it can be compared
        // without assuming how long a reference is.
        Packet target(PACKET_NETWORK);
        OqaBase* owner = objects.owner;
        target.doPointer2(&owner);
        const std::vector<uint8_t> all(written.buffer, written.buffer + written.usedLength());
        ASSERT_EQ(all.size(), target.usedLength() + c.bytes.size());
        EXPECT_EQ(std::vector<uint8_t>(all.begin() + target.usedLength(), all.end()), c.bytes);

        PropertyContainer arguments(L"", 0);
        sent->addArgumentsTo(&arguments);
        // Must hold before firstChild is dereferenced below.
        ASSERT_EQ(arguments.getChildCount(), 1u);
        RuntimeClass* kind = static_cast<Property*>(arguments.firstChild)->getRuntimeClass();
        EXPECT_EQ(kind, c.bRaw ? &PropertyDWORD::classRecord : &PropertyInt::classRecord);

        // The written bytes are just target and argument, with nothing naming the record class, so
        // the reader has to be created as the same class as the sender.
        std::unique_ptr<RPC> received(c.bRaw ? static_cast<RPC*>(new RawCountRPC()) : new CountRPC());
        ASSERT_FALSE(objects.read(written, *received));
        received->execute();
        EXPECT_EQ(objects.owner->counts, std::vector<uint32_t>{c.value});
    }
}

// Float arguments travel as half floats: the server runs the call with the
// very numbers the client decodes, not with the ones it was given.
TEST(RPCRecord, HalfFloatArgumentsRunAlikeOnEveryPeer) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    // Empties the server's queue after the join, so the later deliveries start from what this test
    // does.
    pair.server->clearOutgoing();
    RecordOwner* onServer = nullptr;
    RecordOwner* onClient = nullptr;
    ASSERT_NO_FATAL_FAILURE(addOwnerOnBoth(pair, &onServer, &onClient));

    RolePair::as(pair.server, [&] { NoteEverywhereRPC(onServer, 1, 0.1f, 1234.567, nullptr).call(); });
    ASSERT_TRUE(pair.deliverToClient());

    ASSERT_EQ(onServer->notes.size(), 1u);
    ASSERT_EQ(onClient->notes.size(), 1u);
    for (const RecordOwner* owner : {onServer, onClient}) {
        const RecordOwner::Note& note = owner->notes[0];
        // 0.1 is 1.6 / 16, and a half float keeps ten fraction bits: 0.6 * 1024 = 614.4 becomes
        // 614, and (1 + 614/1024) / 16 is the value shown.
        EXPECT_EQ(std::bit_cast<uint32_t>(note.scale), 0x3DCCC000u);  // 0.0999755859375
        // Between 1024 and 2048 half floats are 1 apart. 1234.567 becomes 1234, not the nearer
        // 1235, so the conversion drops the excess instead of rounding to nearest.
        EXPECT_EQ(std::bit_cast<uint64_t>(note.delay), 0x4093480000000000u);  // 1234.0
    }
}

TEST(RPCRecord, NamedDeclarationDerivesItsIDFromOwnerAndName) {
    // The ID is a compile-time constant, so a change to the hash or to the hashed text stops the
    // build here; the checks below confirm that the registered class carries the same ID.
    static_assert(OQA_RPC_NAME_ID(RecordOwner, ping) == 0x5d49ff1bu);
    EXPECT_EQ(NamedPingRPC::classRecord.classID, 0x5d49ff1bu);
    EXPECT_EQ(NamedPingRPC::classRecord.name, L"_5d49ff1b");
    EXPECT_EQ(countRecords(0x5d49ff1bu), 1);
}

// send(target, arguments...) is the record called: at once without a role;
// on the server, run there and queued for the client, which runs it too.
TEST(RPCRecord, StaticSendCallsTheRecord) {
    {
        // The enclosing braces destroy this engine before the RolePair is built, and the owner,
        // declared after the engine, goes before it.
        Oqa engine{Oqa::BareTag{}};
        RecordOwner alone;
        NoteEverywhereRPC::send(&alone, 4, 0.5f, 2.0, nullptr);
        ASSERT_EQ(alone.notes.size(), 1u);
        EXPECT_EQ(alone.notes[0].count, 4);
    }

    RolePair pair;
    ASSERT_TRUE(pair.join());
    pair.server->clearOutgoing();
    RecordOwner* onServer = nullptr;
    RecordOwner* onClient = nullptr;
    ASSERT_NO_FATAL_FAILURE(addOwnerOnBoth(pair, &onServer, &onClient));
    RolePair::as(pair.server, [&] { NoteEverywhereRPC::send(onServer, 9, 0.25f, 1.0, nullptr); });
    ASSERT_TRUE(pair.deliverToClient());
    for (const RecordOwner* owner : {onServer, onClient}) {
        // Exactly one note per side: the server ran the call while sending, and the delivery added
        // a run on the client without repeating the server's.
        ASSERT_EQ(owner->notes.size(), 1u);
        EXPECT_EQ(owner->notes[0].count, 9);
        EXPECT_EQ(owner->notes[0].scale, 0.25f);
    }
}
