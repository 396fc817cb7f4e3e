/*
 * Checks how the arguments of a remote call travel: the bytes each kind writes, the values a
 * reader gets back and the ones it refuses. A call writes its target object and then its arguments
 * in declared order; an empty call of the same type reads that layout and, when executed, runs the
 * target's handler, which records what it was given. The target is looked up while reading, so it
 * must be registered and the reading done in the server's role. Refused input shows as an error on
 * the packet, and between two real roles as the client leaving the game.
 */
#include "engine/core/rpc/RPCArgument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyUString.h"
#include "engine/core/rpc/RPCRecord.h"
#include "support/ExpectFatal.h"
#include "support/RolePair.h"

namespace {

// Three bytes that carry their own wire form and have no description.
struct Triple {
    uint8_t bytes[3] = {0, 0, 0};
    // Serves both directions, as the packet decides whether the bytes are copied out or in. No
    // length is written, so both ends must agree on three.
    void netSerialize(Packet& packet) { packet.doBytes(bytes, 3); }
};

class KindOwner : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    struct Call {
        float full;
        std::wstring text;
        Vector v;
        Triple triple;
    };
    std::vector<Call> calls;
    // Takes plain types where the call declares kinds: FullFloat arrives as a float and
    // WideString<8> as a string. The kinds matter only on the wire.
    void local_take(float full, const std::wstring& text, Vector v, Triple triple) {
        calls.push_back({full, text, v, triple});
    }
};

OQA_IMPLEMENT_CLASS_ID(KindOwner, 0x5eed2301, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(KindOwner))

OQA_RPC(KindsRPC, KindOwner, local_take, 0x5eed2302, RPC::RUNS_EVERYWHERE, FullFloat, WideString<8>, Vector, Triple);

// SHADE_COUNT is the exclusive limit for the ranged kind, so 0 to 2 are accepted and 3 is refused.
enum Shade { SHADE_LIGHT, SHADE_MID, SHADE_DARK, SHADE_COUNT };

// One argument of each ranged kind.
class RangeOwner : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    struct Call {
        int32_t count;
        float full;
        float half;
        Shade shade;
    };
    std::vector<Call> calls;
    void local_take(int32_t count, float full, float half, Shade shade) { calls.push_back({count, full, half, shade}); }
};

OQA_IMPLEMENT_CLASS_ID(RangeOwner, 0x5eed2303, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(RangeOwner))

OQA_RPC(RangedRPC, RangeOwner, local_take, 0x5eed2304, RPC::RUNS_EVERYWHERE, IntIn<-2, 5>,
        FloatIn<-1.5f, 2.5f, FullFloat>, FloatIn<0.0f, 1.0f>, EnumIn<Shade, SHADE_COUNT>);

// The offset lets a test skip the target at the front and compare the arguments alone. It must not
// lie past the used length.
std::vector<uint8_t> bytesOf(const Packet& p, int32_t from) {
    return std::vector<uint8_t>(p.buffer + from, p.buffer + p.usedLength());
}

// An owner registered on the server of a pair.
struct Owned {
    // Declared first, so the pair and its engine exist before the owner below is constructed.
    RolePair pair;
    KindOwner* owner = new KindOwner();
    Owned() {
        RolePair::as(pair.server, [&] { pair.server->registerObject(owner, 0); });
    }
    // Measures the target's encoding by writing it into a packet of its own, so the expected bytes
    // do not depend on how long it is. The pointer is copied because doPointer2 takes the address
    // of a variable.
    int32_t targetLength() {
        Packet p(PACKET_NETWORK);
        OqaBase* o = owner;
        p.doPointer2(&o);
        return p.usedLength();
    }
};

}  // namespace

