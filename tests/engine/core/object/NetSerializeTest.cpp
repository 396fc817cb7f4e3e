// Objects in packets: the property tree's values, the persistent marker and
// the child list; state and reference serialisation; property trees handed to
// a packet as object trees.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/Event.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/object/OqaBasePointer.h"
#include "engine/core/property/PropertyBitflag.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDWORD.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertySubObject.h"
#include "engine/core/property/PropertyUColor.h"
#include "engine/core/property/PropertyUString.h"
#include "platform/WideText.h"
#include "support/UidTable.h"

namespace {

// One field of every value kind, a nested container, a sub-object and two
// fields that never travel.
struct NetTestObject : OqaBase {
    OQA_DECLARE_CLASS();

public:
    int32_t count = 0;
    int32_t unsignedCount = 0;
    int32_t bits = 0;
    bool bFlag = false;
    float rawFloat = 0;
    float halfFloat = 0;
    double halfDouble = 0;
    double floatDouble = 0;
    uint32_t word = 0;
    uint32_t colour = 0;
    std::wstring text;
    OqaBase* pTarget = nullptr;
    OqaBase part;
    int32_t notReplicated = 0;
    int32_t noLocalCopy = 0;

    void addPropertiesTo(PropertyContainer* container) override {
        // The nullptr entry closes the name list. The array is static, so its address stays valid
        // after this method returns.
        static const wchar_t* const bitNames[] = {L"one", L"two", nullptr};
        // The base's properties are appended first, so objectUID and the state come before the
        // fields below. Writer and reader both build their tree through this method, which is what
        // keeps the two sides of a packet in the same order.
        OqaBase::addPropertiesTo(container);
        container->appendChild(new PropertyInt(L"count", 0, &count));
        container->appendChild(new PropertyInt(L"unsignedCount", Property::PROPERTY_UNSIGNED, &unsignedCount));
        container->appendChild(new PropertyBitflag(L"bits", 0, &bits, bitNames));
        container->appendChild(new PropertyBool(L"bFlag", 0, &bFlag));
        container->appendChild(new PropertyFloat(L"rawFloat", 0, &rawFloat));
        PropertyContainer* extra = new PropertyContainer(L"extra", 0);
        extra->appendChild(new PropertyFloat(L"halfFloat", Property::PROPERTY_HALF_FLOAT, &halfFloat));
        extra->appendChild(new PropertyDouble(L"halfDouble", Property::PROPERTY_HALF_FLOAT, &halfDouble));
        // The two excluded fields sit between halfDouble and floatDouble. If one side wrote or
        // consumed bytes for them and the other did not, floatDouble and the values after it would
        // come back wrong.
        extra->appendChild(new PropertyInt(L"notReplicated", Property::PROPERTY_NOT_REPLICATED, &notReplicated));
        extra->appendChild(new PropertyInt(L"noLocalCopy", Property::PROPERTY_NO_LOCAL_COPY, &noLocalCopy));
        extra->appendChild(new PropertyDouble(L"floatDouble", 0, &floatDouble));
        container->appendChild(extra);
        container->appendChild(new PropertyDWORD(L"word", 0, &word));
        container->appendChild(new PropertyUColor(L"colour", 0, &colour));
        container->appendChild(new PropertyUString(L"text", 0, &text));
        container->appendChild(new PropertyPointer(L"pTarget", 0, &pTarget, &OqaBase::classRecord));
        // The property gets the address of a member, so the tree must not outlive this object.
        // Deleting the tree leaves the part in place; the tests read it afterwards.
        container->appendChild(new PropertySubObject(L"part", 0, &part));
    }
};

}  // namespace

OQA_IMPLEMENT_CLASS(NetTestObject, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(NetTestObject))

