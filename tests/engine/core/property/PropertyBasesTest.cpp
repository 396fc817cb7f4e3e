/*
 * Exercises the properties that describe arrays, enumerations, object references and remote calls.
 * One method, netSerializeProperty, serves both directions: a test fills a packet, reread turns it
 * into a reading copy, and a property takes its value from that, with bad input reported through
 * the packet's hasError. Text goes in and out through setValueString and getValueString. The tests
 * that use packets or calls first set up a bare Oqa or a RolePair. The last two drive a call
 * through activate, without and with a network role.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/property/PropertyArrayBase.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyRPCBase.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/core/rpc/OqaBaseRPCs.h"
#include "support/ExpectFatal.h"
#include "support/ProbeObject.h"
#include "support/RolePair.h"
#include "support/UidTable.h"

namespace {

// The written packet as a reader, resolving through the table.
std::unique_ptr<Packet> reread(const Packet& written, UidTable* resolver = nullptr) {
    // The resolver is kept as a plain pointer, so the table must outlive the returned packet. It
    // may be NULL where the packet holds no object references.
    std::unique_ptr<Packet> in = RolePair::copyForReading(written);
    in->pObjectResolver = resolver;
    return in;
}

// Three floats and no padding, 12 bytes, so the arrays can be compared with memcmp and counted
// byte for byte.
struct Vec3 {
    float x, y, z;
};

}  // namespace

TEST(PropertyBases, AreRegisteredWithoutFactories) {
    struct Case {
        RuntimeClass* record;
        const wchar_t* name;
        uint32_t classID;
        RuntimeClass* parent;
    };
    const Case cases[] = {
        {&PropertyArrayBase::classRecord, L"PropertyArrayBase", 0x7b02bcff, &Property::classRecord},
        {&PropertyEnumBase::classRecord, L"PropertyEnumBase", 0x61c9ef15, &Property::classRecord},
        {&PropertyReferenceBase::classRecord, L"PropertyReferenceBase", 0x01ee39ef, &PropertyPointer::classRecord},
        {&PropertyRPCBase::classRecord, L"PropertyRPCBase", 0x83095445, &PropertyContainer::classRecord},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record->name, c.name);
        EXPECT_EQ(c.record->classID, c.classID);
        EXPECT_EQ(c.record->parentClass, c.parent);
        EXPECT_EQ(c.record->factory, nullptr);
        // Looking the ID up must give this very record, so the check also fails if a later
        // registration takes the same ID.
        EXPECT_EQ(RuntimeClassManager::getInstance()->findClass(c.classID), c.record);
    }
}

TEST(PropertyBases, ArraysTravelAsRawElements) {
    Oqa engine{Oqa::BareTag{}};
    int32_t words[3] = {1, -2, 0x7fffffff};
    Vec3 vectors[2] = {{1, 2, 3}, {-4.5f, 0, 1e9f}};

    // The property receives the addresses of the pointer and of the count, not the array itself;
    // this is what lets a reading property put a new array in place.
    int32_t* wordData = words;
    int32_t wordCount = 3;
    Vec3* vectorData = vectors;
    int32_t vectorCount = 2;
    Packet out(0);
    PropertyArray<int32_t>(L"w", 0, &wordData, &wordCount).netSerializeProperty(out);
    PropertyArray<Vec3>(L"v", 0, &vectorData, &vectorCount).netSerializeProperty(out);
    // 12 bytes of integers and 24 of vectors: the elements alone, with no count in front.
    EXPECT_EQ(out.usedLength(), 3 * 4 + 2 * 12);

    // The counts reach the reader through their own properties.
    int32_t* wordsRead = nullptr;
    // The pointers must be NULL before reading; a filled one is fatal, as a test below shows. The
    // count variables are used again and still hold 3 and 2.
    Vec3* vectorsRead = nullptr;
    std::unique_ptr<Packet> in = reread(out);
    PropertyArray<int32_t> wordProperty(L"w", 0, &wordsRead, &wordCount);
    PropertyArray<Vec3> vectorProperty(L"v", 0, &vectorsRead, &vectorCount);
    wordProperty.netSerializeProperty(*in);
    vectorProperty.netSerializeProperty(*in);
    // Asserted, because after an error the arrays compared below might not be there.
    ASSERT_FALSE(in->hasError());
    EXPECT_EQ(std::memcmp(wordsRead, words, sizeof words), 0);
    EXPECT_EQ(std::memcmp(vectorsRead, vectors, sizeof vectors), 0);
    EXPECT_EQ(wordProperty.getValueString(), L"array[3]");
    EXPECT_EQ(vectorProperty.toString(), L"v:array[2]");
    // The reading property allocated these arrays, and whoever holds the pointer has to free them.
    delete[] wordsRead;
    delete[] vectorsRead;
}

TEST(PropertyBases, ArrayCountsAreCheckedAgainstThePacket) {
    Oqa engine{Oqa::BareTag{}};
    struct Case {
        int32_t count;
        int bytesThere;
    };
    // Five elements need 20 bytes where 16 are left. 0x7fffffff elements need 0x1fffffffc bytes,
    // which cut to 32 bits is -4 and would seem to fit, so the multiplication must not wrap. The
    // last row asks for one element from an empty packet.
    const Case cases[] = {{5, 16}, {-1, 16}, {0x7fffffff, 16}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Packet out(0);
        std::string bytes(static_cast<size_t>(c.bytesThere), 'x');
        if (c.bytesThere) out.doBytes(bytes.data(), c.bytesThere);
        std::unique_ptr<Packet> in = reread(out);
        int32_t* data = nullptr;
        int32_t count = c.count;
        PropertyArray<int32_t>(L"a", 0, &data, &count).netSerializeProperty(*in);
        EXPECT_TRUE(in->hasError());
        // The count is put back to 0 together with the error, so code that loops over the array
        // afterwards does not run past it.
        EXPECT_EQ(count, 0);
        delete[] data;
    }
}

TEST(PropertyBases, ReadingIntoAFilledArrayIsFatal) {
    Oqa engine{Oqa::BareTag{}};
    int32_t existing[1] = {0};
    int32_t* data = existing;
    int32_t count = 1;
    Packet out(0);
    out.doBytes(existing, 4);
    std::unique_ptr<Packet> in = reread(out);
    PropertyArray<int32_t> property(L"a", 0, &data, &count);
    // The expected message holds a star, which a regular expression would take as an operator,
    // hence regexLiteral.
    EXPECT_FATAL(property.netSerializeProperty(*in), regexLiteral("*pData==NULL"));
}

TEST(PropertyBases, EnumerationsStayInTheirRange) {
    Oqa engine{Oqa::BareTag{}};
    static const wchar_t* const names[] = {L"Left", L"Middle", L"Right"};
    enum class Side : int32_t { Left, Middle, Right };
    struct Case {
        const wchar_t* text;
        int32_t named;    // value after the text, with names
        int32_t unnamed;  // the same without names
    };
    // With three values the valid numbers are 0 to 2. Text that is out of range or no number
    // leaves the field as it was, at 1, and a table of names does not change that.
    const Case cases[] = {{L"2", 2, 2}, {L"3", 1, 1}, {L"-1", 1, 1}, {L"x", 1, 1}, {L"0", 0, 0}};
    for (const Case& c : cases) {
        Side side = Side::Middle;
        int32_t plain = 1;
        PropertyEnum<Side> withNames(L"side", 0, &side, 3, names);
        PropertyEnum<int32_t> withoutNames(L"n", 0, &plain, 3);
        withNames.setValueString(c.text);
        withoutNames.setValueString(c.text);
        EXPECT_EQ(static_cast<int32_t>(side), c.named) << c.text;
        EXPECT_EQ(plain, c.unnamed) << c.text;
        // Names are used for showing only in this test: the value is set by its number and read
        // back as a name, so 2 comes back as Right.
        EXPECT_EQ(withNames.getValueString(), names[c.named]);
        EXPECT_EQ(withoutNames.getValueString(), std::to_wstring(c.unnamed));
    }

    // On the wire a signed integer; a value outside the range is malformed.
    for (int32_t wire : {2, 3, -1}) {
        Packet out(0);
        out.doInt(&wire);
        std::unique_ptr<Packet> in = reread(out);
        Side side = Side::Left;
        PropertyEnum<Side>(L"side", 0, &side, 3, names).netSerializeProperty(*in);
        EXPECT_EQ(in->hasError(), wire != 2) << wire;
        // A refused value does not reach the field, which still holds Left, 0.
        EXPECT_EQ(static_cast<int32_t>(side), wire == 2 ? 2 : 0);
    }
}

TEST(PropertyBases, ReferencesStayRegisteredWithTheirTargets) {
    Oqa engine{Oqa::BareTag{}};
    OqaBase holder;
    ProbeObject* first = new ProbeObject();
    ProbeObject* second = new ProbeObject();
    // A plain OqaBase, so it is not of the class the reference asks for, although the table below
    // can resolve its UID.
    OqaBase* stranger = new OqaBase();
    first->objectUID = 5;
    second->objectUID = 6;
    stranger->objectUID = 7;
    UidTable resolver{{5, first}, {6, second}, {7, stranger}};

    // The reference is itself a link: while it points at an object it hangs in that object's
    // referrers list, which is how the object finds it again.
    ObjectRef<ProbeObject> reference(&holder);
    PropertyReference<ProbeObject> property(L"ref", 0, &reference);
    EXPECT_EQ(property.pointerClass, &ProbeObject::classRecord);

    struct Case {
        uint32_t wire;
        OqaBase* expected;
        bool bError;
    };
    // UID 7 resolves to an object of the wrong class, so the packet is in error and the reference
    // ends up NULL. UID 0 is a proper NULL and no error.
    const Case cases[] = {{5, first, false}, {6, second, false}, {7, nullptr, true}, {0, nullptr, false}};
    for (const Case& c : cases) {
        // Each row starts out registered with first, so the rows with another outcome also prove
        // that the old registration was removed.
        reference.set(first);
        Packet out(PACKET_NETWORK);
        uint32_t uid = c.wire;
        out.doUInt(&uid);
        std::unique_ptr<Packet> in = reread(out, &resolver);
        property.netSerializeProperty(*in);
        EXPECT_EQ(in->hasError(), c.bError) << c.wire;
        EXPECT_EQ(reference.target, c.expected) << c.wire;
        // Registered with the new target only.
        EXPECT_EQ(first->referrers.firstChild != nullptr, c.expected == first);
        if (c.expected) {
            EXPECT_EQ(c.expected->referrers.firstChild, &reference);
        }
    }

    // Text "0" clears it; the target going clears it too.
    reference.set(second);
    property.setValueString(L"0");
    EXPECT_EQ(reference.target, nullptr);
    EXPECT_EQ(second->referrers.firstChild, nullptr);
    reference.set(second);
    // The UID was set by hand without registering the object; -1 is what an object without a UID
    // holds.
    second->objectUID = -1;
    delete second;
    // Deleting the target clears each reference registered with it, so no dangling pointer is left
    // behind.
    EXPECT_EQ(reference.target, nullptr);
    first->objectUID = -1;
    stranger->objectUID = -1;
    delete first;
    delete stranger;
}

TEST(PropertyBases, CallPropertiesHoldTheirRecord) {
    Oqa engine{Oqa::BareTag{}};
    ProbeObject owner;
    PropertyRPC<SetStateRPC> property(L"setState", Property::PROPERTY_CONSTRUCTOR, &owner);
    RPC* call = property.getRPC();
    // The record lives inside the property, so the pointer from getRPC is good only as long as the
    // property.
    EXPECT_EQ(call, &property.record);
    EXPECT_EQ(call->target, &owner);
    EXPECT_TRUE(call->bRunsOnServer && call->bRunsOnClients && !call->bCallableFromClient);
    EXPECT_EQ(property.findFlag10(), &property);

    // The children are the record's arguments: editing them edits the call.
    ASSERT_EQ(property.getChildCount(), 1u);
    Property* argument = static_cast<Property*>(property.firstChild);
    EXPECT_EQ(argument->name, L"");
    EXPECT_NE(dynamic_cast<PropertyInt*>(argument), nullptr);
    argument->setValueString(L"6");
    // The child property points into the record's argument tuple, so editing its text has already
    // changed what the call will pass. With no name, the argument shows as a bare colon and value.
    EXPECT_EQ(std::get<0>(property.record.arguments), 6);
    EXPECT_EQ(property.toString(), L"setState(:6)");

    // Without a role the call runs at once; with one it runs as this side runs it.
    owner.timeInState = 1;
    // Both effects show at once: the state is the edited argument, 6, and the time that was set to
    // 1 is back at 0.
    property.activate();
    EXPECT_EQ(owner.state, 6);
    EXPECT_EQ(owner.timeInState, 0);
}

TEST(PropertyBases, CallPropertiesRunThroughTheRole) {
    RolePair pair;
    ProbeObject* owner = new ProbeObject();
    RolePair::as(pair.server, [&] {
        pair.server->registerObject(owner, 0);
        pair.server->root->appendChild(owner);
    });
    // Drops whatever registering and attaching the object queued, so the length checked at the end
    // belongs to the call alone.
    pair.server->clearOutgoing();
    PropertyRPC<ProbeRPC5> property(L"probe", 0, owner);
    // Activated inside the server's role, because the role in force decides where a call runs and
    // whether it is sent.
    RolePair::as(pair.server, [&] { property.activate(); });
    ASSERT_EQ(owner->runs.size(), 1u);
    EXPECT_TRUE(owner->runs[0].bExecutesOnServer);
    EXPECT_FALSE(owner->runs[0].bExecutesOnClient);
    // Run here only: nothing is sent.
    EXPECT_EQ(pair.server->outPacket->usedLength(), 0);
}