TEST(RPCArgument, EachKindWritesItsWireForm) {
    Owned o;
    // The 7.0 in z is there to get lost: it is not written, and the received vector has 0.0 in its
    // place.
    KindsRPC sent(o.owner, 1.5f, L"Ab", Vector(1.0f, 2.0f, 7.0f), Triple{{9, 8, 7}});
    Packet written(PACKET_NETWORK);
    sent.netSerialize(written);
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0xC0, 0x3F,  // 1.5 as its raw bytes
        0x02, 0xEB, 0xC8,        // "Ab": byte count, masked UTF-8
        0x00, 0x3C, 0x00, 0x40,  // x 1.0 and y 2.0 as halves; z does not travel
        0x09, 0x08, 0x07,        // the self-serialised bytes
    };
    EXPECT_EQ(bytesOf(written, o.targetLength()), expected);

    KindsRPC received;
    RolePair::as(o.pair.server, [&] {
        std::unique_ptr<Packet> reading = RolePair::copyForReading(written);
        received.netSerialize(*reading);
        // A failed ASSERT leaves only the lambda, not the test, so the lines after it would still
        // run.
        ASSERT_FALSE(reading->hasError());
    });
    // Runs the handler on the target found while reading, which is the same owner the call was
    // made for.
    received.execute();
    ASSERT_EQ(o.owner->calls.size(), 1u);
    const KindOwner::Call& call = o.owner->calls[0];
    EXPECT_EQ(call.full, 1.5f);
    EXPECT_EQ(call.text, L"Ab");
    EXPECT_EQ(call.v, Vector(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(call.triple.bytes[2], 7);
}

TEST(RPCArgument, StringsAreCappedOnSendingAndRefusedOverTheCapOnReading) {
    Owned o;
    // The sender cuts at the cap (and at a NUL) and keeps what it sent.
    struct Case {
        std::wstring text;
        std::wstring sent;
    };
    // Ten characters are cut to eight. The second text needs its explicit length of 5, since a
    // string built from the bare literal would already end at the NUL.
    const Case cases[] = {
        {L"abcdefghij", L"abcdefgh"},
        {std::wstring(L"ab\0cd", 5), L"ab"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        KindsRPC sent(o.owner, 0.0f, c.text, Vector(), Triple{});
        Packet written(PACKET_NETWORK);
        sent.netSerialize(written);
        // Sending changes the call's own argument, so the sender's copy matches what the other
        // side will get.
        EXPECT_EQ(std::get<1>(sent.arguments).value, c.sent);
    }
    // Nine characters where eight are allowed: malformed.
    Packet hostile(PACKET_NETWORK);
    OqaBase* target = o.owner;
    hostile.doPointer2(&target);
    FullFloat full;
    hostile.doFloat(&full.value);
    std::wstring nine = L"123456789";
    hostile.doUString(&nine);
    RolePair::as(o.pair.server, [&] {
        std::unique_ptr<Packet> reading = RolePair::copyForReading(hostile);
        KindsRPC received;
        received.netSerialize(*reading);
        EXPECT_TRUE(reading->hasError());
    });
}

// The half-float codes are all finite numbers; the ones no writer makes
// (past the clamps, negative zero) stand for a non-finite value.
TEST(RPCArgument, NonFiniteFloatsAreMalformed) {
    Owned o;
    struct Case {
        const char* name;
        std::vector<uint8_t> fullFloat;
        std::vector<uint8_t> vector;
    };
    // Each row spoils one field and keeps the other valid. Bytes are stored lowest first: 00 00 80
    // 7F is 0x7F800000, the raw infinity, and 00 3C is 0x3C00, the half for 1.0.
    const Case cases[] = {
        {"infinite raw float", {0x00, 0x00, 0x80, 0x7F}, {0x00, 0x3C, 0x00, 0x3C}},
        {"NaN raw float", {0x00, 0x00, 0xC0, 0x7F}, {0x00, 0x3C, 0x00, 0x3C}},
        {"half past the clamp", {0x00, 0x00, 0x80, 0x3F}, {0xFF, 0x7F, 0x00, 0x3C}},
        {"negative zero half", {0x00, 0x00, 0x80, 0x3F}, {0x00, 0x3C, 0x00, 0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packet hostile(PACKET_NETWORK);
        OqaBase* target = o.owner;
        hostile.doPointer2(&target);
        std::vector<uint8_t> rest = c.fullFloat;
        rest.push_back(0x00);  // empty text
        rest.insert(rest.end(), c.vector.begin(), c.vector.end());
        // Fills in the three self-serialised bytes so that the packet has its full length. Without
        // them a read past the end would raise the error and hide whether the float was refused.
        rest.insert(rest.end(), {1, 2, 3});
        hostile.doBytes(rest.data(), static_cast<int32_t>(rest.size()));
        RolePair::as(o.pair.server, [&] {
            std::unique_ptr<Packet> reading = RolePair::copyForReading(hostile);
            KindsRPC received;
            received.netSerialize(*reading);
            EXPECT_TRUE(reading->hasError());
        });
    }
}

TEST(RPCArgument, DescriptionsFollowTheKinds) {
    Oqa engine{Oqa::BareTag{}};
    KindsRPC call;
    PropertyContainer described(L"", 0);
    // Described up to the self-serialised argument, which is fatal.
    RPCArgument<FullFloat>::describe(&std::get<0>(call.arguments), &described);
    RPCArgument<WideString<8>>::describe(&std::get<1>(call.arguments), &described);
    RPCArgument<Vector>::describe(&std::get<2>(call.arguments), &described);
    ASSERT_EQ(described.getChildCount(), 3u);
    auto* full = static_cast<Property*>(described.getChild(0));
    EXPECT_EQ(full->getRuntimeClass(), &PropertyFloat::classRecord);
    EXPECT_EQ(full->flags, 0);
    EXPECT_EQ(full->name, L"");
    EXPECT_EQ(static_cast<Property*>(described.getChild(1))->getRuntimeClass(), &PropertyUString::classRecord);
    auto* vector = static_cast<Property*>(described.getChild(2));
    EXPECT_EQ(vector->getRuntimeClass(), &PropertyContainer::classRecord);
    // Only x and y are described, matching what travels. Their flag 4 marks a half, where the full
    // float above has 0.
    ASSERT_EQ(vector->getChildCount(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        auto* component = static_cast<Property*>(vector->getChild(static_cast<int>(i)));
        EXPECT_EQ(component->name, i == 0 ? L"x" : L"y");
        EXPECT_EQ(component->flags, 4);
    }
}

TEST(RPCArgumentDeathTest, DescribingAKindWithoutDescriptionIsUnsupported) {
    Oqa engine{Oqa::BareTag{}};
    KindsRPC call;
    PropertyContainer described(L"", 0);
    // The walk over all arguments ends up at Triple, which has no description. The expected text
    // is a regular expression, hence the escaped dots and brackets.
    EXPECT_FATAL(call.addArgumentsTo(&described), "Error: Unsupported\\.\n Function: addPropertyTo\\(\\)");
}

// Each ranged kind takes its bounds and refuses one step past them; the
// raw float also refuses the non-finite values, which the half cannot carry
// (its writer clamps them past the range).
TEST(RPCArgument, RangedKindsRefuseReadValuesOutsideTheirRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int32_t count;
        float full;
        float half;
        int32_t shade;
        bool bMalformed;
    };
    // The bad floats are the nearest ones outside the range: floats just above 1.5 lie about
    // 0.00000012 apart, and those above 2.5 twice that. For the half, 1.0009765625 is the first
    // step past 1.0.
    const Case cases[] = {
        {"in range", 3, 1.25f, 0.5f, 1, false},
        {"integer lower bound", -2, 0.0f, 0.0f, 0, false},
        {"integer upper bound", 5, 0.0f, 0.0f, 0, false},
        {"integer below", -3, 0.0f, 0.0f, 0, true},
        {"integer above", 6, 0.0f, 0.0f, 0, true},
        {"float lower bound", 0, -1.5f, 0.0f, 0, false},
        {"float upper bound", 0, 2.5f, 0.0f, 0, false},
        {"float below", 0, -1.50000012f, 0.0f, 0, true},
        {"float above", 0, 2.50000024f, 0.0f, 0, true},
        {"float NaN", 0, nan, 0.0f, 0, true},
        {"float +inf", 0, inf, 0.0f, 0, true},
        {"float -inf", 0, -inf, 0.0f, 0, true},
        {"half lower bound", 0, 0.0f, 0.0f, 0, false},
        {"half upper bound", 0, 0.0f, 1.0f, 0, false},
        {"half below", 0, 0.0f, -0.0009765625f, 0, true},
        {"half above", 0, 0.0f, 1.0009765625f, 0, true},
        {"half +inf", 0, 0.0f, inf, 0, true},
        {"half -inf", 0, 0.0f, -inf, 0, true},
        {"enumeration first", 0, 0.0f, 0.0f, 0, false},
        {"enumeration last", 0, 0.0f, 0.0f, 2, false},
        {"enumeration below", 0, 0.0f, 0.0f, -1, true},
        {"enumeration past the count", 0, 0.0f, 0.0f, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned o;
        RangeOwner* owner = new RangeOwner();
        RolePair::as(o.pair.server, [&] { o.pair.server->registerObject(owner, 0); });
        // The sending side does not check ranges, so an ordinary call can produce the bad packets.
        RangedRPC sent(owner, c.count, c.full, c.half, static_cast<Shade>(c.shade));
        Packet written(PACKET_NETWORK);
        sent.netSerialize(written);
        RangedRPC received;
        // Starts out true, so a case in which the reading never got as far as setting it does not
        // pass for a good one.
        bool bError = true;
        RolePair::as(o.pair.server, [&] {
            std::unique_ptr<Packet> reading = RolePair::copyForReading(written);
            received.netSerialize(*reading);
            bError = reading->hasError();
        });
        EXPECT_EQ(bError, c.bMalformed);
        if (bError) continue;
        received.execute();
        ASSERT_EQ(owner->calls.size(), 1u);
        EXPECT_EQ(owner->calls[0].count, c.count);
        // Exact comparison works because the accepted values, such as 1.25 and 0.5, have exact
        // forms in both float sizes.
        EXPECT_EQ(owner->calls[0].full, c.full);
        EXPECT_EQ(owner->calls[0].half, c.half);
        EXPECT_EQ(static_cast<int32_t>(owner->calls[0].shade), c.shade);
    }
}

// A ranged kind keeps the wire form and the description of its base kind.
TEST(RPCArgument, RangedKindsTravelAsTheirBaseKinds) {
    Owned o;
    RangeOwner* owner = new RangeOwner();
    RolePair::as(o.pair.server, [&] { o.pair.server->registerObject(owner, 0); });
    Packet written(PACKET_NETWORK);
    RangedRPC(owner, -2, 1.5f, 1.0f, SHADE_DARK).netSerialize(written);
    // Measured for this owner, since targetLength() would measure the other object that Owned
    // registers.
    Packet target(PACKET_NETWORK);
    OqaBase* t = owner;
    target.doPointer2(&t);
    const std::vector<uint8_t> expected = {
        0x42,                    // -2: sign bit 0x40 and magnitude
        0x00, 0x00, 0xC0, 0x3F,  // 1.5 as its raw bytes
        0x00, 0x3C,              // 1.0 as a half
        0x02,                    // 2 as a signed varint
    };
    EXPECT_EQ(bytesOf(written, target.usedLength()), expected);

    // The pair's engine holds the description.
    RangedRPC call;
    PropertyContainer described(L"", 0);
    call.addArgumentsTo(&described);
    ASSERT_EQ(described.getChildCount(), 4u);
    // -1 means the flags are not checked, which applies to the two integers. The raw float has 0
    // and the half has 4.
    const int flags[] = {-1, 0, 4, -1};
    for (int i = 0; i < 4; ++i) {
        auto* p = static_cast<Property*>(described.getChild(i));
        EXPECT_EQ(p->getRuntimeClass(), i == 0 || i == 3 ? &PropertyInt::classRecord : &PropertyFloat::classRecord);
        if (flags[i] >= 0) {
            EXPECT_EQ(p->flags, flags[i]);
        }
    }
}

// Between two real roles: the client refuses the server's packet whose
// value is out of range before the handler runs, and leaves the game.
TEST(RPCArgument, AnOutOfRangeValueFromAPeerIsMalformedAndNeverHandled) {
    struct Case {
        int32_t count;
        bool bRefused;
    };
    // The integer range is -2 to 5: its upper bound passes, and one step past either end is
    // refused.
    const Case cases[] = {{5, false}, {6, true}, {-3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        RolePair pair;
        ASSERT_TRUE(pair.join());
        // Discards what joining left in the queue, so the deliveries below carry only what this
        // test causes.
        pair.server->clearOutgoing();
        RangeOwner* onServer = new RangeOwner();
        RolePair::as(pair.server, [&] {
            pair.server->registerObject(onServer, 0);
            pair.server->root->addChild(onServer);
        });
        // The first delivery creates the client's copy of the object. It must arrive before the
        // call, which needs a target on that side.
        ASSERT_TRUE(pair.deliverToClient());
        auto* onClient = dynamic_cast<RangeOwner*>(pair.client->lookupObject(onServer->objectUID));
        ASSERT_NE(onClient, nullptr);

        // The server's own call runs its handler with whatever it was given.
        RolePair::as(pair.server, [&] { RangedRPC::send(onServer, c.count, 0.0f, 0.0f, SHADE_LIGHT); });
        EXPECT_EQ(onServer->calls.size(), 1u);
        // Delivery reports failure when the client refuses the packet. The handler count and the
        // exit reason below then show that the refusal came first and ended the session.
        EXPECT_EQ(pair.deliverToClient(), !c.bRefused);
        EXPECT_EQ(onClient->calls.size(), c.bRefused ? 0u : 1u);
        EXPECT_EQ(pair.client->exitReason, c.bRefused ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE);
    }
}