namespace {

// What the fields of a NetTestObject hold; the pointer by its target's UID.
struct Values {
    // Comparing UIDs instead of addresses lets a source pointing at its own object 20 equal a
    // reader pointing at the peer's object 20. Tests that care which of the two was reached check
    // pTarget separately.
    int32_t state, stateGoto, count, unsignedCount, bits;
    bool bFlag;
    float rawFloat, halfFloat;
    double timeInState, stateLeft, halfDouble, floatDouble;
    uint32_t word, colour;
    std::wstring text;
    int32_t targetUID, notReplicated, noLocalCopy, partState;
    double partTime;
    // Floating point members are compared exactly, without tolerance, so a test value must survive
    // its encoding bit for bit or be adjusted in the expectation.
    bool operator==(const Values&) const = default;
};

Values valuesOf(const NetTestObject& o) {
    // The initialiser is positional and must follow the declaration order in Values. Many
    // neighbours share a type, so a swapped pair would still compile and compare the wrong fields.
    // A NULL target gives 0, the same as a target whose UID is 0.
    return {o.state,      o.stateGoto,   o.count,       o.unsignedCount, o.bits,
            o.bFlag,      o.rawFloat,    o.halfFloat,   o.timeInState,   o.stateLeft,
            o.halfDouble, o.floatDouble, o.word,        o.colour,        o.text,
            o.pTarget ? o.pTarget->objectUID : 0,       o.notReplicated, o.noLocalCopy,
            o.part.state, o.part.timeInState};
}

// Values that survive every encoding exactly (half floats included).
void fill(NetTestObject& o, OqaBase* target) {
    o.state = 6;
    o.stateGoto = 9;
    o.timeInState = 0.5;
    o.stateLeft = 2.0;
    o.count = -123456;
    o.unsignedCount = -1;  // every bit pattern travels unsigned
    // Bits 0 and 2 are set while the name table has only two entries, and the text round trip
    // still has to give 5 back.
    o.bits = 5;
    o.bFlag = true;
    // 0.1 has no exact half float form; it survives because rawFloat is published without the half
    // float flag.
    o.rawFloat = 0.1f;
    // Exact as a half float: 2.25 is 1.125 times 2, and 0.125 fits easily in the ten fraction
    // bits. The 96.0 below is 1.5 times 64 and fits in the same way.
    o.halfFloat = -2.25f;
    o.halfDouble = 96.0;
    o.floatDouble = 1.5;
    o.word = 0xdeadbeef;
    o.colour = 0x80402010;
    o.text = L"héllo wörld";
    o.pTarget = target;
    o.notReplicated = 7;
    o.noLocalCopy = 8;
    o.part.state = 4;
    o.part.timeInState = 0.25;
}

// Depth first text of every property that travels (neither flag 1 nor 2);
// a sub-object's own tree stands in for its address.
std::wstring travellingText(OqaBase& object) {
    std::wstring text;
    PropertyContainer* tree = object.makePropertyTree();
    // An explicit stack replaces recursion within one tree; only sub-objects recurse, because they
    // bring a tree of their own.
    std::vector<BasicLink*> pending{tree};
    while (!pending.empty()) {
        Property* p = static_cast<Property*>(pending.back());
        pending.pop_back();
        // The test comes before the children are pushed, so a flagged container would drop its
        // whole subtree and not just itself.
        if (p->flags & (Property::PROPERTY_NOT_REPLICATED | Property::PROPERTY_NO_LOCAL_COPY)) continue;
        // Handled ahead of the child test so that the text describes the sub-object's contents.
        // The pointer is dereferenced unchecked, so the object passed in must not publish a NULL
        // sub-object.
        if (PropertySubObject* sub = dynamic_cast<PropertySubObject*>(p)) {
            text += sub->name + L"{" + travellingText(*sub->subObject) + L"}";
        } else if (p->firstChild) {
            // Children are pushed from last to first, so the first child is popped next and the
            // text follows list order. With children a, b, c the stack receives c, b, a and yields
            // a, b, c.
            for (BasicLink* child = p->lastChild; child; child = child->prev) pending.push_back(child);
        } else {
            text += p->toString() + L";";
        }
    }
    delete tree;
    return text;
}

// The leaves of a tree, depth first.
std::vector<Property*> leavesOf(Property* root) {
    // The root itself is not included, and a container without children counts as a leaf. Flags
    // are not looked at, unlike in travellingText, so fields that stay out of packets are listed
    // too. The tree still owns the returned properties, so use them before deleting it.
    std::vector<Property*> leaves;
    for (BasicLink* link = root->firstChild; link; link = link->next) {
        Property* child = static_cast<Property*>(link);
        if (child->firstChild) {
            std::vector<Property*> inner = leavesOf(child);
            leaves.insert(leaves.end(), inner.begin(), inner.end());
        } else {
            leaves.push_back(child);
        }
    }
    return leaves;
}

// Gives lower-case hex pairs separated by single spaces, so bytes 1 and 172 become "01 ac".
// Starting at or past the used length gives an empty string.
std::string bytesOf(const Packet& packet, int32_t from = 0) {
    std::string text;
    for (int32_t n = from; n < packet.usedLength(); ++n) {
        if (!text.empty()) text += ' ';
        // Two digits and the terminating zero.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", packet.buffer[n]);
        text += hex;
    }
    return text;
}

// A local packet in miniature: objects travel as their position in a table
// shared by writer and reader, so objects without a UID can be listed.
struct TablePacket : Packet {
    // Doubles as a record of the references written, in order. An object written twice is entered
    // twice.
    std::vector<OqaBase*> table;
    TablePacket() : Packet(PACKET_LOCAL) {}
    bool doPointer2(OqaBase** object) override {
        if (bWriting) {
            uint32_t index = 0;
            if (*object) {
                table.push_back(*object);
                // The size is taken after the push, so positions start at 1 and 0 is left to mean
                // NULL. The first object written travels as 1 and is read back from table[0].
                index = static_cast<uint32_t>(table.size());
            }
            doUInt(&index);
            return index != 0;
        }
        uint32_t index = 0;
        // A position beyond the table reads as NULL without marking the packet malformed. The
        // return value tells whether an object came out, in both directions.
        doUInt(&index);
        *object = index >= 1 && index <= table.size() ? table[index - 1] : nullptr;
        return *object != nullptr;
    }
};

// Names and an event log for the objects of a test.
struct Named : OqaBase {
    std::string name;
    std::vector<std::pair<int, intptr_t>>* events = nullptr;
    // The objectUID belongs to a base class, so it is assigned in the body and cannot stand in the
    // initialiser list. The default of -1 makes an object that a network packet's child list
    // leaves out.
    explicit Named(std::string name, int32_t uid = -1) : name(std::move(name)) { objectUID = uid; }
    bool handleEvent(Event* e) override {
        if (events) events->push_back({e->type, e->param1});
        return true;
    }
};

std::vector<std::string> childNames(const OqaBase& object) {
    std::vector<std::string> names;
    // The cast is unchecked, so only use this on objects whose children are Named throughout.
    for (BasicLink* link = object.firstChild; link; link = link->next) names.push_back(static_cast<Named*>(link)->name);
    return names;
}

class NetSerializeTest : public testing::Test {
protected:
    // As a fixture member the engine exists before a test body creates its objects and outlives
    // the body's local ones.
    Oqa engine{Oqa::BareTag{}};
    UidTable resolver;

