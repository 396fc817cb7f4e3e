#include "engine/core/rpc/RPCArgument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyUString.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Vector.h"
#include "support/ExpectFatal.h"
#include "support/RolePair.h"

namespace {

// Three bytes that carry their own wire form and have no description.
struct Triple {
    uint8_t bytes[3] = {0, 0, 0};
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
    void local_take(float full, const std::wstring& text, Vector v, Triple triple) {
        calls.push_back({full, text, v, triple});
    }
};

OQA_IMPLEMENT_CLASS_ID(KindOwner, 0x5eed2301, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(KindOwner))

OQA_RPC(KindsRPC, KindOwner, local_take, 0x5eed2302, RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, FullFloat,
        WideString<8>, Vector, Triple);

std::vector<uint8_t> bytesOf(const Packet& p, int32_t from) {
    return std::vector<uint8_t>(p.buffer + from, p.buffer + p.usedLength());
}

// An owner registered on the server of a pair.
struct Owned {
    RolePair pair;
    KindOwner* owner = new KindOwner();
    Owned() {
        RolePair::as(pair.server, [&] { pair.server->registerObject(owner, 0); });
    }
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
        ASSERT_FALSE(reading->hasError());
    });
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
    const Case cases[] = {
        {L"abcdefghij", L"abcdefgh"},
        {std::wstring(L"ab\0cd", 5), L"ab"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        KindsRPC sent(o.owner, 0.0f, c.text, Vector(), Triple{});
        Packet written(PACKET_NETWORK);
        sent.netSerialize(written);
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
    EXPECT_FATAL(call.addArgumentsTo(&described), "Error: Unsupported\\.\n Function: addPropertyTo\\(\\)");
}