    // The peer's copy of an object: same UID, found through the resolver.
    template <class T = Named>
    T* peerObject(std::string name, int32_t uid) {
        // The object is allocated here and the resolver only needs its address. It is freed by the
        // parent it ends up under; a test that leaves it without one deletes it itself.
        T* object = new T(std::move(name), uid);
        resolver.add(uid, object);
        return object;
    }
};

}  // namespace

// The whole tree through a network packet: every travelling value comes back,
// flag 1 and 2 fields keep the reader's values, children and pointers resolve
// to the peer's objects.
TEST_F(NetSerializeTest, WholeTreeRoundTripsThroughNetworkPackets) {
    const int32_t flagSets[] = {PACKET_NETWORK, PACKET_NETWORK | PACKET_PERSISTENT};
    for (int32_t flags : flagSets) {
        SCOPED_TRACE(flags);
        // The entries from the previous pass point at objects that have since been destroyed.
        resolver.clear();
        Named target("target", 20);
        Named peerTarget("peerTarget", 20);
        resolver.add(20, &peerTarget);
        NetTestObject source;
        fill(source, &target);
        source.appendChild(new Named("a", 11));
        // With UID -1 the peer could not find this child, so it must be missing from the reader's
        // list without disturbing the order of its neighbours.
        source.appendChild(new Named("local", -1));
        source.appendChild(new Named("b", 12));
        NetTestObject reader;
        // The reader starts with values different from both the defaults and the source's, so a
        // field that was wrongly read shows up: 7 instead of -7 here, 2.0 instead of 0.75 below.
        reader.notReplicated = -7;
        reader.stateLeft = 0.75;
        Named* a = peerObject("a", 11);
        Named* b = peerObject("b", 12);

        Packet packet(flags);
        packet.pObjectResolver = &resolver;
        source.netSerialize(packet);
        packet.rewindToRead();
        reader.netSerialize(packet);

        ASSERT_FALSE(packet.hasError()) << wideToUtf8(packet.getErrorReason());
        // Nothing left over means the reader consumed exactly what the writer produced. A mismatch
        // in a trailing field could otherwise go unnoticed.
        EXPECT_EQ(packet.remaining(), 0);
        // Starts from the source and puts back the reader's own value for the fields that do not
        // travel.
        Values expected = valuesOf(source);
        expected.stateGoto = 0;  // flag 1: stays as the reader had it
        expected.stateLeft = 0.75;
        expected.notReplicated = -7;
        // The flag 2 field stays out of a network packet as well, although an object tree walk in
        // a network packet does pass through a flag 2 property, as PropertyTreeAsObjectTree shows.
        expected.noLocalCopy = 0;
        EXPECT_EQ(valuesOf(reader), expected);
        // Both targets have UID 20, so the comparison above cannot tell them apart; this one shows
        // that the reader holds the peer's object.
        EXPECT_EQ(reader.pTarget, &peerTarget);
        EXPECT_EQ(childNames(reader), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(reader.firstChild, a);
        EXPECT_EQ(reader.lastChild, b);
        EXPECT_EQ(travellingText(reader), travellingText(source));
    }
}

// Through the text form every kind that takes text comes back equal; a bool
// ignores text and a sub-object has none, so both keep the reader's values.
TEST_F(NetSerializeTest, WholeTreeRoundTripsThroughText) {
    Named target("target", 20);
    NetTestObject source;
    fill(source, &target);
    NetTestObject reader;

    PropertyContainer* from = source.makePropertyTree();
    PropertyContainer* to = reader.makePropertyTree();
    std::vector<Property*> written = leavesOf(from);
    std::vector<Property*> read = leavesOf(to);
    // The loop pairs leaves by position, so a difference in length has to stop the test before
    // anything is indexed.
    ASSERT_EQ(written.size(), read.size());
    for (size_t n = 0; n < written.size(); ++n) {
        ASSERT_EQ(read[n]->name, written[n]->name);
        // Setting the text writes through to the reader's field. The flags play no part here, so
        // stateGoto, stateLeft, notReplicated and noLocalCopy are carried over and need no
        // correction in the expectation.
        read[n]->setValueString(written[n]->getValueString());
    }
    delete from;
    delete to;

    Values expected = valuesOf(source);
    expected.bFlag = false;
    expected.partState = 0;
    expected.partTime = 0;
    EXPECT_EQ(valuesOf(reader), expected);
    // No resolver takes part: the pointer's text leads back to the same object, not to a peer's
    // copy.
    EXPECT_EQ(reader.pTarget, &target);
}

// Which children each child list names, in list order.
TEST_F(NetSerializeTest, ChildListsNameTheQualifyingChildren) {
    struct Case {
        const char* label;
        bool bState;  // netSerializeState instead of netSerialize
        int32_t flags;
        std::vector<std::string> listed;
    };
    // The transient flag matters only to netSerialize, and a UID above 0 is not required only
    // there with a local packet. That is why "none" and "zero" appear in the second row alone and
    // "t8" in the state rows alone. A requested destruction or inactivity does not keep a child
    // out in any row.
    const Case cases[] = {
        {"network packet: UIDs above 0, not transient", false, PACKET_NETWORK, {"u7", "d9", "i10"}},
        {"local packet: not transient", false, PACKET_LOCAL, {"none", "u7", "d9", "i10", "zero"}},
        {"state, network: exactly the UIDs above 0", true, PACKET_NETWORK, {"u7", "t8", "d9", "i10"}},
        {"state, local: exactly the UIDs above 0", true, PACKET_LOCAL, {"u7", "t8", "d9", "i10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OqaBase parent;
        parent.appendChild(new Named("none"));
        parent.appendChild(new Named("u7", 7));
        Named* transient = new Named("t8", 8);
        transient->bTransient = true;
        parent.appendChild(transient);
        // Transient and without a UID, so it fails the rule of every case.
        Named* transientNone = new Named("tn");
        transientNone->bTransient = true;
        parent.appendChild(transientNone);
        Named* doomed = new Named("d9", 9);
        doomed->bDestroyRequested = true;
        parent.appendChild(doomed);
        Named* inactive = new Named("i10", 10);
        inactive->bInactive = true;
        parent.appendChild(inactive);
        parent.appendChild(new Named("zero", 0));

        TablePacket packet;
        // Only the flags change. References still go through the table, so the network rules can
        // be observed by object, even for a child that has no UID to be written.
        packet.flags = c.flags;
        if (c.bState)
            parent.netSerializeState(packet);
        else
            parent.netSerialize(packet);

        std::vector<std::string> listed;
        for (OqaBase* object : packet.table) listed.push_back(static_cast<Named*>(object)->name);
        EXPECT_EQ(listed, c.listed);
        EXPECT_FALSE(packet.hasError());

        // Read back into a fresh parent: the same objects, moved over.
        packet.rewindToRead();
        // Reading moves the listed objects from the first parent to this one, while the others
        // stay where they were. Each child therefore has one parent to free it when both go out of
        // scope.
        OqaBase reader;
        if (c.bState)
            reader.netSerializeState(packet);
        else
            reader.netSerialize(packet);
        EXPECT_EQ(childNames(reader), c.listed);
        EXPECT_EQ(packet.remaining(), 0);
        EXPECT_FALSE(packet.hasError());
    }
}

// The child list's wire form after the values: the has-children bit, the
// references, a NULL reference.
TEST_F(NetSerializeTest, ChildListBytes) {
    struct Case {
        const char* label;
        std::vector<int32_t> childUIDs;
        bool bTransient;
        std::string tail;  // bytes after state (1) and timeInState (2)
    };
    // The leading bit says that children exist, not that one of them qualifies, so a parent with
    // only unlisted children still writes 01 and a closing 00. In the last case 300 takes two
    // bytes, seven bits at a time: 300 is 2 * 128 + 44, giving 44 + 128 = ac and then 02. The
    // child with UID -1 leaves no trace.
    const Case cases[] = {
        {"no children: false", {}, false, "00"},
        {"none qualifies: true, then NULL", {-1, 0, -1}, false, "01 00"},
        {"transient children with UIDs: true, then NULL", {5, 6}, true, "01 00"},
        {"listed in order", {-1, 300, 7}, false, "01 ac 02 07 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OqaBase parent;
        for (int32_t uid : c.childUIDs) {
            Named* child = new Named("c", uid);
            child->bTransient = c.bTransient;
            parent.appendChild(child);
        }
        Packet packet(PACKET_NETWORK);
        parent.netSerialize(packet);
        EXPECT_EQ(bytesOf(packet, 3), c.tail);
        // Eight characters are three hex pairs and two spaces: the state and the half float time.
        // The target state has no byte here, which keeps the offset of 3 above right.
        EXPECT_EQ(bytesOf(packet).substr(0, 8), "00 00 00");
    }
}

// The marker follows the values in persistent packets only; a reader that
// finds other bytes marks the packet malformed and reads no child.
TEST_F(NetSerializeTest, PersistentMarker) {
    OqaBase writer;
    writer.appendChild(new Named("u7", 7));
    Packet plain(PACKET_NETWORK);
    writer.netSerialize(plain);
    Packet persistent(PACKET_NETWORK | PACKET_PERSISTENT);
    writer.netSerialize(persistent);
    EXPECT_EQ(bytesOf(plain), "00 00 00 01 07 00");
    // The marker 0xfefdfcfb goes out lowest byte first and occupies bytes 3 to 6, between the
    // values and the child list. The damage positions in the cases below depend on this layout.
    EXPECT_EQ(bytesOf(persistent), "00 00 00 fb fc fd fe 01 07 00");

    struct Case {
        const char* label;
        int32_t damagedByte;  // -1: none
        int32_t cut;          // bytes dropped from the end
        std::wstring reason;  // empty: a good packet
    };
    // The intact packet has 10 bytes: three of values, four of marker, three of child list.
    // Cutting 5 leaves bytes 0 to 4, so the reader meets the end after two marker bytes.
    const Case cases[] = {
        {"intact", -1, 0, L""},
        {"first marker byte", 3, 0, L"marker==0xfefdfcfb"},
        {"last marker byte", 6, 0, L"marker==0xfefdfcfb"},
        {"cut inside the marker", -1, 5, L"packet too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Named* child = peerObject("u7", 7);
        Packet packet(PACKET_NETWORK | PACKET_PERSISTENT);
        writer.netSerialize(packet);
        if (c.damagedByte >= 0) packet.buffer[c.damagedByte] ^= 0x10;
        // The cursor is the write position, so moving it back before the rewind shortens what can
        // be read.
        packet.cursor -= c.cut;
        packet.rewindToRead();
        packet.pObjectResolver = &resolver;
        OqaBase reader;
        reader.netSerialize(packet);
        if (c.reason.empty()) {
            EXPECT_FALSE(packet.hasError());
            EXPECT_EQ(reader.firstChild, child);
        } else {
            EXPECT_TRUE(packet.hasError());
            EXPECT_EQ(std::wstring(packet.getErrorReason()), c.reason);
            EXPECT_EQ(reader.firstChild, nullptr);
            // The failed read did not attach the child, so no parent will free it. In the intact
            // case it belongs to the reader.
            delete child;
        }
        // This holds for damaged packets too, although their child list was not read: once marked
        // malformed, a packet reports nothing remaining.
        EXPECT_EQ(packet.remaining(), 0);
    }
}

// Child lists from outside: a reference that cannot be resolved, or that
// would make the tree a cycle, ends the list and marks the packet malformed.
TEST_F(NetSerializeTest, ReadingMalformedChildLists) {
    struct Case {
        const char* label;
        bool bEmptyInput;
        bool bHasChildren;
        std::vector<uint32_t> uids;  // as written, the terminating 0 included when wanted
        std::vector<std::string> children;
        std::wstring reason;  // empty: a good packet
    };
    // One reason covers the object itself, its parent and its grandparent.
    const wchar_t* const kCycle = L"child is the object itself or one of its ancestors";
    // Objects: grand(1) > parent(2) > reader(3) > kept(4); loose(5) under other(6).
    const Case cases[] = {
        {"appends, leaving the old parent", false, true, {5, 0}, {"kept", "loose"}, L""},
        {"a child already here moves to the end", false, true, {5, 4, 0}, {"loose", "kept"}, L""},
        {"no children", false, false, {}, {"kept"}, L""},
        {"unknown object", false, true, {5, 99, 4, 0}, {"kept", "loose"}, L"unknown object"},
        {"itself", false, true, {3, 5, 0}, {"kept"}, kCycle},
        {"its parent", false, true, {2, 0}, {"kept"}, kCycle},
        {"its grandparent", false, true, {5, 1, 0}, {"kept", "loose"}, kCycle},
        {"no terminating NULL", false, true, {5}, {"kept", "loose"}, L"packet too short"},
        {"empty input", true, true, {}, {"kept"}, L"packet too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        resolver.clear();
        Named* grand = peerObject("grand", 1);
        Named* parent = peerObject("parent", 2);
        Named* reader = peerObject("reader", 3);
        Named* kept = peerObject("kept", 4);
        Named* other = peerObject("other", 6);
        Named* loose = peerObject("loose", 5);
        grand->appendChild(parent);
        parent->appendChild(reader);
        reader->appendChild(kept);
        other->appendChild(loose);

        Packet packet(PACKET_NETWORK);
        bool has = c.bHasChildren;
        // The input is put together by hand because the writer would not produce these lists.
        // netSerializeState reads no values first, so the packet begins with the has-children bit.
        packet.doBool(&has);
        for (uint32_t uid : c.uids) packet.doUInt(&uid);
        // Moving the write position back to the start discards the bit just written, so even that
        // first read fails.
        if (c.bEmptyInput) packet.cursor = packet.buffer;
        packet.rewindToRead();
        packet.pObjectResolver = &resolver;
        reader->netSerializeState(packet);

        EXPECT_EQ(childNames(*reader), c.children);
        EXPECT_EQ(packet.hasError(), !c.reason.empty());
        if (packet.hasError()) {
            EXPECT_EQ(std::wstring(packet.getErrorReason()), c.reason);
        }
        // The tree stays whole: the ancestors keep their places.
        EXPECT_EQ(grand->parent, nullptr);
        EXPECT_EQ(parent->parent, grand);
        EXPECT_EQ(reader->parent, parent);
        // Compares two truths, so it fits both outcomes: either "loose" is still linked with its
        // old parent in both directions, or in neither.
        EXPECT_EQ(other->firstChild == loose, loose->parent == other);
        // Deleting the top frees the chain below it, including "loose" if the reader took it over;
        // if not, the next delete frees it.
        delete grand;
        delete other;
    }
}

// A property tree handed to a packet as an object tree writes nothing; it
// passes the packet to its live children unless its flags keep it out.
TEST_F(NetSerializeTest, PropertyTreeAsObjectTree) {
    struct Visited : Property {
        std::vector<std::wstring>* log;
        Visited(const wchar_t* name, int32_t flags, std::vector<std::wstring>* log) : Property(name, flags), log(log) {}
        void netSerialize(Packet& packet) override {
            // Logged before the base decides whether to go on, so a property that its flags stop
            // is still in the log while its children are not.
            log->push_back(name);
            Property::netSerialize(packet);
        }
    };
    struct Case {
        const char* label;
        int32_t packetFlags;
        std::vector<std::wstring> visited;
    };
    // The third row has neither the network nor the local flag, so nothing is held back and both
    // flagged properties pass the packet on.
    const Case cases[] = {
        {"network: flag 1 stops at itself", PACKET_NETWORK, {L"root", L"net", L"copy", L"copyKid", L"plain"}},
        {"local: flag 2 stops at itself", PACKET_LOCAL, {L"root", L"net", L"netKid", L"copy", L"plain"}},
        {"neither", PACKET_PERSISTENT, {L"root", L"net", L"netKid", L"copy", L"copyKid", L"plain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::wstring> log;
        Visited root(L"root", 0, &log);
        Visited* net = new Visited(L"net", Property::PROPERTY_NOT_REPLICATED, &log);
        net->appendChild(new Visited(L"netKid", 0, &log));
        Visited* copy = new Visited(L"copy", Property::PROPERTY_NO_LOCAL_COPY, &log);
        copy->appendChild(new Visited(L"copyKid", 0, &log));
        Visited* inactive = new Visited(L"inactive", 0, &log);
        inactive->bInactive = true;
        Visited* doomed = new Visited(L"doomed", 0, &log);
        doomed->bDestroyRequested = true;
        root.appendChild(net);
        root.appendChild(copy);
        root.appendChild(inactive);
        root.appendChild(doomed);
        root.appendChild(new Visited(L"plain", 0, &log));

        Packet packet(c.packetFlags);
        root.netSerialize(packet);
        EXPECT_EQ(log, c.visited);
        // Holds for the persistent packet as well: a property tree adds no marker, unlike an
        // object's own netSerialize.
        EXPECT_EQ(packet.usedLength(), 0);
    }
}

// A sub-object travels as its own netSerialize would write it; a NULL one
// carries nothing.
TEST_F(NetSerializeTest, SubObjectCarriesItsOwnSerialisation) {
    OqaBase part;
    part.state = 300;
    part.appendChild(new Named("kid", 7));
    Packet direct(PACKET_NETWORK | PACKET_PERSISTENT);
    part.netSerialize(direct);

    struct Case {
        OqaBase* subObject;
        std::string bytes;
    };
    // The bytes must match without any prefix, and NULL gives none. Nothing in the packet tells
    // the two apart, so writer and reader must agree on whether there is a sub-object.
    const Case cases[] = {{&part, bytesOf(direct)}, {nullptr, ""}};
    for (const Case& c : cases) {
        PropertySubObject property(L"part", 0, c.subObject);
        Packet packet(PACKET_NETWORK | PACKET_PERSISTENT);
        property.netSerializeProperty(packet);
        EXPECT_EQ(bytesOf(packet), c.bytes);
    }
}

TEST_F(NetSerializeTest, SerializeStateCarriesStateTargetAndTime) {
    struct Case {
        int32_t state, stateGoto;
        double time;
        double timeRead;  // at half-float precision
    };
    // Near 1.3 a half float has steps of 1/1024. 1.3 * 1024 is 1331.2, which rounds to 1331, and
    // 1331 / 1024 is 1.2998046875.
    const Case cases[] = {
        {3, 5, 0.5, 0.5},
        {-1, 70, 1.3, 1.2998046875},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        StateBase writer;
        writer.state = c.state;
        writer.stateGoto = c.stateGoto;
        writer.timeInState = c.time;
        writer.stateLeft = 4.0;
        Packet packet(PACKET_NETWORK);
        writer.serializeState(packet);

        // Built from the packet's basic calls, so comparing the bytes fixes both the order and the
        // encoding of the three values. A round trip alone would not notice if writer and reader
        // changed together.
        Packet order(PACKET_NETWORK);
        int32_t state = c.state, target = c.stateGoto;
        double time = c.time;
        order.doInt(&state);
        order.doInt(&target);
        order.doHalfDouble(&time);
        EXPECT_EQ(bytesOf(packet), bytesOf(order));

        packet.rewindToRead();
        StateBase reader;
        // Differs from the writer's 4.0, so the check below shows that stateLeft is not carried.
        reader.stateLeft = -1.0;
        reader.serializeState(packet);
        EXPECT_EQ(reader.state, c.state);
        EXPECT_EQ(reader.stateGoto, c.stateGoto);
        EXPECT_EQ(reader.timeInState, c.timeRead);
        EXPECT_EQ(reader.stateLeft, -1.0);
        EXPECT_FALSE(packet.hasError());
        EXPECT_EQ(packet.remaining(), 0);
    }
}

// A reference read from a packet is applied as setTarget applies it, the
// cleared event included.
TEST_F(NetSerializeTest, ReferencesRoundTrip) {
    struct Case {
        const char* label;
        bool bWrittenTarget;  // the writer points at the object with UID 5
        bool bReaderHadTarget;
        bool bUnknown;  // the reader's peer has no object 5
        bool bReadsTarget;
        bool bClearedEvent;
    };
    // Replacing one target by another is silent; only going from a target to NULL sends the event.
    // An unknown object counts as NULL, so it clears the old target besides marking the packet
    // malformed.
    const Case cases[] = {
        {"target into NULL", true, false, false, true, false},
        {"target over another", true, true, false, true, false},
        {"NULL over a target: cleared", false, true, false, false, true},
        {"NULL into NULL", false, false, false, false, false},
        {"unknown object over a target", true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        resolver.clear();
        Named written("written", 5);
        Named peer("peer", 5);
        if (!c.bUnknown) resolver.add(5, &peer);
        Named old("old", 9);
        // Declared before the holders and references so that it outlives them. A reference
        // destroyed while it has a target tells its holder, which writes to this log.
        std::vector<std::pair<int, intptr_t>> events;
        Named writerHolder("writerHolder"), readerHolder("readerHolder");
        readerHolder.events = &events;
        ObjectRef<OqaBase> writerRef(&writerHolder), readerRef(&readerHolder);
        if (c.bWrittenTarget) writerRef.set(&written);
        if (c.bReaderHadTarget) readerRef.set(&old);

        Packet packet(PACKET_NETWORK);
        writerRef.serialize(packet);
        packet.rewindToRead();
        packet.pObjectResolver = &resolver;
        readerRef.serialize(packet);

        EXPECT_EQ(packet.hasError(), c.bUnknown);
        EXPECT_EQ(readerRef.get(), c.bReadsTarget ? &peer : nullptr);
        // The reference must also be entered with the new target and, below, be gone from the old
        // one; a changed pointer alone would not be enough.
        EXPECT_EQ(peer.referrers.getFirst(), c.bReadsTarget ? &readerRef : nullptr);
        EXPECT_EQ(old.referrers.getFirst(), nullptr);
        std::vector<std::pair<int, intptr_t>> expected;
        if (c.bClearedEvent) expected.push_back({EVENT_REFERENCE_CLEARED, reinterpret_cast<intptr_t>(&readerRef)});
        EXPECT_EQ(events, expected);
        // The writer keeps its reference.
        EXPECT_EQ(writerRef.get(), c.bWrittenTarget ? &written : nullptr);
    }
}

// An OqaBasePointer's state: the child list, then the pointer.
TEST_F(NetSerializeTest, OqaBasePointerStateRoundTrip) {
    Named pointed("pointed", 300);
    Named* peerPointed = peerObject("peerPointed", 300);
    Named* peerKid = peerObject("peerKid", 4);
    struct Case {
        const char* label;
        OqaBase* pObject;
        bool bKid;
        std::string bytes;
        OqaBase* read;
    };
    // 300 is written as ac 02. In the second row the list comes first: 01 for having children, 04
    // for the kid, 00 to close it, and only then the pointer.
    const Case cases[] = {
        {"pointer, no children", &pointed, false, "00 ac 02", peerPointed},
        {"pointer after the child list", &pointed, true, "01 04 00 ac 02", peerPointed},
        {"NULL", nullptr, false, "00 00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        OqaBasePointer writer(c.pObject);
        if (c.bKid) writer.appendChild(new Named("kid", 4));
        Packet packet(PACKET_NETWORK);
        writer.netSerializeState(packet);
        EXPECT_EQ(bytesOf(packet), c.bytes);

        packet.rewindToRead();
        packet.pObjectResolver = &resolver;
        // Starts with a target that no case expects back, so the NULL row shows that the read
        // clears it.
        OqaBasePointer reader(&pointed);
        reader.netSerializeState(packet);
        EXPECT_FALSE(packet.hasError());
        EXPECT_EQ(reader.pObject.get(), c.read);
        EXPECT_EQ(reader.firstChild, c.bKid ? peerKid : nullptr);
        // The reader would free its child on leaving the scope, but peerKid is deleted after the
        // loop.
        if (c.bKid) reader.unlinkChild(peerKid);
    }
    delete peerPointed;
    delete peerKid;
}
